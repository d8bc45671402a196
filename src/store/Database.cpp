#include "Database.h"

#include "Dialect.h"

#include "C_Connections.h"
#include "Engine.h"
#include "KeptConnections.h"
#include "Messages.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Db {
namespace {

using Engine::Failure;
using KeptConnections::Lease;

// One statement run on a connection, and the query that ran it for the caller to read while
// it lives. A statement without values runs as it is (a schema statement cannot be prepared on
// every engine, and one trip to a server is cheaper than three). One with values runs on the
// query the connection keeps prepared for its text, prepared on its first use; its values are
// bound anew each time.
class Running {
public:
    Running(Engine::Connection& connection, const Statement& statement)
        : m_connection(connection) {
        m_failure = run(statement);
    }
    ~Running() {
        // A statement that failed stays prepared on the server (only its transaction is
        // spoilt): it is kept, and goes with the connection when that is lost.
        if (m_kept)
            m_connection.prepared().giveBack(m_sql);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    const std::optional<Failure>& failure() const { return m_failure; }
    QSqlQuery& query() { return *m_query; }

private:
    std::optional<Failure> run(const Statement& statement) {
        if (statement.sql.trimmed().isEmpty())
            return Failure{Failure::Other, 1, QStringLiteral("empty statement")};
        if (statement.values.isEmpty()) {
            m_query = &m_own.emplace(m_connection.db());
            m_query->setForwardOnly(m_connection.rowByRow());
            if (!m_query->exec(statement.sql))
                return m_connection.failureOf(m_query->lastError());
            return std::nullopt;
        }
        PreparedStatements& prepared = m_connection.prepared();
        m_query = prepared.take(statement.sql);
        m_kept = m_query != nullptr;
        if (!m_query) {
            QSqlQuery fresh(m_connection.db());
            fresh.setForwardOnly(m_connection.rowByRow());
            if (!fresh.prepare(statement.sql)) {
                m_query = &m_own.emplace(std::move(fresh));
                return m_connection.failureOf(m_query->lastError());
            }
            m_query = prepared.keep(statement.sql, std::move(fresh));
            m_kept = m_query != nullptr;
            if (!m_query) {
                // The same statement is being read further out on this thread: this one
                // prepares its own.
                m_query = &m_own.emplace(m_connection.db());
                m_query->setForwardOnly(m_connection.rowByRow());
                if (!m_query->prepare(statement.sql))
                    return m_connection.failureOf(m_query->lastError());
            }
        }
        m_sql = statement.sql;
        for (int i = 0; i < statement.values.size(); ++i)
            m_query->bindValue(i, statement.values.at(i));
        if (!m_query->exec())
            return m_connection.failureOf(m_query->lastError());
        return std::nullopt;
    }

    Engine::Connection& m_connection;
    std::optional<QSqlQuery> m_own;
    QSqlQuery* m_query = nullptr;
    bool m_kept = false;
    QString m_sql;
    std::optional<Failure> m_failure;
};

std::optional<Failure> runOn(Engine::Connection& connection, const QString& sql) {
    return Running(connection, {sql, {}}).failure();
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

// Runs one statement on the thread's connection; `take` reads what it needs from the query.
// The query is gone again before any failure is reported.
template <typename Take>
std::optional<Failure> runOnce(const QString& connectionString, const Statement& statement,
                               Take take, Lease::Use use = Lease::Use::Once) {
    Lease lease(connectionString, use);
    if (lease.openFailure())
        return lease.openFailure();
    std::optional<Failure> failure;
    {
        Running ran(lease.connection(), statement);
        failure = ran.failure();
        if (!failure)
            failure = take(ran.query());
    }
    lease.met(failure);
    return failure;
}

// A read whose connection to the server was lost is read once more on a new connection.
template <typename Take>
std::optional<Failure> readOnce(const QString& connectionString, const Statement& statement,
                                Take take, Lease::Use use = Lease::Use::Once) {
    std::optional<Failure> failure = runOnce(connectionString, statement, take, use);
    if (failure && failure->lost)
        failure = runOnce(connectionString, statement, take, use);
    return failure;
}

const QString kLostText =
    QStringLiteral("Se perdió la conexión con el servidor de la base de datos; no se guardó "
                   "nada. La conexión ya se restableció: vuelva a intentarlo.");

// A write whose connection to the server was lost stored nothing. Whether the server answers a
// new connection decides what the clerk is told: it cannot be opened (the program ends, as for
// a missing file), or try again (the next save goes on the new connection).
void settleLost(const QString& connectionString, Failure& failure) {
    if (!failure.lost)
        return;
    Lease lease(connectionString, Lease::Use::Once);
    if (lease.openFailure()) {
        failure = *lease.openFailure();
        return;
    }
    failure.kind = Failure::Timeout;
    failure.text = kLostText;
    failure.lost = false;
}

void reportRead(const Failure& failure, const ReadReport& report) {
    const auto show = [&report](Messages::Box box) {
        if (report.heldBoxes)
            report.heldBoxes->append(std::move(box));
        else
            Messages::show(box);
    };
    switch (failure.kind) {
    case Failure::NoRow:
        if (report.silentNoRow)
            return;
        show({report.noRowText, Messages::Icon::Warning, Messages::Buttons::Ok,
              QStringLiteral("Información!")});
        return;
    case Failure::Timeout:
        if (report.silentTimeout)
            return;
        break;
    case Failure::CannotOpen:
    case Failure::Other:
        break;
    }
    Messages::Box unexpected{
        QStringLiteral("Ha ocurrido un error inesperado!\rError %1: %2")
            .arg(failure.shownCode(), failure.text.isEmpty() ? failure.description : failure.text),
        Messages::Icon::None, Messages::Buttons::Ok, QString()};
    unexpected.platformTitle = true;
    show(std::move(unexpected));
}

void reportWrite(const Failure& failure, const WriteReport& report = {}) {
    const QString title = QStringLiteral("Error");
    switch (failure.kind) {
    case Failure::CannotOpen:
        Messages::show(failure.text.isEmpty()
                           ? QStringLiteral("El archivo de la base de datos no existe! Revise su "
                                            "ubicación y vuelva a intentarlo.")
                           : failure.text,
                       Messages::Icon::None, Messages::Buttons::Ok, title);
        Messages::endProgram();
        return;
    case Failure::Timeout:
        if (!report.silentTimeout)
            Messages::show(failure.text.isEmpty() ? kBusyText : failure.text,
                           Messages::Icon::Warning, Messages::Buttons::Ok, title);
        return;
    case Failure::NoRow:
    case Failure::Other:
        break;
    }
    if (!failure.text.isEmpty()) {
        Messages::show(failure.text, Messages::Icon::Warning, Messages::Buttons::Ok, title);
        return;
    }
    Messages::show(QStringLiteral("Se ha producido un error desconocido.\r\nCódigo del error: "
                                  "%1\r\n %2")
                       .arg(failure.shownCode(), failure.description),
                   Messages::Icon::None, Messages::Buttons::Ok, title);
}

// The first statement of a write transaction takes the write lock, after giving way to a
// writer that has been waiting for it.
std::optional<Failure> beginWriting(Lease& lease) {
    Engine::Connection& connection = lease.connection();
    connection.beginWrite();
    std::optional<Failure> failure = runOn(connection, connection.dialect().beginWrite());
    connection.writeBegun();
    return failure;
}

} // namespace

void setBusyTimeout(int milliseconds) {
    Engine::setDefaultWait(milliseconds);
}

void closeConnections() {
    KeptConnections::closeIdle();
}

ProgressTick::ProgressTick(std::function<void()> tick) {
    Engine::setTick(std::move(tick));
}

ProgressTick::~ProgressTick() {
    Engine::setTick({});
}

void reportUnexpected(qint64 number, const QString& description) {
    reportRead(Failure{Failure::Other, number, description}, {});
}

void reportCannotOpen(const QString& description) {
    const C_Connections::Target target =
        C_Connections::parse(C_Connections().StringConnect_Access());
    reportWrite(Failure{
        Failure::CannotOpen, 14, description, {}, Engine::cannotOpenText(target, description)});
}

Probe probe(const QString& connectionString, const Statement& statement) {
    Probe result;
    bool notADatabase = false;
    std::optional<Failure> failure;
    {
        Lease lease(connectionString, Lease::Use::Alone);
        failure = lease.openFailure();
        if (!failure) {
            Running ran(lease.connection(), statement);
            failure = ran.failure();
            if (!failure)
                result.rows = readAll(ran.query());
        }
        notADatabase = failure && lease.connection().isNotADatabase(*failure);
    }
    if (!failure) {
        result.outcome = Probe::Read;
        return result;
    }
    result.description = failure->description;
    if (notADatabase)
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
        readOnce(connectionString, statement, [&](QSqlQuery& query) -> std::optional<Failure> {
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
        readOnce(connectionString, statement, [&](QSqlQuery& query) -> std::optional<Failure> {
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

QString writeStatement(const QString& connectionString, const Statement& statement,
                       const WriteReport& report) {
    std::optional<Failure> failure;
    {
        Lease lease(connectionString, Lease::Use::Once);
        failure = lease.openFailure();
        if (!failure) {
            Engine::Connection& connection = lease.connection();
            connection.setWaitLimit(report.waitMilliseconds);
            connection.beginWrite();
            failure = Running(connection, statement).failure();
            connection.writeBegun();
            if (!failure || !failure->lost)
                connection.setWaitLimit(-1);
            lease.met(failure);
        }
    }
    if (failure)
        settleLost(connectionString, *failure);
    if (report.timedOut)
        *report.timedOut = failure && failure->kind == Failure::Timeout;
    if (failure) {
        reportWrite(*failure, report);
        return {};
    }
    return kOk;
}

// What a transaction of either kind keeps: the connection it holds, its first failure, and
// whether it has begun and ended. One that never ended is rolled back.
struct TransactionState {
    explicit TransactionState(const QString& connectionString)
        : connectionString(connectionString)
        , lease(connectionString, Lease::Use::Held)
        , failure(lease.openFailure()) {}
    ~TransactionState() {
        if (begun && !finished && !(failure && failure->lost))
            end(QStringLiteral("ROLLBACK"));
        lease.met(failure);
    }
    TransactionState(const TransactionState&) = delete;
    TransactionState& operator=(const TransactionState&) = delete;

    // The transaction is begun by a statement of ours, so it ends by statements too (the
    // driver's own commit and rollback only know of transactions it began itself).
    std::optional<Failure> end(const QString& sql) { return runOn(lease.connection(), sql); }

    // Runs a statement unless an earlier one failed; `take` reads what it needs.
    template <typename Take> bool step(const Statement& statement, Take take) {
        if (failure || finished)
            return false;
        Running ran(lease.connection(), statement);
        failure = ran.failure();
        if (!failure)
            failure = take(ran.query());
        return !failure;
    }

    std::optional<RecordArray> select(const Statement& statement) {
        std::optional<RecordArray> rows;
        step(statement, [&](QSqlQuery& query) -> std::optional<Failure> {
            rows = readAll(query);
            return std::nullopt;
        });
        return rows;
    }

    QString connectionString;
    Lease lease;
    std::optional<Failure> failure;
    bool begun = false;
    bool finished = false;
};

struct WriteTransaction::State : TransactionState {
    using TransactionState::TransactionState;
};

WriteTransaction::WriteTransaction(const QString& connectionString)
    : d(std::make_unique<State>(connectionString)) {
    if (d->failure)
        return;
    d->failure = beginWriting(d->lease);
    d->begun = !d->failure;
}

WriteTransaction::~WriteTransaction() = default;

bool WriteTransaction::ok() const {
    return !d->failure;
}

const Dialect& WriteTransaction::dialect() const {
    return d->lease.connection().dialect();
}

bool WriteTransaction::exec(const Statement& statement) {
    return d->step(statement, [](QSqlQuery&) -> std::optional<Failure> { return std::nullopt; });
}

std::optional<qint64> WriteTransaction::insert(const Statement& statement) {
    std::optional<qint64> id;
    // Both engines give the new row back; a driver's last insert id is not known on every one.
    Statement returning = statement;
    returning.sql += QStringLiteral(" RETURNING Id");
    d->step(returning, [&](QSqlQuery& query) -> std::optional<Failure> {
        bool isNumber = false;
        if (query.next())
            id = query.value(0).toLongLong(&isNumber);
        if (isNumber)
            return std::nullopt;
        id.reset();
        return Failure{Failure::Other, 94, QStringLiteral("no row was inserted")};
    });
    return id;
}

std::optional<RecordArray> WriteTransaction::select(const Statement& statement) {
    return d->select(statement);
}

QString WriteTransaction::commit() {
    if (d->finished)
        return {};
    d->finished = true;
    if (!d->failure)
        d->failure = d->end(QStringLiteral("COMMIT"));
    if (d->failure) {
        if (d->begun && !d->failure->lost)
            d->end(QStringLiteral("ROLLBACK"));
        Failure failure = *d->failure;
        settleLost(d->connectionString, failure);
        reportWrite(failure);
        return {};
    }
    return kOk;
}

struct ReadTransaction::State : TransactionState {
    using TransactionState::TransactionState;
};

ReadTransaction::ReadTransaction(const QString& connectionString)
    : d(std::make_unique<State>(connectionString)) {
    if (d->failure)
        return;
    d->failure = d->end(d->lease.connection().dialect().beginRead());
    d->begun = !d->failure;
}

ReadTransaction::~ReadTransaction() = default;

bool ReadTransaction::ok() const {
    return !d->failure;
}

std::optional<RecordArray> ReadTransaction::select(const Statement& statement) {
    return d->select(statement);
}

bool ReadTransaction::finish(const ReadReport& report) {
    if (d->finished)
        return !d->failure;
    d->finished = true;
    if (d->begun) {
        const std::optional<Failure> ended =
            d->end(d->failure ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
        if (!d->failure)
            d->failure = ended;
    }
    if (d->failure) {
        reportRead(*d->failure, report);
        return false;
    }
    return true;
}

} // namespace Db
