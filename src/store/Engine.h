#pragma once

#include "C_Connections.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The one place that knows the database engine behind the store: how the file a connection
// string names is opened, what the engine's errors mean for the error-report convention, how
// a writer waits while another program holds the file, and which connections must be opened
// anew. Everything above it (the three operations, the transactions, the kept connections)
// speaks Qt SQL and these classes only.
namespace Engine {

// The failure classes of the error-report convention.
struct Failure {
    enum Kind { NoRow, Timeout, CannotOpen, Other };
    Kind kind = Other;
    qint64 number = 0;
    QString description;
};

Failure failureOf(const QSqlError& error);
// The file answers, but it is not a database at all.
bool isNotADatabase(const Failure& failure);
// After this failure the connection is closed and the next use opens a new one.
bool needsReopen(const Failure& failure);

// How long a statement waits for a file that another program holds before it gives up with a
// time-out, unless a connection is told otherwise.
void setDefaultWait(int milliseconds);

// Called now and then while a long statement runs on this thread (an upgrade keeps its
// window alive with it); an empty function stops it.
void setTick(std::function<void()> tick);

// One open connection on the file of a connection string.
class Connection {
public:
    explicit Connection(const C_Connections::Target& target);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const;
    bool readOnly() const;
    // Why the open failed; nothing when the connection is open.
    const std::optional<Failure>& failure() const;
    // Whether the file now at the connection's path is still the one it opened: a file that
    // was removed or replaced since is reached by a new connection.
    bool reachesItsFile() const;

    // Around the statement that takes the write lock. Before it, a writer gives way to
    // another connection that has been waiting for the lock, so two counters saving without
    // pause take turns instead of one of them waiting until it gives up; while it waits for
    // the lock itself, it says so to the others.
    void beginWrite();
    void writeBegun();

    // Milliseconds a statement waits for a held file; negative: the default.
    void setWaitLimit(int milliseconds);

    struct State;

private:
    std::unique_ptr<State> d;
};

} // namespace Engine
