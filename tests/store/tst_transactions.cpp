/*
 * Tests the store's transactions against whichever database TestProgram runs on, an SQLite file or
 * a server. OtherCounter opens its own connection on a background thread, takes the write lock,
 * updates Config, signals through its semaphore and commits after half a second. This lets the
 * test thread run a job that reads before it writes while that lock is held. Other tests use
 * HeldWriteLock with a short Db::setBusyTimeout to make writes time out, then check the box the
 * Messages presenter received and the rows left behind. cleanup sets the busy timeout back to 5000
 * after each test, so a shortened wait does not carry into the next one.
 */
#include "C_CRUD_client.h"
#include "C_Project.h"
#include "C_ValidateQuote.h"
#include "Database.h"
#include "Dates.h"
#include "HeldWriteLock.h"
#include "Schema.h"
#include "TestProgram.h"

#include "C_Connections.h"
#include "Messages.h"

#include <QMutex>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

// A second counter on the same file: while it holds a write transaction, a transaction that
// reads before it writes waits for it and then goes through, instead of failing at its write.
namespace {

// The other counter: begins a write transaction (on the file it takes the write lock), writes,
// holds it a moment, commits.
class OtherCounter : public QThread {
public:
    // Only a reference to the program is kept, so the TestProgram must outlive the thread.
    explicit OtherCounter(const TestProgram& program)
        : m_program(program) {}
    // Released exactly once on both paths of run, so the test thread's acquire cannot block
    // forever when the connection fails to open.
    QSemaphore holding;
    // Written only inside run and read by the test only after wait() returns, when run has ended;
    // it stays false if the connection never opened.
    bool committed = false;

protected:
    void run() override {
        const QString name = QStringLiteral("other-counter");
        {
            // The connection is made inside run because a Qt SQL connection may only be used by
            // the thread that created it.
            QSqlDatabase db = m_program.otherConnection(name);
            // On a file, a 10000 ms busy timeout lets this thread wait for a lock instead of
            // failing at once.
            if (!TestProgram::onServer())
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (db.open()) {
                QSqlQuery query(db);
                // On SQLite, BEGIN IMMEDIATE takes the write lock when the transaction begins; on
                // the server a plain BEGIN is used and the UPDATE below takes the row lock.
                query.exec(TestProgram::onServer() ? QStringLiteral("BEGIN")
                                                   : QStringLiteral("BEGIN IMMEDIATE"));
                query.exec(
                    QStringLiteral("UPDATE Config SET Head = 'otro mostrador' WHERE Id = 1"));
                // Released only after the UPDATE, so the test starts its work while the lock is
                // already held.
                holding.release();
                // The 500 ms hold gives the test's job time to reach its write while the lock is
                // still taken.
                QThread::msleep(500);
                committed = query.exec(QStringLiteral("COMMIT"));
            } else {
                holding.release();
            }
        }
        // The inner scope destroys the QSqlDatabase handle first, because Qt warns that a
        // connection is still in use if it is removed while a handle is alive.
        QSqlDatabase::removeDatabase(name);
    }

private:
    const TestProgram& m_program;
};

// Counts the boxes of several threads.
class CountingPresenter : public Messages::Presenter {
public:
    // Both SavingCounter threads may call show at once, so the mutex serializes appends to texts;
    // answering Ok lets each thread go on without waiting on anyone.
    Messages::Answer show(const Messages::Box& box) override {
        QMutexLocker lock(&m_mutex);
        texts << box.text;
        return Messages::Answer::Ok;
    }
    void endProgram() override {}
    QStringList texts;

private:
    QMutex m_mutex;
};

// The header names client 1 and user 1 and is dated today, so client 1 must be inserted before any
// save.
C_Project::Header invoiceHeader() {
    C_Project::Header header;
    header.CampoType_Operator = QStringLiteral("Factura");
    header.Id_Client = 1;
    header.CreateDate = QDate::currentDate();
    header.Id_User = 1;
    return header;
}

// The single invoice line shared by SavingCounter and the invoice-save row of
// busyDatabaseHasItsOwnBox.
const QVector<C_Project::Line> kOneLine{
    {QStringLiteral("MDF"), QStringLiteral("15 MM"), 1, 10, 10}};

// A counter on a thread of its own, saving invoices without pause until told to stop.
class SavingCounter : public QThread {
public:
    // The flag is set from the test thread, and relaxed access is enough because saved and failed
    // are read only after wait().
    QAtomicInt stop;
    int saved = 0;
    int failed = 0;

protected:
    void run() override {
        // stop is checked only between saves, so a save that has started always finishes before
        // the thread returns.
        while (!stop.loadRelaxed()) {
            // Each pass uses a fresh C_Project and counts a save as failed when Save_Project
            // returns no value.
            if (C_Project().Save_Project(invoiceHeader(), kOneLine))
                ++saved;
            else
                ++failed;
        }
    }
};

// Connection string for the writes and write transactions in these tests; consult() gives the one
// the read transactions use.
QString data() {
    return C_Connections().StringConnect_Access();
}

QString consult() {
    return C_Connections().StringConnect_Access_consult();
}

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void readThenWriteWaitsForTheOtherCounter_data();
    void readThenWriteWaitsForTheOtherCounter();
    void busyDatabaseHasItsOwnBox_data();
    void busyDatabaseHasItsOwnBox();
    void quietWriteOnlyNotesTheBusyDatabase();
    void readTransactionSeesOneSnapshot();
    void readTransactionReportsItsFirstFailure();
    void transactionKeepsItsConnectionToItself();
    void replacedFileIsOpenedAnew();
    void twoThreadsSavingTakeTurns();
};

