// What the engines share: the choice of engine by connection string, and the connection that
// reaches nothing (a setting that cannot be used).
#include "Engine.h"

#include "Dialect.h"

#include <QAtomicInteger>
#include <QDir>
#include <atomic>

namespace Engine {
namespace {

// Set by the program's thread, read by every thread's connections.
std::atomic<int>& defaultWaitMs() {
    // Starts at 5000 ms until setDefaultWait changes it; atomic so reads on other threads never
    // race the write.
    static std::atomic<int> milliseconds{5000};
    return milliseconds;
}

// A connection string that names no database: every use fails as a database that cannot be
// opened, with the reason.
class Unreachable final : public Connection {
public:
    explicit Unreachable(const C_Connections::Target& target)
        : Connection(target) {
        // A target that carries no problem of its own still gets a reason to show.
        const QString why =
            target.problem.isEmpty() ? QStringLiteral("unknown connection string") : target.problem;
        // 14 is the code SQLite gives a file it cannot open, so the report looks like one.
        m_failure = Failure{Failure::CannotOpen, 14, why};
        // Only unusable settings get a box text of their own; otherwise text stays empty.
        if (!target.problem.isEmpty())
            m_failure->text = unusableSettingsText(target.problem);
    }
    QSqlDatabase db() const override { return {}; }
    // Statements built through this dialect never reach a database.
    const Db::Dialect& dialect() const override { return fileDialect(); }
    bool stillUsable() override { return false; }
    Failure failureOf(const QSqlError& error) const override {
        return {Failure::CannotOpen, 14, error.text()};
    }
    // Every failure closes this connection, so the next use opens a new one.
    bool needsReopen(const Failure&) const override { return true; }
    void setWaitLimit(int) override {}
};

} // namespace

QString unusableSettingsText(const QString& problem) {
    return QStringLiteral("No se pudo abrir la base de datos: %1. Corrija el archivo de la "
                          "carpeta del programa y vuelva a intentarlo.")
        .arg(problem);
}

void setDefaultWait(int milliseconds) {
    defaultWaitMs() = milliseconds;
}

int defaultWait() {
    return defaultWaitMs().load();
}

QString uniqueConnectionName() {
    // Shared by all threads and incremented atomically: the first name is tarvelo-1, and no name
    // repeats within the process.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tarvelo-%1").arg(++counter);
}

QString describe(const C_Connections::Target& target) {
    // Every target that is not a server is described as the file, including None.
    if (target.engine != C_Connections::Target::Engine::Server)
        return QStringLiteral("el archivo %1").arg(QDir::toNativeSeparators(target.path));
    const QString host =
        target.server.host.isEmpty() ? QStringLiteral("de esta computadora") : target.server.host;
    return QStringLiteral("la base de datos «%1» del servidor %2:%3")
        .arg(target.server.name, host)
        .arg(target.server.port);
}

QString userName(const C_Connections::Server& server) {
    // An empty user means libpq logs in with the system user's name.
    return server.user.isEmpty() ? QStringLiteral("del sistema") : server.user;
}

std::unique_ptr<Connection> Connection::open(const C_Connections::Target& target) {
    switch (target.engine) {
    case C_Connections::Target::Engine::File:
        return openFile(target);
    case C_Connections::Target::Engine::Server:
        return openServer(target);
    case C_Connections::Target::Engine::None:
        break;
    }
    // None, and any engine value the switch does not name, gets a connection that always fails.
    return std::make_unique<Unreachable>(target);
}

} // namespace Engine

namespace Db {

const Dialect& dialect(const QString& connectionString) {
    // The string is parsed on every call; unusable settings get the file dialect too.
    const C_Connections::Target target = C_Connections::parse(connectionString);
    return target.engine == C_Connections::Target::Engine::Server ? Engine::serverDialect()
                                                                  : Engine::fileDialect();
}

} // namespace Db
