/*
 * Keeps connections in a thread_local map from connection string to connection, and lends them
 * through Lease. A lease either borrows the kept connection, marking it held for a Held use, or
 * owns a connection that dies with it. The lease's destructor clears the hold and, when met()
 * judged a failure as breaking the connection, removes the entry so the next lease opens anew.
 * Whatever is still kept when the thread ends closes with it, read-only connections first.
 */
#include "KeptConnections.h"

#include <map>

namespace KeptConnections {
namespace {

// While held is true, every other lease for the same string on this thread opens a private
// connection.
struct Kept {
    std::unique_ptr<Engine::Connection> connection;
    bool held = false;
};

class Thread {
public:
    ~Thread() { closeIdle(); }

    std::map<QString, Kept>& all() { return m_kept; }

    // Read-only connections close first: the last connection to close writes the log back
    // into the file, which a read-only one cannot do.
    void closeIdle() {
        // The first pass closes only read-only connections and the second only writable ones, so a
        // writable connection is always the last to close.
        for (bool readOnly : {true, false}) {
            for (auto it = m_kept.begin(); it != m_kept.end();) {
                if (!it->second.held && it->second.connection->readOnly() == readOnly)
                    it = m_kept.erase(it);
                else
                    ++it;
            }
        }
    }

private:
    std::map<QString, Kept> m_kept;
};

thread_local Thread t_kept;

} // namespace

void closeIdle() {
    t_kept.closeIdle();
}

Lease::Lease(const QString& connectionString, Use use) {
    const C_Connections::Target target = C_Connections::parse(connectionString);
    // Alone uses, targets with no engine, and targets that create their database never touch the
    // map.
    if (use == Use::Alone || target.engine == C_Connections::Target::Engine::None ||
        target.create) {
        ownConnection(target);
        return;
    }
    auto& kept = t_kept.all();
    auto it = kept.find(connectionString);
    if (it != kept.end() && it->second.held) {
        ownConnection(target);
        return;
    }
    // A kept connection that can no longer reach its database is dropped here and replaced just
    // below.
    if (it != kept.end() && !it->second.connection->stillUsable()) {
        kept.erase(it);
        it = kept.end();
    }
    if (it == kept.end()) {
        std::unique_ptr<Engine::Connection> opened = Engine::Connection::open(target);
        if (opened->failure()) {
            // Not kept: the next use tries again.
            m_own = std::move(opened);
            m_connection = m_own.get();
            return;
        }
        it = kept.emplace(connectionString, Kept{std::move(opened), false}).first;
    }
    m_key = connectionString;
    m_connection = it->second.connection.get();
    // The wait follows the default, which may have changed since the connection was opened.
    m_connection->setWaitLimit(-1);
    if (use == Use::Held) {
        it->second.held = true;
        m_held = true;
    }
}

Lease::~Lease() {
    // An empty key means the lease owns its connection, and m_own frees it; there is no entry to
    // release.
    if (m_key.isEmpty())
        return;
    auto& kept = t_kept.all();
    const auto it = kept.find(m_key);
    if (it == kept.end())
        return;
    if (m_held)
        it->second.held = false;
    // The hold is cleared first, then the entry is erased, which closes the kept connection.
    if (m_drop)
        kept.erase(it);
}

void Lease::ownConnection(const C_Connections::Target& target) {
    m_own = Engine::Connection::open(target);
    m_connection = m_own.get();
}

} // namespace KeptConnections
