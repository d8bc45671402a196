/*
 * Keeps prepared queries in a list ordered by last use, with a hash from statement text to list
 * position; take and keep mark an entry in use and move it to the front, giveBack finishes and
 * releases it, and keep and giveBack then trim from the back down to kKept, passing over entries
 * still in use.
 */
#include "PreparedStatements.h"

QSqlQuery* PreparedStatements::take(const QString& sql) {
    const auto found = m_bySql.find(sql);
    if (found == m_bySql.end() || found.value()->inUse)
        return nullptr;
    // splice relinks the node in place, so the iterator stored in m_bySql stays valid.
    m_order.splice(m_order.begin(), m_order, found.value());
    found.value()->inUse = true;
    return &found.value()->query;
}

QSqlQuery* PreparedStatements::keep(const QString& sql, QSqlQuery&& query) {
    if (m_bySql.contains(sql))
        return nullptr;
    m_order.push_front(Entry{sql, std::move(query), true});
    m_bySql.insert(sql, m_order.begin());
    dropUnused();
    return &m_order.front().query;
}

void PreparedStatements::giveBack(const QString& sql) {
    const auto found = m_bySql.find(sql);
    if (found == m_bySql.end())
        return;
    found.value()->query.finish();
    found.value()->inUse = false;
    dropUnused();
}

void PreparedStatements::clear() {
    m_bySql.clear();
    m_order.clear();
}

// The least recently used statements beyond the limit go, unless a read still uses them.
void PreparedStatements::dropUnused() {
    auto it = m_order.end();
    while (int(m_order.size()) > kKept && it != m_order.begin()) {
        --it;
        if (it->inUse)
            continue;
        m_bySql.remove(it->sql);
        it = m_order.erase(it);
    }
}
