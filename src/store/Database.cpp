#include "Database.h"

#include "C_Connections.h"
#include "Messages.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace Db {
namespace {

// SQLite's primary result codes that the error-report convention tells apart.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;
int& busyTimeoutMs() {
    static int milliseconds = 5000;
    return milliseconds;
}

struct Failure {
    enum Kind { NoRow, Timeout, CannotOpen, Other };
    Kind kind = Other;
    qint64 number = 0;
    QString description;
};

Failure fromSqlError(const QSqlError& error) {
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    const QString description =
        error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (!known)
        return {Failure::Other, -1, description};
    switch (code & 0xff) {
    case kSqliteBusy:
    case kSqliteLocked:
        return {Failure::Timeout, code, description};
    case kSqliteCantOpen:
    case kSqliteNotADatabase:
        return {Failure::CannotOpen, code, description};
    default:
        return {Failure::Other, code, description};
    }
}

QString uniqueConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tarvelo-%1").arg(++counter);
}

// One named connection for the length of one operation. Queries made on it must be gone
// before it is: callers declare their queries after it, in the same or an inner scope.
class Connection {
public:
    explicit Connection(const QString& connectionString)
        : m_name(uniqueConnectionName()) {
        const C_Connections::Target target = C_Connections::parse(connectionString);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        if (target.path.isEmpty()) {
            m_failure = Failure{Failure::CannotOpen, kSqliteCantOpen,
                                QStringLiteral("unknown connection string")};
            return;
        }
        // Only the installation string may create the file; mode=ro and mode=rw never do.
        QString uri = QUrl::fromLocalFile(target.path).toString(QUrl::FullyEncoded);
        uri += target.create     ? QStringLiteral("?mode=rwc")
               : target.readOnly ? QStringLiteral("?mode=ro")
                                 : QStringLiteral("?mode=rw");
        db.setDatabaseName(uri);
        QString options =
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs());
        if (target.readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            m_failure = fromSqlError(db.lastError());
            m_failure->kind = Failure::CannotOpen;
        }
    }

    ~Connection() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    const std::optional<Failure>& failure() const { return m_failure; }

private:
    QString m_name;
    std::optional<Failure> m_failure;
};

std::optional<Failure> run(QSqlQuery& query, const Statement& statement) {
    if (statement.sql.trimmed().isEmpty())
        return Failure{Failure::Other, 1, QStringLiteral("empty statement")};
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        return fromSqlError(query.lastError());
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        return fromSqlError(query.lastError());
    return std::nullopt;
}

RecordArray readAll(QSqlQuery& query) {
    const int fields = query.record().count();
    QVector<QVariant> cells;
    while (query.next()) {
        for (int f = 0; f < fields; ++f)
            cells.append(query.value(f));
    }
    return RecordArray(fields, std::move(cells));
}

// Runs one statement on a connection of its own; `take` reads what it needs from the query
// while the connection is open. The connection is gone again before any failure is reported.
template <typename Take>
std::optional<Failure> runOnce(const QString& connectionString, const Statement& statement,
                               Take take) {
    Connection connection(connectionString);
    if (connection.failure())
        return connection.failure();
    QSqlQuery query(connection.db());
    if (std::optional<Failure> failure = run(query, statement))
        return failure;
    return take(query);
}

void reportRead(const Failure& failure, const ReadReport& report) {
    switch (failure.kind) {
    case Failure::NoRow:
        if (report.silentNoRow)
            return;
        Messages::show(report.noRowText, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Información!"));
        return;
    case Failure::Timeout:
        if (report.silentTimeout)
            return;
        break;
    case Failure::CannotOpen:
    case Failure::Other:
        break;
    }
    Messages::showWithPlatformTitle(QStringLiteral("Ha ocurrido un error inesperado!\rError %1: %2")
                                        .arg(failure.number)
                                        .arg(failure.description));
}

void reportWrite(const Failure& failure) {
    const QString title = QStringLiteral("Error");
    if (failure.kind == Failure::CannotOpen) {
        Messages::show(QStringLiteral("El archivo de la base de datos no existe! Revise su "
                                      "ubicación y vuelva a intentarlo."),
                       Messages::Icon::None, Messages::Buttons::Ok, title);
        Messages::endProgram();
        return;
    }
    Messages::show(QStringLiteral("Se ha producido un error desconocido.\r\nCódigo del error: "
                                  "%1\r\n %2")
                       .arg(failure.number)
                       .arg(failure.description),
                   Messages::Icon::None, Messages::Buttons::Ok, title);
}

} // namespace

void setBusyTimeout(int milliseconds) {
    busyTimeoutMs() = milliseconds;
}

void reportUnexpected(qint64 number, const QString& description) {
    reportRead(Failure{Failure::Other, number, description}, {});
}

void reportCannotOpen(const QString& description) {
    reportWrite(Failure{Failure::CannotOpen, kSqliteCantOpen, description});
}

