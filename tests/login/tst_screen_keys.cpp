/*
 * Checks what each screen offers the keyboard when it is opened through the main window's menu:
 * which field has focus first, that Enter presses the focused button, and that leaving or closing
 * asks before typed text is lost. Each test builds its own Workshop, which fills a TestProgram
 * with a user and sample rows, logs in through frmLogin and activates the main window. Screens are
 * opened by triggering the QAction named after the command, then found again by form name, and
 * their controls are looked up by object name. Message boxes are answered ahead with answer()
 * before the click that raises them and read back with take().
 */
#include "MenuCarpenter.h"
#include "ScreenTestSupport.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace ScreenTest;

namespace {

// A workshop where no screen opens on an empty list: a manager, a client, a provider and an
// open invoice. The main window is active, so focus and keys reach the screens.
struct Workshop {
    // Rows go in before the login, so every screen the tests open finds something in its lists;
    // unlike the commands test, the exec results are not checked here.
    Workshop() {
        program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
        program.exec("INSERT INTO Client (Name, IdDocument, Documents) VALUES ('ANA', 0, 1)");
        program.exec("INSERT INTO Provider (Name, IdDocument, Documents) VALUES ('MADERAS', 0, 2)");
        program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                     "Id_Client, Description, CreateDate, VR_Total) "
                     "VALUES ('Factura', 'inicial', 1, 1, 'MESA', date('now'), 1000)");
        // The login window is a member so that it lives as long as the Workshop that uses the main
        // window logIn returned.
        login = std::make_unique<frmLogin>();
        main = logIn(*login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
        // On a failed login main stays null, ready() then returns false, and each test stops at
        // its QVERIFY(shop.ready()).
        if (!main)
            return;
        // Shown, sized and activated so that ready() can see an active window and key clicks reach
        // the focused screen.
        main->showNormal();
        main->resize(1366, 768);
        main->activateWindow();
    }
    // The null check comes first, so no wait is made on a missing window.
    bool ready() const { return main && QTest::qWaitForWindowActive(main); }

    // Runs the menu command as its menu item does; the screen it opened.
    QWidget* open(const QString& action, const QString& form) const {
        // Triggering the action runs the same slot as a menu click; openScreen then looks up the
        // screen under its form name.
        main->findChild<QAction*>(action)->trigger();
        return main->openScreen(form);
    }

    TestProgram program;
    std::unique_ptr<frmLogin> login;
    MenuCarpenter* main = nullptr;
};

// The widget the keyboard types into now, or the control it belongs to (a list's text box
// belongs to the list).
bool hasKeyboard(const QWidget* control) {
    // An editable list gives its inner text box the focus, so isAncestorOf counts that as the list
    // having the keyboard; with no focus widget at all the answer is false.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// Whether typing replaces what a text box or list shows ("Seleccione...", a stored value)
// instead of adding to it. Grids and dates have no such text.
bool typingReplaces(QWidget* field) {
    // Typing replaces the text only when all of it is selected: a list showing "Seleccione..."
    // with everything selected gives true, while a cursor at the end with nothing selected
    // compares "" with "Seleccione..." and gives false.
    if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit())
        return list->lineEdit()->selectedText() == list->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->selectedText() == edit->text();
    // Lists that cannot be edited fall through to here, because lineEdit() is null for them.
    return true;
}

// Used only in failure messages, so a failure shows which control took the focus instead.
QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

} // namespace

// What every screen offers the keyboard: the first field ready when the screen opens, Enter on
// the focused button, and a question before "SALIR" throws away what was typed.
class TestScreenKeys : public QObject {
    Q_OBJECT
private slots:
    void firstFieldHasTheFocus_data();
    void firstFieldHasTheFocus();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void exitAsksBeforeLosingTypedText_data();
    void exitAsksBeforeLosingTypedText();
    void closingTheMainWindowAsksForEachTypedScreen();
};

