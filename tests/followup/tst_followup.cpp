/*
 * Checks which projects the quotation expiry changes and how C_ValidateQuote counts, lists and
 * updates quotations. Tests add projects of a chosen kind, state and age with addProject, run
 * UpdateStateQuote and compare states with stateOf. One test opens the login window to check that
 * showing it runs the expiry by itself. Each test ends with VERIFY_NO_UNEXPECTED_BOXES, after
 * taking any box it expects.
 */
#include "C_ValidateQuote.h"
#include "Database.h"
#include "Dates.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QtTest>

namespace {

const QString kQuote = QStringLiteral("Cotización");

// Inserts one project with client 1 and returns the largest Id in Project as the new project's Id.
qint64 addProject(TestProgram& program, const QString& kind, const QString& state,
                  const QString& createDate) {
    // Each project the next number of its kind: two of a kind never share one.
    program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                 "Id_Client, Description, CreateDate) VALUES (?, ?, (SELECT "
                 "coalesce(max(Id_Operator), 0) + 1 FROM Project WHERE CampoType_Operator = ?), "
                 "1, 'MUEBLE', ?)",
                 {kind, state, kind, createDate});
    return program.value("SELECT max(Id) FROM Project").toLongLong();
}

QString daysAgo(int days) {
    return Dates::toStored(QDate::currentDate().addDays(-days));
}

QString stateOf(TestProgram& program, qint64 id) {
    return program.value("SELECT State_Project FROM Project WHERE Id = ?", {id}).toString();
}

} // namespace

class TestFollowup : public QObject {
    Q_OBJECT

private slots:
    void expiryByAgeAndKind_data();
    void expiryByAgeAndKind();
    void unreadableDateIsSkippedAndTheRunGoesOn();
    void noQuotationsNoMessage();
    void quotationsAreListedAndCounted();
    void loginLoadExpiresQuotations();
};

// Ages are in days. A quotation of 15 days stays and one of 16 expires. An old quotation in a
// state other than valida expires too, and one dated in the future stays. Invoices and sales keep
// their state whatever their age.
void TestFollowup::expiryByAgeAndKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quotation of today") << kQuote << "valida" << 0 << "valida";
    QTest::newRow("quotation on its fifteenth day") << kQuote << "valida" << 15 << "valida";
    QTest::newRow("quotation on its sixteenth day") << kQuote << "valida" << 16 << "Expiro";
    QTest::newRow("quotation of last year") << kQuote << "valida" << 400 << "Expiro";
    QTest::newRow("old quotation in another state") << kQuote << "otro" << 30 << "Expiro";
    QTest::newRow("expired stays expired") << kQuote << "Expiro" << 40 << "Expiro";
    QTest::newRow("dated in the future") << kQuote << "valida" << -3 << "valida";
    QTest::newRow("old invoice") << "Factura"
                                 << "inicial" << 400 << "inicial";
    QTest::newRow("old minimum sale") << "Venta"
                                      << "Cancelado" << 400 << "Cancelado";
}

void TestFollowup::expiryByAgeAndKind() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(int, age);
    QFETCH(QString, expected);
    TestProgram program;
    // A fresh quotation beside it: the run always has something to examine.
    const qint64 fresh = addProject(program, kQuote, "valida", daysAgo(1));
    const qint64 id = addProject(program, kind, state, daysAgo(age));
    C_ValidateQuote().UpdateStateQuote();
    QCOMPARE(stateOf(program, id), expected);
    QCOMPARE(stateOf(program, fresh), QStringLiteral("valida"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestFollowup::unreadableDateIsSkippedAndTheRunGoesOn() {
    TestProgram program;
    const qint64 first = addProject(program, kQuote, "valida", daysAgo(20));
    // Text in a local short form and an empty date sit between two quotations old enough to
    // expire. The run leaves both unreadable ones valida and still reaches the last.
    const qint64 localText = addProject(program, kQuote, "valida", "5/03/20");
    const qint64 empty = addProject(program, kQuote, "valida", QString());
    const qint64 last = addProject(program, kQuote, "valida", daysAgo(17));
    C_ValidateQuote().UpdateStateQuote();
    QCOMPARE(stateOf(program, first), QStringLiteral("Expiro"));
    QCOMPARE(stateOf(program, localText), QStringLiteral("valida"));
    QCOMPARE(stateOf(program, empty), QStringLiteral("valida"));
    QCOMPARE(stateOf(program, last), QStringLiteral("Expiro"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// With only an invoice the run has no quotation to examine, and it must neither change the invoice
// nor show a box.
void TestFollowup::noQuotationsNoMessage() {
    TestProgram program;
    const qint64 invoice = addProject(program, "Factura", "inicial", daysAgo(90));
    C_ValidateQuote().UpdateStateQuote();
    QCOMPARE(stateOf(program, invoice), QStringLiteral("inicial"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestFollowup::quotationsAreListedAndCounted() {
    TestProgram program;
    const C_ValidateQuote quotes;
    // On an empty table the count is 0, the search gives no list, and it shows the box that is
    // taken just after.
    QCOMPARE(quotes.Q_SearchQuote(), 0);
    QVERIFY(!quotes.SearchQuote());
    QCOMPARE(program.messages().take().text, QStringLiteral("El insumo NO existe!!!"));

    addProject(program, kQuote, "valida", "2026-01-02");
    addProject(program, "Factura", "inicial", "2026-01-03");
    addProject(program, kQuote, "Expiro", "2025-01-04");
    // Of the three projects, the invoice (Id 2) is left out and the expired quotation (Id 3) is
    // kept. text takes the field first and the record second, so text(0, 1) is the Id of the
    // second record.
    const std::optional<RecordArray> found = quotes.SearchQuote();
    QVERIFY(found);
    QCOMPARE(found->rowCount(), quotes.Q_SearchQuote());
    QCOMPARE(found->text(0, 0), QStringLiteral("1"));
    QCOMPARE(found->text(1, 0), QStringLiteral("2026-01-02"));
    QCOMPARE(found->text(0, 1), QStringLiteral("3"));

    QCOMPARE(quotes.Update_Project(1), Db::kOk);
    // Id 50 matches no project and still gives kOk; the update of Id 1 is seen in its state
    // afterwards.
    QCOMPARE(quotes.Update_Project(50), Db::kOk);
    QCOMPARE(stateOf(program, 1), QStringLiteral("Expiro"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestFollowup::loginLoadExpiresQuotations() {
    TestProgram program;
    program.addUser(QStringLiteral("ana"), QStringLiteral("clave"), 3);
    const qint64 expired = addProject(program, kQuote, "valida", daysAgo(16));
    const qint64 valid = addProject(program, kQuote, "valida", daysAgo(15));
    // Nobody signs in: LoginSucceeded stays false, so the expiry runs from showing the window.
    // QTRY_VERIFY polls until quotationsExpired reports it done.
    frmLogin login;
    // The expiry follows the login window's first paint.
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QTRY_VERIFY(login.quotationsExpired());
    QCOMPARE(stateOf(program, expired), QStringLiteral("Expiro"));
    QCOMPARE(stateOf(program, valid), QStringLiteral("valida"));
    QVERIFY(!login.LoginSucceeded);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestFollowup)
#include "tst_followup.moc"