Probe probe(const QString& connectionString, const Statement& statement) {
    Probe result;
    const std::optional<Failure> failure =
        runOnce(connectionString, statement, [&](QSqlQuery& query) -> std::optional<Failure> {
            result.rows = readAll(query);
            return std::nullopt;
        });
    if (!failure) {
        result.outcome = Probe::Read;
        return result;
    }
    result.description = failure->description;
    if ((failure->number & 0xff) == kSqliteNotADatabase)
        result.outcome = Probe::NotADatabase;
    else if (failure->kind == Failure::CannotOpen)
        result.outcome = Probe::CannotOpen;
    else
        result.outcome = Probe::Failed;
    return result;
}

std::optional<RecordArray> rowFetch(const QString& connectionString, const Statement& statement,
                                    const ReadReport& report) {
    std::optional<RecordArray> rows;
    const std::optional<Failure> failure =
        runOnce(connectionString, statement, [&](QSqlQuery& query) -> std::optional<Failure> {
            rows = readAll(query);
            if (rows->isEmpty())
                return Failure{Failure::NoRow, 3021, {}};
            return std::nullopt;
        });
    if (report.noRowSeen)
        *report.noRowSeen = failure && failure->kind == Failure::NoRow;
    if (failure) {
        reportRead(*failure, report);
        return std::nullopt;
    }
    return rows;
}

qint64 valueFetch(const QString& connectionString, const Statement& statement,
                  const ReadReport& report) {
    qint64 result = 0;
    const std::optional<Failure> failure =
        runOnce(connectionString, statement, [&](QSqlQuery& query) -> std::optional<Failure> {
            if (!query.next())
                return Failure{Failure::NoRow, 3021, {}};
            const QVariant value = query.value(0);
            if (value.isNull())
                return Failure{Failure::Other, 94, QStringLiteral("invalid use of Null")};
            bool isNumber = false;
            result = value.toLongLong(&isNumber);
            if (!isNumber)
                return Failure{Failure::Other, 13, QStringLiteral("type mismatch")};
            return std::nullopt;
        });
    if (failure) {
        reportRead(*failure, report);
        return 0;
    }
    return result;
}

QString writeStatement(const QString& connectionString, const Statement& statement) {
    const std::optional<Failure> failure = runOnce(
        connectionString, statement, [](QSqlQuery&) -> std::optional<Failure> { return {}; });
    if (failure) {
        reportWrite(*failure);
        return {};
    }
    return kOk;
}

struct WriteTransaction::State {
    explicit State(const QString& connectionString)
        : connection(connectionString) {}
    Connection connection;
    std::optional<Failure> failure;
    bool begun = false;
    bool finished = false;

    // The transaction is begun by a statement of ours, so it ends by statements too (the
    // driver's own commit and rollback only know of transactions it began itself).
    std::optional<Failure> end(const char* sql) {
        QSqlQuery query(connection.db());
        return run(query, {QString::fromLatin1(sql), {}});
    }
    void rollback() { end("ROLLBACK"); }
};

WriteTransaction::WriteTransaction(const QString& connectionString)
    : d(std::make_unique<State>(connectionString)) {
    d->failure = d->connection.failure();
    if (d->failure)
        return;
    QSqlQuery begin(d->connection.db());
    d->failure = run(begin, {QStringLiteral("BEGIN IMMEDIATE"), {}});
    d->begun = !d->failure;
}

WriteTransaction::~WriteTransaction() {
    if (d->begun && !d->finished)
        d->rollback();
}

bool WriteTransaction::ok() const {
    return !d->failure;
}

bool WriteTransaction::exec(const Statement& statement) {
    if (d->failure)
        return false;
    QSqlQuery query(d->connection.db());
    d->failure = run(query, statement);
    return !d->failure;
}

std::optional<qint64> WriteTransaction::insert(const Statement& statement) {
    if (d->failure)
        return std::nullopt;
    QSqlQuery query(d->connection.db());
    d->failure = run(query, statement);
    if (d->failure)
        return std::nullopt;
    bool isNumber = false;
    const qint64 id = query.lastInsertId().toLongLong(&isNumber);
    if (!isNumber) {
        d->failure = Failure{Failure::Other, 94, QStringLiteral("no row was inserted")};
        return std::nullopt;
    }
    return id;
}

std::optional<RecordArray> WriteTransaction::select(const Statement& statement) {
    if (d->failure)
        return std::nullopt;
    QSqlQuery query(d->connection.db());
    d->failure = run(query, statement);
    if (d->failure)
        return std::nullopt;
    return readAll(query);
}

QString WriteTransaction::commit() {
    if (d->finished)
        return {};
    d->finished = true;
    if (!d->failure)
        d->failure = d->end("COMMIT");
    if (d->failure) {
        if (d->begun)
            d->rollback();
        reportWrite(*d->failure);
        return {};
    }
    return kOk;
}

} // namespace Db