void TestTransactions::cleanup() {
    Db::setBusyTimeout(5000);
}

void TestTransactions::readThenWriteWaitsForTheOtherCounter_data() {
    QTest::addColumn<QString>("work");
    QTest::newRow("delete check") << "delete";
    QTest::newRow("reconciliation") << "reconcile";
    QTest::newRow("quotation expiry") << "expiry";
    QTest::newRow("schema upgrade") << "upgrade";
}

void TestTransactions::readThenWriteWaitsForTheOtherCounter() {
    QFETCH(QString, work);
    if (work == QLatin1String("upgrade"))
        SKIP_ON_SERVER("a server database starts at a version above the first");
    TestProgram program;
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA', 0, '10')"));
    // Same header as invoiceHeader(); the invoice is saved before OtherCounter starts, so its Id
    // and detail line exist for the reconcile row.
    C_Project::Header header;
    header.CampoType_Operator = QStringLiteral("Factura");
    header.Id_Client = 1;
    header.CreateDate = QDate::currentDate();
    header.Id_User = 1;
    const std::optional<C_Project::Saved> invoice = C_Project().Save_Project(
        header, {{QStringLiteral("MDF"), QStringLiteral("15 MM"), 1, 10, 10}});
    QVERIFY(invoice);
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (2, 'LUIS', 0, '20')"));
    // A quotation dated 30 days back in state 'valida', which UpdateStateQuote is expected to turn
    // into 'Expiro'.
    QVERIFY(program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                         "Id_Client, CreateDate) VALUES ('Cotización', 'valida', 1, 1, ?)",
                         {Dates::toStored(QDate::currentDate().addDays(-30))}));
    // Dropping the index and the counter table and setting version 1 gives Schema::upgrade steps
    // to run, each reading before it writes.
    if (work == QLatin1String("upgrade")) {
        QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
        QVERIFY(program.exec("DROP TABLE Project_Counter"));
        QVERIFY(program.setSchemaVersion(1));
    }

    OtherCounter other(program);
    other.start();
    // Blocks until OtherCounter holds its lock, or until its connection has failed to open.
    other.holding.acquire();
    if (work == QLatin1String("delete")) {
        // Client 2 has no projects, so the delete goes through and the count falls from 2 to 1.
        QCOMPARE(C_CRUD_client().Delete_client(2), Db::kOk);
        QCOMPARE(program.value("SELECT count(*) FROM Client").toInt(), 1);
    } else if (work == QLatin1String("reconcile")) {
        const qint64 line = program.value("SELECT Id FROM Project_Detail").toLongLong();
        QCOMPARE(C_Project().Finish_Reconciliation(invoice->Id, {{line, "FP-1", 9, 1}}), Db::kOk);
        QCOMPARE(program.value("SELECT State_Project FROM Project WHERE Id = ?", {invoice->Id}),
                 QVariant("Cancelado"));
    } else if (work == QLatin1String("expiry")) {
        C_ValidateQuote().UpdateStateQuote();
        QCOMPARE(program.value("SELECT State_Project FROM Project WHERE CampoType_Operator = "
                               "'Cotización'"),
                 QVariant("Expiro"));
    } else {
        QVERIFY(Schema::upgrade());
        QCOMPARE(program.schemaVersion(), Schema::currentVersion());
    }
    // Both sides must succeed: the job waited rather than failed, and OtherCounter's commit and
    // its Head value both survive.
    QVERIFY(other.wait());
    QVERIFY(other.committed);
    QCOMPARE(program.value("SELECT Head FROM Config").toString(), QStringLiteral("otro mostrador"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestTransactions::busyDatabaseHasItsOwnBox_data() {
    QTest::addColumn<QString>("work");
    QTest::newRow("write statement") << "statement";
    QTest::newRow("transaction") << "transaction";
    QTest::newRow("invoice save") << "save";
}

// Another counter holds the write lock for longer than the wait: the write says so in words of
// its own, never as an unknown error, nothing is written and the program goes on.
void TestTransactions::busyDatabaseHasItsOwnBox() {
    QFETCH(QString, work);
    TestProgram program;
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA', 0, '10')"));
    // A 100 ms wait, set back to 5000 by cleanup after the test.
    Db::setBusyTimeout(100);
    HeldWriteLock other(program);
    QVERIFY(other.held);
    if (work == QLatin1String("statement")) {
        // In these tests writeStatement returns Db::kOk on success and an empty string on failure.
        QCOMPARE(Db::writeStatement(data(), {QStringLiteral("DELETE FROM Client"), {}}), QString());
    } else if (work == QLatin1String("transaction")) {
        Db::WriteTransaction transaction(data());
        // The failed exec makes commit fail as well, so nothing from the transaction is kept.
        QVERIFY(!transaction.exec({QStringLiteral("DELETE FROM Client"), {}}));
        QCOMPARE(transaction.commit(), QString());
    } else {
        QVERIFY(!C_Project().Save_Project(invoiceHeader(), kOneLine));
    }
    // take() removes the single expected box; endRequests of 0 shows the program was not asked to
    // end.
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, Db::kBusyText);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, Messages::Icon::Warning);
    QCOMPARE(program.messages().endRequests(), 0);
    QCOMPARE(program.value("SELECT count(*) FROM Client").toInt(), 1);
    QCOMPARE(program.value("SELECT count(*) FROM Project").toInt(), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestTransactions::quietWriteOnlyNotesTheBusyDatabase() {
    TestProgram program;
    HeldWriteLock other(program);
    bool timedOut = false;
    // With these options the call still fails with an empty string, but the timeout shows up only
    // in timedOut and no box is raised.
    QCOMPARE(Db::writeStatement(data(), {QStringLiteral("UPDATE Config SET Head = 'x'"), {}},
                                {true, &timedOut, 50}),
             QString());
    QVERIFY(timedOut);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// What another counter commits between two reads of one read transaction is not seen by the
// second, and the other counter does not wait for the reader.
void TestTransactions::readTransactionSeesOneSnapshot() {
    TestProgram program;
    const Db::Statement clients{QStringLiteral("SELECT count(*) FROM Client"), {}};
    // The first select sees 0 clients; the insert outside the transaction goes through at once,
    // yet the second select still sees 0.
    Db::ReadTransaction reads(consult());
    const std::optional<RecordArray> before = reads.select(clients);
    QVERIFY(before);
    QCOMPARE(before->number(0, 0), 0);
    QVERIFY(
        program.exec("INSERT INTO Client (Name, IdDocument, Documents) VALUES ('ANA', 0, '1')"));
    const std::optional<RecordArray> during = reads.select(clients);
    QVERIFY(during);
    QCOMPARE(during->number(0, 0), 0);
    // ok() stays true because both selects succeeded; only a fresh read after finish sees the
    // inserted client, giving 1.
    QVERIFY(reads.ok());
    QVERIFY(reads.finish());
    QCOMPARE(Db::valueFetch(consult(), clients, {}), 1);
    // A select that matches nothing is an empty answer, not a failure.
    Db::ReadTransaction none(consult());
    const std::optional<RecordArray> nobody =
        none.select({QStringLiteral("SELECT Id FROM Client WHERE Name = ?"), {"NADIE"}});
    QVERIFY(nobody);
    QVERIFY(nobody->isEmpty());
    QVERIFY(none.finish());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestTransactions::readTransactionReportsItsFirstFailure() {
    TestProgram program;
    Db::ReadTransaction reads(consult());
    // A select on a missing table returns no value and marks the transaction as failed.
    QVERIFY(!reads.select({QStringLiteral("SELECT x FROM Nowhere"), {}}));
    QVERIFY(!reads.ok());
    // Later selects are skipped.
    QVERIFY(!reads.select({QStringLiteral("SELECT count(*) FROM Client"), {}}));
    // The failure is only recorded at this point; its box appears when finish is called.
    QVERIFY(program.messages().boxes().isEmpty());
    QVERIFY(!reads.finish());
    const Messages::Box box = program.messages().take();
    const bool server = TestProgram::onServer();
    // The expected code is the PostgreSQL SQLSTATE for an undefined table on the server and
    // SQLite's generic error code 1 on a file, after a '\r' separator.
    QVERIFY2(box.text.startsWith(QStringLiteral("Ha ocurrido un error inesperado!\rError %1: ")
                                     .arg(server ? QStringLiteral("42P01") : QStringLiteral("1"))),
             qPrintable(box.text));
    QVERIFY(box.text.contains(server ? QStringLiteral("relation \"nowhere\" does not exist")
                                     : QStringLiteral("no such table: Nowhere")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A read made on the same thread while a transaction is open does not join it: it sees what
// is committed, and the transaction's rollback takes back only its own work.
void TestTransactions::transactionKeepsItsConnectionToItself() {
    TestProgram program;
    const Db::Statement clients{QStringLiteral("SELECT count(*) FROM Client"), {}};
    {
        // The insert stays uncommitted while the transaction is open.
        Db::WriteTransaction transaction(data());
        QVERIFY(transaction.exec(
            {QStringLiteral("INSERT INTO Client (Name, IdDocument) VALUES ('ANA', 0)"), {}}));
        // A fetch on the same connection string and thread sees 0, so it ran on a different
        // connection than the transaction.
        QCOMPARE(Db::valueFetch(data(), clients, {}), 0);
        // Inside the transaction its own uncommitted row is visible, giving 1.
        const std::optional<RecordArray> inside = transaction.select(clients);
        QVERIFY(inside);
        QCOMPARE(inside->number(0, 0), 1);
    }
    // Leaving the scope without commit rolled back the insert.
    QCOMPARE(Db::valueFetch(data(), clients, {}), 0);
    // The next write goes through, so the connection was not left inside an open transaction; only
    // LUIS remains.
    QCOMPARE(Db::writeStatement(data(), {QStringLiteral("INSERT INTO Client (Name, IdDocument) "
                                                        "VALUES ('LUIS', 0)"),
                                         {}}),
             Db::kOk);
    QCOMPARE(program.value("SELECT Name FROM Client").toString(), QStringLiteral("LUIS"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The kept connection follows the file at the database's place: a copy put there (a restore)
// is read at once, and a removed file is never created again.
void TestTransactions::replacedFileIsOpenedAnew() {
    SKIP_ON_SERVER("a file replaced in the program folder");
    TestProgram program;
    const Db::Statement head{QStringLiteral("SELECT Head FROM Config WHERE Id = 1"), {}};
    // Writing and reading first ensures the kept connections are already open on the old file
    // before it is replaced.
    QCOMPARE(Db::writeStatement(data(), {QStringLiteral("UPDATE Config SET Head = 'ANTES'"), {}}),
             Db::kOk);
    QCOMPARE(Db::rowFetch(consult(), head, {})->text(0, 0), QStringLiteral("ANTES"));
    const QString copy = program.folder() + QStringLiteral("/restaurada.mdb");
    // SQLite's VACUUM INTO writes a complete copy of the database to a new file.
    QVERIFY(program.exec("VACUUM INTO ?", {copy}));
    {
        const QString name = QStringLiteral("restore");
        {
            // A separate connection changes the copy to COPIA, so the value read later can only
            // come from the restored file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(copy);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE Config SET Head = 'COPIA'")));
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The old -wal and -shm files are removed too, so the old log cannot be applied to the
    // restored file.
    for (const char* ending : {"", "-wal", "-shm"})
        QFile::remove(program.databasePath() + QLatin1String(ending));
    QVERIFY(QFile::rename(copy, program.databasePath()));
    QCOMPARE(Db::rowFetch(consult(), head, {})->text(0, 0), QStringLiteral("COPIA"));
    QCOMPARE(Db::writeStatement(data(), {QStringLiteral("UPDATE Config SET Head = 'DESPUES'"), {}}),
             Db::kOk);
    QCOMPARE(program.value("SELECT Head FROM Config").toString(), QStringLiteral("DESPUES"));

    // SQLite would normally create a missing file when it opens it, but here the write fails with
    // a box and the file stays absent.
    QVERIFY(QFile::remove(program.databasePath()));
    QCOMPARE(Db::writeStatement(data(), {QStringLiteral("UPDATE Config SET Head = 'X'"), {}}),
             QString());
    QVERIFY(program.messages().take().text.startsWith(
        QStringLiteral("El archivo de la base de datos no existe!")));
    QVERIFY(!QFile::exists(program.databasePath()));
    program.messages().clear();
}

// Two counters on one database saving without pause: every save goes through with its own
// number, the numbers leave no gap, and each thread's connections close when the thread ends.
void TestTransactions::twoThreadsSavingTakeTurns() {
    TestProgram program;
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA', 0, '10')"));
    // Counted before the threads start, so that every connection they open can be seen to close
    // again.
    const int connectionsBefore = QSqlDatabase::connectionNames().size();
    CountingPresenter boxes;
    // The counting presenter collects boxes from both threads under its mutex; the program's
    // presenter is put back once both threads have stopped.
    Messages::setPresenter(&boxes);
    SavingCounter first, second;
    first.start();
    second.start();
    QTest::qWait(1500);
    first.stop.storeRelaxed(1);
    second.stop.storeRelaxed(1);
    QVERIFY(first.wait());
    QVERIFY(second.wait());
    Messages::setPresenter(&program.messages());

    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('\n'))));
    QCOMPARE(first.failed + second.failed, 0);
    QVERIFY(first.saved > 0 && second.saved > 0);
    const int saved = first.saved + second.saved;
    // Distinct numbers with a minimum of 1 and a maximum equal to the count leave no gap: 40 saves
    // must yield exactly the numbers 1 to 40.
    QCOMPARE(program.value("SELECT count(DISTINCT Id_Operator) FROM Project").toInt(), saved);
    QCOMPARE(program.value("SELECT min(Id_Operator) FROM Project").toInt(), 1);
    QCOMPARE(program.value("SELECT max(Id_Operator) FROM Project").toInt(), saved);
    // Each save wrote exactly one detail line.
    QCOMPARE(program.value("SELECT count(*) FROM Project_Detail").toInt(), saved);
    // A thread's own connections close as the thread ends, just after wait() returns.
    QTRY_COMPARE(QSqlDatabase::connectionNames().size(), connectionsBefore);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
