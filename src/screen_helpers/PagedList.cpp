/*
 * Serves a combo box's entries from a fetch function, reading pages of kPage rows in Id order on
 * demand. data calls readUpTo, which continues after the last Id read. removeRows reads the rest
 * first so later entries stay in place.
 */
#include "PagedList.h"

#include <algorithm>
#include <limits>
#include <utility>

PagedList::PagedList(int count, Fetch fetch, QObject* parent)
    : QAbstractListModel(parent)
    , m_count(std::max(count, 0))
    , m_fetch(std::move(fetch)) {
}

int PagedList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QVariant PagedList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count || index.column() != 0)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
        return {};
    readUpTo(index.row());
    // Rows past a short last page come back as an empty text and no Id.
    if (index.row() >= m_texts.size())
        return role == Qt::UserRole ? QVariant() : QVariant(QString());
    return role == Qt::UserRole ? QVariant(m_ids.at(index.row()))
                                : QVariant(m_texts.at(index.row()));
}

bool PagedList::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_count)
        return false;
    // Rows after the removed ones keep their texts: everything up to them is read first.
    if (row + count < m_count)
        readUpTo(m_count - 1);
    beginRemoveRows(parent, row, row + count - 1);
    if (row < m_texts.size()) {
        const int gone = std::min<int>(count, int(m_texts.size()) - row);
        m_texts.remove(row, gone);
        m_ids.remove(row, gone);
    }
    m_count -= count;
    endRemoveRows();
    return true;
}

void PagedList::readUpTo(int row) const {
    while (!m_ended && row >= m_texts.size()) {
        // The first page starts after the smallest qint64, so it begins at the lowest Id.
        const qint64 after = m_ids.isEmpty() ? std::numeric_limits<qint64>::min() : m_ids.last();
        const int wanted = std::min(kPage, m_count - int(m_texts.size()));
        const std::optional<RecordArray> page = m_fetch(after, wanted);
        const qint64 rows = page ? std::min<qint64>(page->rowCount(), wanted) : 0;
        for (qint64 r = 0; r < rows; ++r) {
            m_ids.append(page->number(0, r));
            m_texts.append(page->text(1, r));
        }
        // Example: a count of 600 reads 256, 256, then 88. A page shorter than asked, or a failed
        // fetch, stops all further reads.
        m_ended = rows < wanted;
    }
}
