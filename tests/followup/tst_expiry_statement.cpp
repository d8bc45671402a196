/*
 * Checks the expiry run of C_ValidateQuote. The run marks quotations stored sixteen or more days
 * ago as Expiro and leaves newer ones, and ones whose date cannot be read, as valida. Each test
 * builds its own TestProgram database, adds quotations with addQuotation, runs UpdateStateQuote
 * and reads states back with stateOf. On SQLite it also checks two more things: that the statement
 * from expiryStatement searches the Project_Open_Quotations index without a scan, and that
 * upgrading an older file makes the dropped indexes again. Each test ends with
 * VERIFY_NO_UNEXPECTED_BOXES.
 */
#include "C_Connections.h"
#include "C_ValidateQuote.h"
#include "Dates.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QtTest>

namespace {

const QString kQuote = QStringLiteral("Cotización");

// Adds one quotation with the given date and state and returns the largest Id in Project as its
// Id. A failed insert only warns, so the comparisons that follow are what report it.
qint64 addQuotation(TestProgram& program, const QVariant& createDate,
                    const QString& state = QStringLiteral("valida")) {
    // Each quotation takes the next number of its kind: numbers are unique within a kind.
    const bool added = program.exec(
        "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
        "Description, CreateDate) VALUES (?, ?, (SELECT coalesce(max(Id_Operator), 0) + 1 "
        "FROM Project WHERE CampoType_Operator = ?), 1, 'MUEBLE', ?)",
        {kQuote, state, kQuote, createDate});
    if (!added)
        qWarning("quotation not added");
    return program.value("SELECT max(Id) FROM Project").toLongLong();
}

QString stateOf(TestProgram& program, qint64 id) {
    return program.value("SELECT State_Project FROM Project WHERE Id = ?", {id}).toString();
}

// Counts back from today and writes the date in its stored form, so daysAgo(16) is sixteen days
// before the run's today.
QString daysAgo(int days) {
    return Dates::toStored(QDate::currentDate().addDays(-days));
}

} // namespace

// The expiry as one statement over the index of quotations not yet marked.
class TestExpiryStatement : public QObject {
    Q_OBJECT

private slots:
    void fifteenthAndSixteenthDay();
    void malformedDateIsNeverMarked_data();
    void malformedDateIsNeverMarked();
    void statementUsesTheOpenQuotationIndex();
    void olderFileGetsTheIndexesOnUpgrade();
};

