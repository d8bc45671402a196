#pragma once

#include "C_Connections.h"
#include "PreparedStatements.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Db {
class Dialect;
}

// The one place that knows the database engines behind the store: how the database a
// connection string names is opened, what an engine's errors mean for the error-report
// convention, how a writer waits while another program holds the database, and which
// connections must be opened anew. Everything above it (the three operations, the
// transactions, the kept connections) speaks Qt SQL and these classes only. The SQLite file is
// in EngineSqlite.cpp, the PostgreSQL server in EnginePostgresql.cpp.
namespace Engine {

// The failure classes of the error-report convention.
struct Failure {
    enum Kind { NoRow, Timeout, CannotOpen, Other };
    Failure() = default;
    Failure(Kind kind, qint64 number, QString description, QString code = {}, QString text = {})
        : kind(kind)
        , number(number)
        , description(std::move(description))
        , code(std::move(code))
        , text(std::move(text)) {}

    Kind kind = Other;
    qint64 number = 0;
    QString description;
    // The code shown in a box when it is not the number (a server's SQLSTATE).
    QString code;
    // The box's own text where the engine has one (a server that cannot be reached names the
    // server and the user; a refused privilege; a connection lost in the middle of a save).
    QString text;
    // The connection to the server was lost: what ran on it was not stored, and a new
    // connection may do better.
    bool lost = false;

    QString shownCode() const { return code.isEmpty() ? QString::number(number) : code; }
};

// How long a statement waits for a database that another program holds before it gives up
// with a time-out, unless a connection is told otherwise.
void setDefaultWait(int milliseconds);
int defaultWait();

// Called now and then while a long statement runs on this thread (an upgrade keeps its
// window alive with it); an empty function stops it.
void setTick(std::function<void()> tick);

// Where the database of a target is, for a message: "el archivo <path>", or "la base de datos
// «name» del servidor host:port".
QString describe(const C_Connections::Target& target);
// The user a server connection logs in as, for a message.
QString userName(const C_Connections::Server& server);

// The text of the box for a database that cannot be opened, when the target has one of its own
// (settings that cannot be used say why; a server names itself and the user); empty for the
// database file.
QString cannotOpenText(const C_Connections::Target& target, const QString& description);
// The box's text for a tarvelo.conf that cannot be used, and why.
QString unusableSettingsText(const QString& problem);

// One open connection on the database of a connection string.
class Connection {
public:
    // Opens it; failure() says why when it could not be opened.
    static std::unique_ptr<Connection> open(const C_Connections::Target& target);
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    virtual QSqlDatabase db() const = 0;
    virtual const Db::Dialect& dialect() const = 0;
    bool readOnly() const { return m_target.readOnly; }
    const C_Connections::Target& target() const { return m_target; }
    // Why the open failed; nothing when the connection is open.
    const std::optional<Failure>& failure() const { return m_failure; }
    // Whether the connection still reaches its database: a file that was removed or replaced
    // since, or a server connection that was closed, is reached by a new connection.
    virtual bool stillUsable() = 0;

    // What a failure of a statement on this connection means.
    virtual Failure failureOf(const QSqlError& error) const = 0;
    // After this failure the connection is closed and the next use opens a new one.
    virtual bool needsReopen(const Failure& failure) const = 0;
    // The file answers, but it is not a database at all.
    virtual bool isNotADatabase(const Failure&) const { return false; }

    // Around the statement that takes the write lock. Before it, a writer gives way to
    // another connection that has been waiting for the lock, so two counters saving without
    // pause take turns instead of one of them waiting until it gives up; while it waits for
    // the lock itself, it says so to the others.
    virtual void beginWrite() {}
    virtual void writeBegun() {}

    // Milliseconds a statement waits for a held database; negative: the default.
    virtual void setWaitLimit(int milliseconds) = 0;

    // Whether a query reads its rows one at a time as they are asked for (the file), rather
    // than the whole answer at once (the server: Qt's driver makes a result of every row when
    // asked for them one at a time, several times slower over thousands of rows).
    virtual bool rowByRow() const { return true; }

    // The statements with values prepared on this connection, kept for their next uses.
    PreparedStatements& prepared() { return m_prepared; }

protected:
    explicit Connection(const C_Connections::Target& target)
        : m_target(target) {}
    C_Connections::Target m_target;
    std::optional<Failure> m_failure;
    // Emptied by each engine's connection before it closes the database they were made on.
    PreparedStatements m_prepared;
};

// Each engine's connection and dialect.
std::unique_ptr<Connection> openFile(const C_Connections::Target& target);
std::unique_ptr<Connection> openServer(const C_Connections::Target& target);
const Db::Dialect& fileDialect();
const Db::Dialect& serverDialect();

// A name no other Qt SQL connection of the process holds.
QString uniqueConnectionName();

} // namespace Engine
