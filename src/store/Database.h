#pragma once

#include "Dialect.h"
#include "Messages.h"
#include "RecordArray.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

// The three ways the program talks to the database, and the transactions used where a
// business save must be all or nothing or several reads must agree. Every thread keeps one
// connection for each connection string, opened on its first use and opened anew after a
// failure that broke it or when the file was replaced. Failures are reported to the user here,
// by the one error-report convention, and the caller only sees an empty result, a 0 or a
// missing "OK".
namespace Db {

// One SQL statement and the values bound to its '?' placeholders, in order.
struct Statement {
    QString sql;
    QVariantList values;
};

// How a read reports its failures.
struct ReadReport {
    QString noRowText;          // the procedure's own "no row" warning
    bool silentTimeout = false; // a busy database answers empty without a box
    bool* noRowSeen = nullptr;  // when given, set to whether the fetch failed by finding no row
    bool silentNoRow = false;   // finding no row is an answer, not a failure: no warning
    // When given, the boxes are put here instead of shown: a read on a worker thread hands
    // them to its screen, which shows them on the window's thread.
    QList<Messages::Box>* heldBoxes = nullptr;
};

// How a write reports its failures; the default is the write-side convention in full.
struct WriteReport {
    bool silentTimeout = false; // a busy database answers empty without a box
    bool* timedOut = nullptr;   // when given, set to whether the write gave up on a busy database
    int waitMilliseconds = -1;  // how long to wait for a busy database; negative: the default
};

// The result of a write statement or a transaction that went through.
inline const QString kOk = QStringLiteral("OK");

// The write side's box for a database that another counter held for longer than the wait.
inline const QString kBusyText =
    QStringLiteral("La base de datos está ocupada por otro puesto de trabajo y no respondió a "
                   "tiempo; no se guardó nada. Espere un momento y vuelva a intentarlo.");

// How long a statement waits for a database that another program holds locked before it
// gives up with a time-out.
void setBusyTimeout(int milliseconds);

// Closes the calling thread's kept connections that no transaction holds (the next use opens
// them again); before the program ends, the log is then written back into the file.
void closeConnections();

// While it lives, `tick` is called now and then during long statements on this thread.
class ProgressTick {
public:
    explicit ProgressTick(std::function<void()> tick);
    ~ProgressTick();
    ProgressTick(const ProgressTick&) = delete;
    ProgressTick& operator=(const ProgressTick&) = delete;
};

// The read side's box for a failure met outside a statement (a picture that cannot be
// loaded, a value that is not there): "Ha ocurrido un error inesperado!" with number and text.
void reportUnexpected(qint64 number, const QString& description);

// The write side's box for a database file that cannot be opened or created; the program
// then ends, as after any write that meets such a file.
void reportCannotOpen(const QString& description);

// A look at a file before the program trusts it (start-up checks): no box is shown, the
// caller judges what it found.
struct Probe {
    enum Outcome { Read, CannotOpen, NotADatabase, Failed };
    Outcome outcome = Failed;
    RecordArray rows;
    QString description;
};
Probe probe(const QString& connectionString, const Statement& statement);

// Every row the statement delivers; nullopt (after the no-row warning) when there is none.
std::optional<RecordArray> rowFetch(const QString& connectionString, const Statement& statement,
                                    const ReadReport& report);

// Field 0 of the first row, as a number; 0 after a report when there is no row, the value is
// empty or it is not a number.
qint64 valueFetch(const QString& connectionString, const Statement& statement,
                  const ReadReport& report);

// "OK" when the statement ran (also when it matched no row), else empty after a report.
QString writeStatement(const QString& connectionString, const Statement& statement,
                       const WriteReport& report = {});

// A write transaction on the thread's connection. On the database file it begins IMMEDIATE: the
// write lock is taken at the start, so what it reads cannot change before it writes, and a
// second program on the same file waits for its turn (at most the busy time-out) instead of
// failing at its first write. On a server, writers wait for each other at the rows they change
// (a save's first statement takes its number from the counter row, which holds that row). A
// busy database that does not come free in time is reported by its own box, and so is a
// connection to the server lost in the middle. After the first failure every further step is
// skipped; commit() then rolls everything back, reports the failure by the write-side
// convention and answers empty. A transaction that is never committed is rolled back.
class WriteTransaction {
public:
    explicit WriteTransaction(const QString& connectionString);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool ok() const;
    const Dialect& dialect() const;
    bool exec(const Statement& statement);
    // The new row's own identifier (the statement is an INSERT of one row into a table with an
    // Id column).
    std::optional<qint64> insert(const Statement& statement);
    // Rows read inside the transaction; an empty RecordArray when none match.
    std::optional<RecordArray> select(const Statement& statement);
    QString commit();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Several reads that see one snapshot of the database: one connection, one read transaction.
class ReadTransaction {
public:
    explicit ReadTransaction(const QString& connectionString);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool ok() const;
    // Rows read inside the transaction; an empty RecordArray when none match; nullopt after
    // the first failure (later selects are skipped).
    std::optional<RecordArray> select(const Statement& statement);
    // Ends the transaction; reports the first failure by the read-side convention (with
    // `report`) and answers whether every select went through.
    bool finish(const ReadReport& report = {});

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace Db