// Each row gives the QAction name, the form name openScreen looks up, and the control that must
// own the keyboard. The same form can expect a different field per command: Client_Crud starts on
// TxtName when creating and on CbnSearch when changing or deleting.
void TestScreenKeys::firstFieldHasTheFocus_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::newRow("new client") << "ClientCreate"
                                << "Client_Crud"
                                << "TxtName";
    QTest::newRow("change client") << "ClientChange"
                                   << "Client_Crud"
                                   << "CbnSearch";
    QTest::newRow("delete client") << "ClientDelete"
                                   << "Client_Crud"
                                   << "CbnSearch";
    QTest::newRow("new provider") << "CreateProvider"
                                  << "Provider_Crud"
                                  << "TxtName";
    QTest::newRow("change provider") << "UpdateProvider"
                                     << "Provider_Crud"
                                     << "CbnSearch";
    QTest::newRow("new entry") << "InputsCreate"
                               << "List_Price"
                               << "CbnProvider";
    QTest::newRow("change entry") << "InputsUpdate"
                                  << "List_PriceEdit"
                                  << "CbnProvider";
    QTest::newRow("quotation") << "quotation"
                               << "InvoiceAndQuotation"
                               << "CbnSearch";
    QTest::newRow("invoice") << "invoice"
                             << "InvoiceAndQuotation"
                             << "CbnSearch";
    QTest::newRow("minimum sale") << "SaleEasy"
                                  << "Sale_Easy"
                                  << "CbnSearch";
    QTest::newRow("reconciliation") << "EndProyect"
                                    << "PaymentsCredits"
                                    << "GridList_Project";
    QTest::newRow("new user") << "CreateUsers"
                              << "Admin_Users"
                              << "TxtName";
    QTest::newRow("change user") << "UpdateUsers"
                                 << "Admin_Users"
                                 << "CbnSearch";
    QTest::newRow("client history") << "ViewClients"
                                    << "ViewClient"
                                    << "GridList";
    QTest::newRow("profitability") << "Profitability"
                                   << "ViewProfitability"
                                   << "DtFrom";
    QTest::newRow("billing values") << "TurnoverSecuritiesAdministrators"
                                    << "Admin_ValuesFact"
                                    << "TxtValIVA";
}

// Opens the screen, checks the first field and its selection, moves the keyboard to another screen
// and back, then checks the field again.
void TestScreenKeys::firstFieldHasTheFocus() {
    QFETCH(QString, action);
    QFETCH(QString, form);
    QFETCH(QString, field);
    Workshop shop;
    QVERIFY(shop.ready());
    QWidget* screen = shop.open(action, form);
    QVERIFY(screen);
    QWidget* first = screen->findChild<QWidget*>(field);
    QVERIFY(first);
    QVERIFY2(hasKeyboard(first), qPrintable(focusName()));
    QVERIFY(typingReplaces(first));

    // Opened again by another command, the screen takes the keyboard back from the one before.
    if (form == QLatin1String("ViewClient"))
        shop.open(QStringLiteral("EndProyect"), QStringLiteral("PaymentsCredits"));
    else
        shop.open(QStringLiteral("ViewClients"), QStringLiteral("ViewClient"));
    // The field must lose the keyboard first; otherwise the reopen check below would pass without
    // the screen taking anything back. ViewClient serves as the other screen, or PaymentsCredits
    // when ViewClient is the one under test.
    QVERIFY(!hasKeyboard(first));
    // Running the same command again must return the keyboard to the first field with its text
    // selected again.
    shop.open(action, form);
    QVERIFY2(hasKeyboard(first), qPrintable(focusName()));
    QVERIFY(typingReplaces(first));
    shop.program.messages().clear(); // a history or report with nothing to show says so
}

