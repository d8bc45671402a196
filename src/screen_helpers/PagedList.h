#pragma once

#include "RecordArray.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// The entries of a long drop-down list (ten thousand clients), read a page at a time in the
// order of their Ids when an entry is first asked for: by the list's text, the drop-down, the
// completion of what is typed or a search of the list. Opening a screen then costs the count,
// not the entries. Each entry carries its row's Id (Qt::UserRole), as the entries of
// fillFromTable do.
class PagedList : public QAbstractListModel {
    Q_OBJECT
public:
    // The rows (Id, text) after an Id, in Id order, at most `most` of them.
    using Fetch = std::function<std::optional<RecordArray>(qint64 afterId, int most)>;

    // Rows read at once.
    static constexpr int kPage = 256;

    PagedList(int count, Fetch fetch, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The list's clearing removes every entry.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // The entries read so far.
    int read() const { return int(m_texts.size()); }

private:
    // Reads pages until `row` is read or the table has no more rows.
    void readUpTo(int row) const;

    int m_count = 0;
    Fetch m_fetch;
    mutable QStringList m_texts;
    mutable QVector<qint64> m_ids;
    // Set once a page came back short: rows deleted since the count leave their entries empty.
    mutable bool m_ended = false;
};
