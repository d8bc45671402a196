#pragma once

#include "Engine.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

// Connections are kept: one per thread and connection string, opened on first use and kept
// for the thread's life. A connection is opened anew when it no longer reaches its database (a
// file that was removed or replaced, a server connection that was closed: a restarted server),
// and after a failure that says it is broken. While a transaction holds a thread's connection,
// any other use of the same string on that thread gets a connection of its own for that one
// use, so nothing joins a transaction by accident.
namespace KeptConnections {

// Closes the calling thread's connections that no transaction holds.
void closeIdle();

// A connection lent to one operation or one transaction. Queries made on it must be gone
// before the lease is: callers declare their queries after it, in the same or an inner scope.
class Lease {
public:
    enum class Use {
        Once,  // one statement
        Held,  // a transaction: nobody else gets the kept connection until it ends
        Alone, // a connection of its own that is closed again (a look at a doubtful file)
    };

    Lease(const QString& connectionString, Use use);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Engine::Connection& connection() { return *m_connection; }
    QSqlDatabase db() const { return m_connection->db(); }
    const std::optional<Engine::Failure>& openFailure() const { return m_connection->failure(); }

    // A failure met on the connection: a broken one is opened anew at the next use.
    void met(const std::optional<Engine::Failure>& failure) {
        if (failure && m_connection->needsReopen(*failure))
            m_drop = true;
    }

private:
    void ownConnection(const C_Connections::Target& target);

    Engine::Connection* m_connection = nullptr;
    std::unique_ptr<Engine::Connection> m_own;
    QString m_key;
    bool m_held = false;
    bool m_drop = false;
};

} // namespace KeptConnections