// The key column lets one button be checked with both Return and keypad Enter; it is stored as int
// and cast back to Qt::Key in the test.
void TestScreenKeys::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    const int enter = Qt::Key_Return;
    QTest::newRow("billing values ACTUALIZAR") << "TurnoverSecuritiesAdministrators"
                                               << "Admin_ValuesFact"
                                               << "BtnCreate" << enter;
    QTest::newRow("billing values, keypad Enter") << "TurnoverSecuritiesAdministrators"
                                                  << "Admin_ValuesFact"
                                                  << "BtnCreate" << int(Qt::Key_Enter);
    QTest::newRow("new client") << "ClientCreate"
                                << "Client_Crud"
                                << "BtnCreate" << enter;
    QTest::newRow("client search") << "ClientChange"
                                   << "Client_Crud"
                                   << "BtnSearch" << enter;
    QTest::newRow("new provider") << "CreateProvider"
                                  << "Provider_Crud"
                                  << "BtnCreate" << enter;
    QTest::newRow("new entry") << "InputsCreate"
                               << "List_Price"
                               << "BtnCreate" << enter;
    QTest::newRow("entry search") << "InputsUpdate"
                                  << "List_PriceEdit"
                                  << "BtnSearch" << enter;
    QTest::newRow("new user") << "CreateUsers"
                              << "Admin_Users"
                              << "BtnCreate" << enter;
    QTest::newRow("quotation search") << "quotation"
                                      << "InvoiceAndQuotation"
                                      << "BtnSearch" << enter;
    QTest::newRow("quotation by name") << "quotation"
                                       << "InvoiceAndQuotation"
                                       << "OpName" << enter;
    QTest::newRow("invoice CREAR CLIENTE") << "invoice"
                                           << "InvoiceAndQuotation"
                                           << "BtnCreateClient" << enter;
    QTest::newRow("minimum sale search") << "SaleEasy"
                                         << "Sale_Easy"
                                         << "BtnSearch" << enter;
    QTest::newRow("reconciliation SALIR") << "EndProyect"
                                          << "PaymentsCredits"
                                          << "BtnExit" << enter;
    QTest::newRow("client history SALIR") << "ViewClients"
                                          << "ViewClient"
                                          << "BtnExit" << enter;
    QTest::newRow("profitability CONSULTAR") << "Profitability"
                                             << "ViewProfitability"
                                             << "BtnSearch" << enter;
}

// The button is focused as if reached by Tab, and the clicked count must be exactly one, so a
// missed key and a double press both fail.
void TestScreenKeys::enterPressesTheFocusedButton() {
    QFETCH(QString, action);
    QFETCH(QString, form);
    QFETCH(QString, button);
    QFETCH(int, key);
    Workshop shop;
    QVERIFY(shop.ready());
    QWidget* screen = shop.open(action, form);
    QVERIFY(screen);
    auto* target = screen->findChild<QPushButton*>(button);
    QVERIFY(target);
    QVERIFY(target->isVisible());
    // TabFocusReason makes the focus change look like keyboard navigation to the screen.
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    QSignalSpy pressed(target, &QAbstractButton::clicked);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(pressed.count(), 1);
    // Whatever the button said is not this test's matter.
    shop.program.messages().clear();
}

// Each row names a text box and something to type into it; the test only needs the text to differ
// from what the box started with.
void TestScreenKeys::exitAsksBeforeLosingTypedText_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("new client") << "ClientCreate"
                                << "Client_Crud"
                                << "TxtName"
                                << "ANA";
    QTest::newRow("new provider") << "CreateProvider"
                                  << "Provider_Crud"
                                  << "TxtPhone"
                                  << "604";
    QTest::newRow("new entry") << "InputsCreate"
                               << "List_Price"
                               << "TxtDescription"
                               << "TABLA";
    QTest::newRow("new user") << "CreateUsers"
                              << "Admin_Users"
                              << "TxtNick"
                              << "ana";
    QTest::newRow("billing values") << "TurnoverSecuritiesAdministrators"
                                    << "Admin_ValuesFact"
                                    << "TxtValIVA"
                                    << "5";
}

