#include "C_CRUD_client.h"
#include "C_Project.h"
#include "C_ValidateQuote.h"
#include "Database.h"
#include "Dates.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

// A second counter on the same file: while it holds a write transaction, a transaction that
// reads before it writes waits for it and then goes through, instead of failing at its write.
namespace {

// The other counter: takes the write lock, writes, holds it a moment, commits.
class OtherCounter : public QThread {
public:
    explicit OtherCounter(QString path)
        : m_path(std::move(path)) {}
    QSemaphore holding;
    bool committed = false;

protected:
    void run() override {
        const QString name = QStringLiteral("other-counter");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (db.open()) {
                QSqlQuery query(db);
                query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                query.exec(
                    QStringLiteral("UPDATE Config SET Head = 'otro mostrador' WHERE Id = 1"));
                holding.release();
                QThread::msleep(500);
                committed = query.exec(QStringLiteral("COMMIT"));
            } else {
                holding.release();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_path;
};

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT
private slots:
    void readThenWriteWaitsForTheOtherCounter_data();
    void readThenWriteWaitsForTheOtherCounter();
};

void TestTransactions::readThenWriteWaitsForTheOtherCounter_data() {
    QTest::addColumn<QString>("work");
    QTest::newRow("delete check") << "delete";
    QTest::newRow("reconciliation") << "reconcile";
    QTest::newRow("quotation expiry") << "expiry";
    QTest::newRow("schema upgrade") << "upgrade";
}

void TestTransactions::readThenWriteWaitsForTheOtherCounter() {
    QFETCH(QString, work);
    TestProgram program;
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA', 0, '10')"));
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
    QVERIFY(program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                         "Id_Client, CreateDate) VALUES ('Cotización', 'valida', 1, 1, ?)",
                         {Dates::toStored(QDate::currentDate().addDays(-30))}));
    if (work == QLatin1String("upgrade")) {
        QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
        QVERIFY(program.exec("DROP TABLE Project_Counter"));
        QVERIFY(program.exec("PRAGMA user_version = 1"));
    }

    OtherCounter other(program.databasePath());
    other.start();
    other.holding.acquire();
    if (work == QLatin1String("delete")) {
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
        QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());
    }
    QVERIFY(other.wait());
    QVERIFY(other.committed);
    QCOMPARE(program.value("SELECT Head FROM Config").toString(), QStringLiteral("otro mostrador"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
