#include "ListPages.h"

#include "IdList.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace ListPages {

namespace {

constexpr int kLeastPerField = 16;
constexpr int kMostPerField = 64;
constexpr int kWithinPercent = 85;

} // namespace

QVector<int> widestRows(const RecordArray& keys, std::initializer_list<int> fields) {
    const int rows = int(keys.rowCount());
    QVector<bool> chosen(rows, false);
    std::vector<std::pair<qint64, int>> ranked(rows);
    const auto longerFirst = [](const std::pair<qint64, int>& a, const std::pair<qint64, int>& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    for (int field : fields) {
        for (int r = 0; r < rows; ++r)
            ranked[r] = {keys.number(field, r), r};
        const auto most = ranked.begin() + std::min(kMostPerField, rows);
        std::partial_sort(ranked.begin(), most, ranked.end(), longerFirst);
        const qint64 longest = rows > 0 ? ranked.front().first : 0;
        int taken = 0;
        for (auto it = ranked.begin(); it != most; ++it, ++taken) {
            if (taken >= kLeastPerField && it->first * 100 < longest * kWithinPercent)
                break;
            chosen[it->second] = true;
        }
    }
    QVector<int> out;
    for (int r = 0; r < rows; ++r) {
        if (chosen.at(r))
            out.append(r + 1);
    }
    return out;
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