// With nothing typed "SALIR" closes at once. With a text typed it asks; "No" keeps the screen
// and the text, "Sí" closes it.
void TestScreenKeys::exitAsksBeforeLosingTypedText() {
    QFETCH(QString, action);
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    Workshop shop;
    QVERIFY(shop.ready());
    QWidget* screen = shop.open(action, form);
    QVERIFY(screen);
    // With nothing typed, SALIR must close the screen without any box.
    click(screen, "BtnExit");
    // Polled, because the screen may close only after the event loop runs.
    QTRY_VERIFY(!shop.main->openScreen(form));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);

    screen = shop.open(action, form);
    // box looks the text box up by object name, so the field name is passed as a C string.
    QLineEdit* edit = box(screen, field.toLatin1().constData());
    QVERIFY(edit);
    const QString before = edit->text();
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, typed);
    // If typing left the text unchanged, no question would be due and the rest of the test would
    // prove nothing.
    QVERIFY(edit->text() != before);
    const QString kept = edit->text();

    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    shop.program.messages().answer(Messages::Answer::No);
    click(screen, "BtnExit");
    const Messages::Box question = shop.program.messages().take();
    QCOMPARE(question.text, QStringLiteral("¿Desea salir sin guardar?"));
    QCOMPARE(question.buttons, Messages::Buttons::YesNo);
    QCOMPARE(question.icon, Messages::Icon::Question);
    QCOMPARE(question.title, QString());
    QVERIFY(!question.platformTitle);
    QCOMPARE(question.defaultAnswer, Messages::Answer::No); // a second Enter keeps the work
    // Lets any deferred close run before checking that "No" kept the screen open and its text
    // intact.
    QCoreApplication::processEvents();
    QCOMPARE(shop.main->openScreen(form), screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(edit->text(), kept);

    // The second round answers "Sí" through exitAnswering, which returns the question's text; it
    // must match kLeaveUnsaved and the screen must then close.
    QCOMPARE(exitAnswering(shop.program.messages(), screen, Messages::Answer::Yes), kLeaveUnsaved);
    QTRY_VERIFY(!shop.main->openScreen(form));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

// Closing the program closes every screen; one with a text typed asks, and "No" keeps the
// program and that screen open.
void TestScreenKeys::closingTheMainWindowAsksForEachTypedScreen() {
    // Two screens are open, but only Client_Crud has typed text, so each close attempt must raise
    // exactly one question.
    Workshop shop;
    QVERIFY(shop.ready());
    QWidget* client = shop.open(QStringLiteral("ClientCreate"), QStringLiteral("Client_Crud"));
    QVERIFY(client);
    // Typing "ANA" into TxtName is what makes Client_Crud ask; ViewClient is opened afterwards
    // with nothing typed.
    QTest::keyClicks(box(client, "TxtName"), QStringLiteral("ANA"));
    QVERIFY(shop.open(QStringLiteral("ViewClients"), QStringLiteral("ViewClient")));

    shop.program.messages().answer(Messages::Answer::No);
    // close() returns false when the close is refused, and the main window with the typed screen
    // stays as it was.
    QVERIFY(!shop.main->close());
    QCOMPARE(shop.program.messages().take().text, kLeaveUnsaved);
    QVERIFY(shop.main->isVisible());
    QCOMPARE(shop.main->openScreen(QStringLiteral("Client_Crud")), client);
    QCOMPARE(box(client, "TxtName")->text(), QStringLiteral("ANA"));

    // Answering "Sí" lets the close go through, and all MDI subwindows must be gone, ViewClient
    // included, after that single question.
    shop.program.messages().answer(Messages::Answer::Yes);
    QVERIFY(shop.main->close());
    QCOMPARE(shop.program.messages().take().text, kLeaveUnsaved);
    QVERIFY(shop.main->mdiArea()->subWindowList().isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

// QTEST_MAIN supplies main() with a QApplication, which the focus and window checks need.
QTEST_MAIN(TestScreenKeys)
#include "tst_screen_keys.moc"
