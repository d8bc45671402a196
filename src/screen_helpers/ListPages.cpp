#include "ListPages.h"

#include "IdList.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>

namespace ListPages {

namespace {

constexpr int kLeastPerField = 16;
constexpr int kWithinPercent = 85;

// Whether the text at `rank` (0 the widest) of a column, of this measure, is a candidate.
bool isCandidate(qint64 rank, qint64 measure, qint64 most) {
    return rank < kMostPerField &&
           (rank < kLeastPerField || measure * 100 >= most * kWithinPercent);
}

} // namespace

QVector<qint64> widestIds(const QVector<std::optional<RecordArray>>& longest) {
    QVector<qint64> out;
    QSet<qint64> chosen;
    for (const std::optional<RecordArray>& texts : longest) {
        if (!texts || texts->isEmpty())
            continue;
        const qint64 most = texts->number(1, 0);
        for (qint64 r = 0; r < texts->rowCount(); ++r) {
            if (!isCandidate(r, texts->number(1, r), most))
                break;
            const qint64 id = texts->number(0, r);
            if (!chosen.contains(id)) {
                chosen.insert(id);
                out.append(id);
            }
        }
    }
    return out;
}

QVector<int> widestRows(const QVector<std::optional<RecordArray>>& longest,
                        const QVector<qint64>& ids) {
    QHash<qint64, int> rowOf;
    rowOf.reserve(int(ids.size()));
    for (int r = 0; r < ids.size(); ++r)
        rowOf.insert(ids.at(r), r + 1);
    QVector<int> rows;
    for (qint64 id : widestIds(longest)) {
        if (const int row = rowOf.value(id); row > 0)
            rows.append(row);
    }
    return rows;
}

QVector<int> widestRows(int rows, int cols,
                        const std::function<qint64(int row, int col)>& measure) {
    QVector<int> out;
    QVector<bool> chosen(std::max(rows, 0) + 1, false);
    QVector<QPair<qint64, int>> ranked; // minus the measure and the row: the widest first
    ranked.reserve(std::max(rows, 0));
    for (int col = 0; col < cols; ++col) {
        ranked.clear();
        for (int row = 1; row <= rows; ++row)
            ranked.append({-measure(row, col), row});
        const auto end = ranked.begin() + std::min<qsizetype>(ranked.size(), kMostPerField);
        std::partial_sort(ranked.begin(), end, ranked.end());
        for (auto it = ranked.begin(); it != end; ++it) {
            if (!isCandidate(it - ranked.begin(), -it->first, -ranked.first().first))
                break;
            if (!chosen.at(it->second)) {
                chosen[it->second] = true;
                out.append(it->second);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

int writtenLength(qint64 number) {
    int length = number < 0 ? 2 : 1;
    for (quint64 rest = number < 0 ? 0 - quint64(number) : quint64(number); rest >= 10; rest /= 10)
        ++length;
    return length;
}

QVector<qint64> idsOf(const std::optional<RecordArray>& list, qint64 count) {
    const qint64 rows = list ? std::min(count, list->rowCount()) : 0;
    QVector<qint64> ids;
    ids.reserve(int(rows));
    for (qint64 r = 0; r < rows; ++r)
        ids.append(list->number(0, r));
    return ids;
}

void readByIds(const QVector<int>& rows, const QVector<qint64>& ids, int idField,
               const std::function<std::optional<RecordArray>(const QVector<qint64>&)>& fetch,
               const std::function<void(int row, const RecordArray& fetched, qint64 at)>& fill) {
    for (int first = 0; first < rows.size(); first += IdList::kMostPerStatement) {
        const QVector<int> part = rows.mid(first, IdList::kMostPerStatement);
        QVector<qint64> wanted;
        wanted.reserve(part.size());
        for (int row : part) {
            if (row >= 1 && row <= ids.size())
                wanted.append(ids.at(row - 1));
        }
        const std::optional<RecordArray> fetched = wanted.isEmpty() ? std::nullopt : fetch(wanted);
        if (!fetched)
            continue;
        QHash<qint64, qint64> byId;
        byId.reserve(int(fetched->rowCount()));
        for (qint64 at = 0; at < fetched->rowCount(); ++at)
            byId.insert(fetched->number(idField, at), at);
        for (int row : part) {
            if (row < 1 || row > ids.size())
                continue;
            const auto found = byId.constFind(ids.at(row - 1));
            if (found != byId.constEnd())
                fill(row, *fetched, *found);
        }
    }
}

} // namespace ListPages
