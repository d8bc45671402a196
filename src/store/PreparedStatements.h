#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <list>

// The statements with values that one connection has prepared, kept by their text for its
// next uses. Qt's server driver prepares, executes and deallocates a statement in three trips
// to the server; a kept one costs one trip (the execute) from its second use on. The file
// skips its compiling of the statement the same way. The least recently used statements go
// when more than a few dozen are kept. The connection empties it before it closes.
class PreparedStatements {
public:
    // How many statements one connection keeps prepared.
    static constexpr int kKept = 64;

    PreparedStatements() = default;
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    // The kept query prepared for `sql`, now in use; nullptr when there is none, or when it
    // is in use already (a statement run while the same one is being read on this thread).
    QSqlQuery* take(const QString& sql);
    // Keeps `query`, prepared for `sql`, now in use; nullptr when that text is already kept
    // and in use (the caller keeps its own query then).
    QSqlQuery* keep(const QString& sql, QSqlQuery&& query);
    // The query of `sql` is no longer in use: it is finished (it holds no rows and, on the
    // file, no read lock) and stays kept.
    void giveBack(const QString& sql);
    void clear();
    int size() const { return int(m_order.size()); }

private:
    struct Entry {
        QString sql;
        QSqlQuery query;
        bool inUse = false;
    };
    using Order = std::list<Entry>; // the most recently used first
    void dropUnused();

    Order m_order;
    QHash<QString, Order::iterator> m_bySql;
};
