/*
 * Tests that the session holds on to the user who logged in. Each test builds a fresh TestProgram
 * with two users, logs one in through frmLogin, and drives screens opened from the main window.
 * The helpers find each control by its object name, so they keep working whatever the layout. The
 * first test renames the logged-in user and then checks three things. The status label and the
 * session follow the new nick. The id does not change. Client, provider and price-list saves each
 * store that id. The second test renames the other user and checks that the session is left as it
 * was.
 */
#include "MenuCarpenter.h"
#include "Session.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The session keeps the user who logged in: the status bar shows it, a rename of that user
// follows into it, and every save stores its id, whatever the nick has become.
namespace {

// Looks up a child widget by object name. On a null form or a name with no match it logs a warning
// that names the control and returns null.
template <typename T> T* control(QWidget* form, const char* name) {
    T* found = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qWarning("no control %s", name);
    return found;
}

void typeInto(QWidget* form, const char* name, const QString& text) {
    control<QLineEdit>(form, name)->setText(text);
}

// As with the mouse: into the list, the entry chosen, and out again to `next`.
void pick(QWidget* form, const char* list, const QString& text, QWidget* next) {
    QComboBox* combo = control<QComboBox>(form, list);
    combo->setFocus();
    combo->setCurrentIndex(combo->findText(text));
    next->setFocus();
}

// QTest::mouseClick sends a real left click, so the button's clicked signal fires as it would for
// a user.
void press(QWidget* form, const char* name) {
    QTest::mouseClick(control<QPushButton>(form, name), Qt::LeftButton);
}

// Reads the form's general help label, where these screens write the result of a create or a
// change.
QString status(QWidget* form) {
    return control<QLabel>(form, "LblhelpGeneral")->text();
}

// Runs a menu command by name, then asks the main window for the screen by its class name. When
// openCommand returns false, openScreen is never called and the result is null.
QWidget* open(MenuCarpenter* main, const char* command, const char* form) {
    if (!main->openCommand(QString::fromLatin1(command)))
        return nullptr;
    return main->openScreen(QString::fromLatin1(form));
}

// The client and provider screens use the same field names, so one helper fills both. It takes the
// first document type and a fixed phone number.
void createParty(QWidget* form, const QString& name, const QString& document) {
    typeInto(form, "TxtName", name);
    control<QComboBox>(form, "CbnTypeDocument")->setCurrentIndex(0);
    typeInto(form, "TxtDocument", document);
    typeInto(form, "TxtPhone", QStringLiteral("3001234567"));
    press(form, "BtnCreate");
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void savesKeepTheLoggedInUserAfterARename();
    void renamingAnotherUserLeavesTheSession();
};

void TestSession::savesKeepTheLoggedInUserAfterARename() {
    TestProgram program;
    const qint64 ana = program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3,
                                       QStringLiteral("ANA RUIZ"), QStringLiteral("1000"));
    program.addUser(QStringLiteral("LUIS"), QStringLiteral("clave"), 3, QStringLiteral("LUIS"),
                    QStringLiteral("2000"));
    frmLogin login;
    // The nick is typed in lower case against the stored "ANA". The label below shows it as
    // stored.
    MenuCarpenter* main = logIn(login, QStringLiteral("ana"), QStringLiteral("clave"));
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowActive(main));
    auto* shown = main->findChild<QLabel*>(QStringLiteral("Lbl_Value_User"));
    QCOMPARE(shown->text(), QStringLiteral("ANA"));
    QCOMPARE(Session::instance().user().id, ana);

    // She renames herself on the users screen.
    QWidget* users = open(main, "UpdateUsers", "Admin_Users");
    QVERIFY(users);
    // The search list holds both users' full names, so the choice is made by full name.
    pick(users, "CbnSearch", QStringLiteral("ANA RUIZ"), control<QWidget>(users, "BtnSearch"));
    press(users, "BtnSearch");
    typeInto(users, "TxtNick", QStringLiteral("anita"));
    press(users, "BtnCreate");
    QCOMPARE(status(users), QStringLiteral("Usuario modificado con exito!"));
    // The main window's label changes without a new login. The rename reaches the session as well
    // as the Users row.
    QCOMPARE(shown->text(), QStringLiteral("ANITA"));
    QCOMPARE(Session::instance().user().nick, QStringLiteral("ANITA"));
    // The nick has changed but the id stays the same. The saves below are checked against this id.
    QCOMPARE(Session::instance().user().id, ana);

    QWidget* clients = open(main, "ClientCreate", "Client_Crud");
    QVERIFY(clients);
    createParty(clients, QStringLiteral("LUCÍA PAZ"), QStringLiteral("900"));
    QCOMPARE(status(clients), QStringLiteral("Cliente creado con exito!"));
    // One client was created, so the single row's user id is the one the session gave it.
    QCOMPARE(program.value("SELECT Id_user FROM Client").toLongLong(), ana);

    QWidget* providers = open(main, "CreateProvider", "Provider_Crud");
    QVERIFY(providers);
    createParty(providers, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("800"));
    // A count of one makes sure that the Id_User read next belongs to the provider just made.
    QCOMPARE(program.value("SELECT count(*) FROM Provider").toInt(), 1);
    QCOMPARE(program.value("SELECT Id_User FROM Provider").toLongLong(), ana);

    QWidget* prices = open(main, "InputsCreate", "List_Price");
    QVERIFY(prices);
    // The three lists are picked in form order. Each pick leaves the focus on the next control.
    pick(prices, "CbnProvider", QStringLiteral("MADERAS DEL SUR"),
         control<QWidget>(prices, "CbnImputs"));
    pick(prices, "CbnImputs", QStringLiteral("TRIPLEX"), control<QWidget>(prices, "CbnMeasure"));
    pick(prices, "CbnMeasure", QStringLiteral("9 MM 1.22 X 2.44 M"),
         control<QWidget>(prices, "TxtDescription"));
    typeInto(prices, "TxtDescription", QStringLiteral("lámina"));
    // keyClicks sends the value key by key. Unlike setText, this lets the field see keyboard
    // events.
    QTest::keyClicks(control<QLineEdit>(prices, "TxtValues"), QStringLiteral("1500"));
    press(prices, "BtnCreate");
    QCOMPARE(status(prices), QStringLiteral("Insumo creado con exito!"));
    QCOMPARE(program.value("SELECT Id_User FROM Suppliers_List_Prices").toLongLong(), ana);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Renames LUIS, who is not the logged-in user. The session label must still read ANA and the
// session id must still be hers.
void TestSession::renamingAnotherUserLeavesTheSession() {
    TestProgram program;
    const qint64 ana = program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3,
                                       QStringLiteral("ANA RUIZ"), QStringLiteral("1000"));
    // Unlike the first test, LUIS's full name differs from his nick, so the search finds him by
    // "LUIS MORA".
    program.addUser(QStringLiteral("LUIS"), QStringLiteral("clave"), 3, QStringLiteral("LUIS MORA"),
                    QStringLiteral("2000"));
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("ANA"), QStringLiteral("clave"));
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowActive(main));
    QWidget* users = open(main, "UpdateUsers", "Admin_Users");
    QVERIFY(users);
    pick(users, "CbnSearch", QStringLiteral("LUIS MORA"), control<QWidget>(users, "BtnSearch"));
    press(users, "BtnSearch");
    typeInto(users, "TxtNick", QStringLiteral("LUCHO"));
    press(users, "BtnCreate");
    QCOMPARE(status(users), QStringLiteral("Usuario modificado con exito!"));
    QCOMPARE(main->findChild<QLabel*>(QStringLiteral("Lbl_Value_User"))->text(),
             QStringLiteral("ANA"));
    QCOMPARE(Session::instance().user().id, ana);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