void TestExpiryStatement::fifteenthAndSixteenthDay() {
    TestProgram program;
    // Many quotations on both sides of the edge, in no particular order of date.
    QVector<qint64> valid, expired;
    // Valid ages i % 16 give 0 to 15 and then 0 to 13, all on the kept side. Expired ages 16 + 7i
    // run from 16 up to 16 + 29 × 7 = 219.
    for (int i = 0; i < 30; ++i) {
        valid << addQuotation(program, daysAgo(i % 16));
        expired << addQuotation(program, daysAgo(16 + i * 7));
    }
    C_ValidateQuote().UpdateStateQuote();
    for (qint64 id : valid)
        QCOMPARE(stateOf(program, id), QStringLiteral("valida"));
    for (qint64 id : expired)
        QCOMPARE(stateOf(program, id), QStringLiteral("Expiro"));
    // A second run has nothing left to do and changes nothing.
    C_ValidateQuote().UpdateStateQuote();
    // Thirty expired quotations were added and none of the valid ones may join them, so the count
    // stays at exactly 30 after the rerun.
    QCOMPARE(program.value("SELECT count(*) FROM Project WHERE State_Project = 'Expiro'").toInt(),
             30);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Each row is a value that is not a well-formed stored date: empty, null, wrong order or
// separators, impossible days, extra time, or not text at all.
void TestExpiryStatement::malformedDateIsNeverMarked_data() {
    QTest::addColumn<QVariant>("createDate");
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("no date at all") << QVariant();
    QTest::newRow("local short date") << QVariant(QStringLiteral("5/03/20"));
    QTest::newRow("no such day") << QVariant(QStringLiteral("2023-02-29"));
    QTest::newRow("month thirteen") << QVariant(QStringLiteral("2023-13-01"));
    QTest::newRow("without separators") << QVariant(QStringLiteral("20230115"));
    QTest::newRow("one-digit month and day") << QVariant(QStringLiteral("2023-1-5"));
    QTest::newRow("slashes") << QVariant(QStringLiteral("2023/01/15"));
    QTest::newRow("with a time") << QVariant(QStringLiteral("2023-01-15 10:00"));
    QTest::newRow("year zero") << QVariant(QStringLiteral("0000-01-15"));
    QTest::newRow("a number") << QVariant(20230115);
    QTest::newRow("text") << QVariant(QStringLiteral("ayer"));
}

void TestExpiryStatement::malformedDateIsNeverMarked() {
    QFETCH(QVariant, createDate);
    TestProgram program;
    // The odd quotation sits between two that must expire, so a skipped date must not stop the run
    // before or after it.
    const qint64 before = addQuotation(program, daysAgo(40));
    const qint64 odd = addQuotation(program, createDate);
    const qint64 after = addQuotation(program, daysAgo(16));
    C_ValidateQuote().UpdateStateQuote();
    QCOMPARE(stateOf(program, odd), QStringLiteral("valida"));
    QCOMPARE(stateOf(program, before), QStringLiteral("Expiro"));
    QCOMPARE(stateOf(program, after), QStringLiteral("Expiro"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestExpiryStatement::statementUsesTheOpenQuotationIndex() {
    SKIP_ON_SERVER("SQLite's query plan; the server's planner chooses by its statistics");
    TestProgram program;
    // The statement is built for today with the access connection string, and its bound values are
    // passed along with its sql to the plan query.
    const Db::Statement statement = C_ValidateQuote::expiryStatement(
        C_Connections().StringConnect_Access(), QDate::currentDate());
    QVariantList values = statement.values;
    const QVector<QVariantList> plan =
        program.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, values);
    QString steps;
    // The last column of each plan row holds the step text; the steps are joined one per line so a
    // failure prints the whole plan.
    for (const QVariantList& row : plan)
        steps += row.last().toString() + QLatin1Char('\n');
    // Only the quotations not yet marked, and among them a range of dates: never a scan.
    QVERIFY2(steps.contains(QStringLiteral("SEARCH Project USING INDEX Project_Open_Quotations")),
             qPrintable(steps));
    QVERIFY2(!steps.contains(QStringLiteral("SCAN")), qPrintable(steps));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestExpiryStatement::olderFileGetsTheIndexesOnUpgrade() {
    SKIP_ON_SERVER("a file of an older version upgraded; a server database is made at version 7");
    TestProgram program;
    // The five indexes are dropped and user_version is set to 1 so the file looks older than them;
    // the upgrade must then make each again exactly once.
    const QStringList added{"Project_Kind_Number", "Provider_Documents", "Users_Name",
                            "Users_Documents", "Project_Open_Quotations"};
    for (const QString& index : added)
        QVERIFY(program.exec(QStringLiteral("DROP INDEX %1").arg(index)));
    QVERIFY(program.exec(QStringLiteral("PRAGMA user_version = 1")));
    const qint64 old = addQuotation(program, daysAgo(20));

    QVERIFY(Schema::upgrade());
    for (const QString& index : added)
        QCOMPARE(program
                     .value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                            "name = ?",
                            {index})
                     .toInt(),
                 1);
    QCOMPARE(program.value(QStringLiteral("PRAGMA user_version")).toInt(),
             Schema::currentVersion());
    // The partial index holds the quotations that were stored before it existed.
    C_ValidateQuote().UpdateStateQuote();
    QCOMPARE(stateOf(program, old), QStringLiteral("Expiro"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestExpiryStatement)
#include "tst_expiry_statement.moc"
