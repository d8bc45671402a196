/*
 * Picks the Ids worth reading to size columns. It also reads grid rows by Id in batches through
 * caller-supplied fetch and fill functions.
 */
#include "ListPages.h"

#include "IdList.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace ListPages {

namespace {

constexpr int kLeastPerField = 16;
constexpr int kWithinPercent = 85;

} // namespace

QVector<qint64> widestIds(const QVector<std::optional<RecordArray>>& longest) {
    QVector<qint64> out;
    QSet<qint64> chosen;
    for (const std::optional<RecordArray>& texts : longest) {
        if (!texts || texts->isEmpty())
            continue;
        const qint64 most = texts->number(1, 0);
        const qint64 rows = std::min<qint64>(texts->rowCount(), kMostPerField);
        for (qint64 r = 0; r < rows; ++r) {
            // Example: with a longest length of 40 the limit is 3400. A length of 34 (3400) is
            // kept and 33 (3300) stops the column, but only from its 17th row on.
            if (r >= kLeastPerField && texts->number(1, r) * 100 < most * kWithinPercent)
                break;
            const qint64 id = texts->number(0, r);
            // chosen drops Ids already taken from earlier columns, while out keeps first-seen
            // order.
            if (!chosen.contains(id)) {
                chosen.insert(id);
                out.append(id);
            }
        }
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
            // Grid rows outside 1..ids.size() are skipped, and a batch with none left is not
            // fetched.
            if (row >= 1 && row <= ids.size())
                wanted.append(ids.at(row - 1));
        }
        const std::optional<RecordArray> fetched = wanted.isEmpty() ? std::nullopt : fetch(wanted);
        // A failed fetch leaves that batch's rows unfilled; the next batch is still tried.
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
