/*
 * Exercises the login dialog, the main window it opens and the first-run steps, each test against
 * a fresh TestProgram that init builds and cleanup checks for boxes nobody expected. A test that
 * expects a box takes it from program->messages() before cleanup runs. The login helper fills nick
 * and password and clicks OK on a dialog held in a member, so its main window can be inspected
 * afterwards. Screen-command tests swap a screen name's factory for StandInScreen through
 * registerScreen and restore the returned factory at their end.
 */
#include "FirstUserDialog.h"
#include "MenuCarpenter.h"
#include "MenuCommands.h"
#include "ProgramFolder.h"
#include "ScreenCatalogue.h"
#include "Startup.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using Messages::Box;

// A stand-in screen with the controls the command table sets, so the main window's
// mechanism is tested apart from any real screen.
class StandInScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GType_operation MEMBER GType_operation)
    Q_PROPERTY(QString Mode MEMBER Mode)
public:
    // Children carry the object names the client and sales commands look up; Opdoc counts its
    // clicks so a test can see a command press it, and created counts constructions so a test can
    // tell a reused screen from a newly built one.
    StandInScreen() {
        setFixedSize(300, 200);
        for (const char* name : {"FrmClient", "FrmBody", "frmPagos"})
            (new QWidget(this))->setObjectName(QString::fromLatin1(name));
        (new QPushButton(this))->setObjectName(QStringLiteral("BtnCreate"));
        for (const char* name : {"Lbltitle_in", "LblTittleCapture"})
            (new QLabel(this))->setObjectName(QString::fromLatin1(name));
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("Opdoc"));
        connect(option, &QRadioButton::clicked, this, [this] { ++optionClicks; });
        (new QRadioButton(this))->setObjectName(QStringLiteral("OpNot"));
        ++created;
    }
    // The stand-in takes every setting of the commands it stands in for.
    static bool fits(const char* action) {
        // The screen built for the check is taken off created at once, so counts read by tests
        // include only screens the main window builds. The action must exist, since
        // findMenuCommand's result is dereferenced; the screen fits when missingTargets reports
        // nothing.
        StandInScreen screen;
        --created;
        return missingTargets(&screen, *findMenuCommand(QString::fromLatin1(action))).isEmpty();
    }
    // MEMBER properties, so commands set them by property name; a sales command sets
    // GType_operation and a client command sets Mode.
    QString GType_operation;
    QString Mode;
    // Starts as "unset" so a test can tell a screen never shown from one shown with an empty
    // operation.
    QString operationWhenShown = QStringLiteral("unset");
    int optionClicks = 0;
    static int created;

protected:
    // Records GType_operation at each show, revealing whether a command set it before or after the
    // show.
    void showEvent(QShowEvent*) override { operationWhenShown = GType_operation; }
};
int StandInScreen::created = 0;

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadListsNicksInDeliveredOrder();
    void noUsersLeavesTheListEmpty();
    void refusals_data();
    void refusals();
    void wrongPasswordPutsFocusInPasswordBox();
    void successShowsStoredNickAndAlias();
    void passwordComparisonIsExact();
    void userWithoutRoleIsNotFound();
    void menusByRole_data();
    void menusByRole();
    void enterAcceptsEscapeCancels();
    void commandReusesOpenScreen();
    void mainWindowKeepsNoPaintedParts();
    void salesSettingsComeAfterTheShow();
    void missingWallpaperIsReportedAndBackgroundStays();
    void missingConfigurationKeepsDesignedSize();
    void clockShowsTimeOfDay();
    void firstRunCreatesDatabase();
    void firstUserDialogChecksAndStores();

private:
    frmLogin* login(const QString& nick, const QString& password);
    static QAction* menu(MenuCarpenter* window, const char* name);

    std::unique_ptr<TestProgram> program;
    std::unique_ptr<frmLogin> dialog;
};

void TestLogin::init() {
    program = std::make_unique<TestProgram>();
    StandInScreen::created = 0;
}

void TestLogin::cleanup() {
    dialog.reset();
    // The dialog goes first; the program is then moved into a local, so if the box check fails and
    // returns early the local still destroys it and the member is already empty for the next init.
    const std::unique_ptr<TestProgram> finished = std::move(program);
    VERIFY_NO_UNEXPECTED_BOXES(*finished);
}

frmLogin* TestLogin::login(const QString& nick, const QString& password) {
    // Each call replaces the held dialog; the returned pointer stays valid until the next login
    // call or cleanup. setEditText writes the nick in directly, not through keystrokes.
    dialog = std::make_unique<frmLogin>();
    dialog->show();
    dialog->findChild<QComboBox*>(QStringLiteral("txtUserName"))->setEditText(nick);
    dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    return dialog.get();
}

QAction* TestLogin::menu(MenuCarpenter* window, const char* name) {
    // A name with no such menu dereferences null, so only existing menu names may be passed.
    return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name))->menuAction();
}

void TestLogin::loadListsNicksInDeliveredOrder() {
    program->addUser(QStringLiteral("PEDRO"), QStringLiteral("x"), 1);
    program->addUser(QStringLiteral("ANA"), QStringLiteral("x"), 2);
    frmLogin form;
    auto* nicks = form.findChild<QComboBox*>(QStringLiteral("txtUserName"));
    // PEDRO was added before ANA and stays first, so the list keeps the users' arrival order
    // rather than sorting them; the placeholder remains the edit text.
    QCOMPARE(nicks->count(), 2);
    QCOMPARE(nicks->itemText(0), QStringLiteral("PEDRO"));
    QCOMPARE(nicks->itemText(1), QStringLiteral("ANA"));
    QCOMPARE(nicks->currentText(), QStringLiteral("Seleccione..."));
    QCOMPARE(form.windowTitle(), QStringLiteral("Login"));
}

void TestLogin::noUsersLeavesTheListEmpty() {
    frmLogin form;
    QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("txtUserName"))->count(), 0);
    // An empty user table raises this one box while the dialog is built; taking it keeps cleanup
    // from counting it as unexpected.
    QCOMPARE(program->messages().take().text, QStringLiteral("El cliente ingresado NO existe!!!"));
}

void TestLogin::refusals_data() {
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // The two rows with an empty field share this text and title; an unknown nick and a wrong
    // password each have their own.
    const QString missing =
        QStringLiteral("Algunos de los campos no esta diligeciado. Vuelva a intentarlo");
    QTest::newRow("no nick chosen") << "Seleccione..."
                                    << "clave" << missing << "Atención!";
    QTest::newRow("no password") << "ANA"
                                 << "" << missing << "Atención!";
    QTest::newRow("unknown nick") << "NADIE"
                                  << "clave"
                                  << "El Usuario NO existe!!!"
                                  << "Información!";
    QTest::newRow("wrong password") << "ANA"
                                    << "otra"
                                    << "La contraseña no es válida. Vuelva a intentarlo"
                                    << "Inicio de sesión";
}

void TestLogin::refusals() {
    QFETCH(QString, nick);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(QString, title);
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    frmLogin* form = login(nick, password);
    const Box box = program->messages().take();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    // Every refusal leaves the dialog open with no main window, so the user can try again.
    QVERIFY(!form->LoginSucceeded);
    QVERIFY(form->isVisible());
    QVERIFY(!form->mainWindow());
}

void TestLogin::wrongPasswordPutsFocusInPasswordBox() {
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    dialog = std::make_unique<frmLogin>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* nick = dialog->findChild<QComboBox*>(QStringLiteral("txtUserName"));
    auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    nick->setFocus();
    nick->setEditText(QStringLiteral("ANA"));
    password->setText(QStringLiteral("mala"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(program->messages().take().title, QStringLiteral("Inicio de sesión"));
    // Polled because the focus move may arrive through the event loop; the typed password is kept,
    // not cleared.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(password));
    QCOMPARE(password->text(), QStringLiteral("mala"));
}

void TestLogin::successShowsStoredNickAndAlias() {
    program->addUser(QStringLiteral("ANA"), QStringLiteral("Clave1"), 0);
    // The nick is typed lower case against the stored "ANA": the lookup ignores case, while the
    // labels show the stored nick and role 0's alias "ADM".
    frmLogin* form = login(QStringLiteral("ana"), QStringLiteral("Clave1"));
    QVERIFY(form->LoginSucceeded);
    QVERIFY(!form->isVisible());
    MenuCarpenter* window = form->mainWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("POS Tarvelo 2015"));
    QVERIFY(window->isMaximized());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Lbl_Value_User"))->text(),
             QStringLiteral("ANA"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Lbl_Value_Roll"))->text(),
             QStringLiteral("ADM"));
    // The stored password is a hash, never the typed text.
    const QString stored = program->value(QStringLiteral("SELECT Password FROM Users")).toString();
    QVERIFY(stored != QStringLiteral("Clave1") && !stored.contains(QStringLiteral("Clave1")));
}

void TestLogin::passwordComparisonIsExact() {
    program->addUser(QStringLiteral("ANA"), QStringLiteral("CLAVE"), 3);
    // Same letters, different case: the nick is found but the password is refused, under the
    // wrong-password title.
    QVERIFY(!login(QStringLiteral("ANA"), QStringLiteral("clave"))->LoginSucceeded);
    QCOMPARE(program->messages().take().title, QStringLiteral("Inicio de sesión"));
}

void TestLogin::userWithoutRoleIsNotFound() {
    // Role 42 matches no role, and such a user is reported as unknown rather than refused for the
    // password.
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 42);
    QVERIFY(!login(QStringLiteral("ANA"), QStringLiteral("clave"))->LoginSucceeded);
    QCOMPARE(program->messages().take().text, QStringLiteral("El Usuario NO existe!!!"));
}

void TestLogin::menusByRole_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("disabled");
    // Columns hold space-separated menu names; OPE and CON hide the master-data menus, ADM only
    // disables two, and role 3 shows and enables every menu.
    const QString masterData = QStringLiteral("Client provider ListPrices AdminUsers "
                                              "OperationalProcesses");
    QTest::newRow("ADM") << 0 << ""
                         << "AdminUsers OperationalProcesses";
    QTest::newRow("OPE") << 1 << masterData << "";
    QTest::newRow("CON") << 2 << masterData << "";
    QTest::newRow("any other alias") << 3 << ""
                                     << "";
}

void TestLogin::menusByRole() {
    QFETCH(int, role);
    QFETCH(QString, hidden);
    QFETCH(QString, disabled);
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), role);
    MenuCarpenter* window = login(QStringLiteral("ANA"), QStringLiteral("clave"))->mainWindow();
    QVERIFY(window);
    for (const char* name : {"Client", "provider", "ListPrices", "Module_sale", "AdminUsers",
                             "Querys", "OperationalProcesses"}) {
        const QString menuName = QString::fromLatin1(name);
        QAction* top = menu(window, name);
        // Splitting an empty column gives [""], which matches no menu name, so an empty column
        // hides or disables nothing.
        const bool shouldHide = hidden.split(' ').contains(menuName);
        const bool shouldDisable = disabled.split(' ').contains(menuName);
        QVERIFY2(top->isVisible() == !shouldHide, name);
        // A hidden menu's enabled state is not checked at its top action, only through its items
        // below.
        if (!shouldHide)
            QVERIFY2(top->isEnabled() == !shouldDisable, name);
        // A gated menu's items cannot run their commands by any other way either. Within
        // "Consultas", the profitability of the jobs is kept from "OPE" and "CON" alone.
        for (QAction* item : top->menu()->actions()) {
            // True only for the Profitability item in the rows that hide Client, which are OPE and
            // CON.
            const bool itemHidden = item->objectName() == QLatin1String("Profitability") &&
                                    hidden.contains(QLatin1String("Client"));
            // Each item is enabled exactly when its menu is shown and enabled and it is not that
            // item; for ADM, every item under AdminUsers must be disabled.
            QVERIFY2(item->isEnabled() == !(shouldHide || shouldDisable || itemHidden), name);
            if (itemHidden)
                QVERIFY2(!item->isVisible(), name);
        }
    }
}

void TestLogin::enterAcceptsEscapeCancels() {
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    dialog = std::make_unique<frmLogin>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    dialog->findChild<QComboBox*>(QStringLiteral("txtUserName"))->setEditText("ANA");
    password->setText(QStringLiteral("clave"));
    password->setFocus();
    // Return in the password box accepts like the OK button; a second, fresh dialog then shows
    // Escape closing it without logging in.
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(dialog->LoginSucceeded);

    dialog = std::make_unique<frmLogin>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->LoginSucceeded);
    QVERIFY(!dialog->isVisible());
}

void TestLogin::commandReusesOpenScreen() {
    for (const char* action : {"ClientCreate", "ClientChange", "ClientDelete"})
        QVERIFY2(StandInScreen::fits(action), action);
    // registerScreen returns the factory it replaces, which is put back at the end so later tests
    // get the real screen.
    const ScreenFactory real =
        registerScreen(QStringLiteral("Client_Crud"), [] { return new StandInScreen; });
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    MenuCarpenter* window = login(QStringLiteral("ANA"), QStringLiteral("clave"))->mainWindow();

    window->findChild<QAction*>(QStringLiteral("ClientCreate"))->trigger();
    auto* screen = qobject_cast<StandInScreen*>(window->openScreen(QStringLiteral("Client_Crud")));
    QVERIFY(screen);
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("BtnCreate"))->text(),
             QStringLiteral("CREAR CLIENTE"));
    QVERIFY(screen->findChild<QWidget*>(QStringLiteral("FrmClient"))->isHidden());
    QCOMPARE(screen->optionClicks, 0);

    // The second command must reuse the open screen: created stays 1 and the area holds one
    // sub-window, retitled, with FrmClient shown, FrmBody hidden and Opdoc clicked once.
    window->findChild<QAction*>(QStringLiteral("ClientDelete"))->trigger();
    QCOMPARE(window->openScreen(QStringLiteral("Client_Crud")), screen);
    QCOMPARE(StandInScreen::created, 1);
    QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* child = window->mdiArea()->subWindowList().first();
    QCOMPARE(child->windowTitle(), QStringLiteral("Eliminar Datos del Cliente"));
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("BtnCreate"))->text(),
             QStringLiteral("ELIMINAR CLIENTE"));
    QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("FrmClient"))->isHidden());
    QVERIFY(screen->findChild<QWidget*>(QStringLiteral("FrmBody"))->isHidden());
    QCOMPARE(screen->optionClicks, 1);
    // Centred in the inner area.
    const QSize inner = window->mdiArea()->viewport()->size();
    // For example, an inner width of 1000 and a child width of 320 give x = 340; a child wider
    // than the area sits at 0, not at a negative offset.
    QCOMPARE(child->x(), std::max(0, (inner.width() - child->width()) / 2));
    QCOMPARE(child->y(), std::max(0, (inner.height() - child->height()) / 2));

    // Once closed, the next command loads the form anew.
    child->close();
    // Polled because the closed sub-window may leave the area only after further events; until
    // then openScreen still finds it.
    QTRY_VERIFY(!window->openScreen(QStringLiteral("Client_Crud")));
    window->findChild<QAction*>(QStringLiteral("ClientChange"))->trigger();
    // A second construction shows the closed screen was not kept, and ClientChange sets Mode to
    // "modify" on the new one.
    QCOMPARE(StandInScreen::created, 2);
    auto* reloaded =
        qobject_cast<StandInScreen*>(window->openScreen(QStringLiteral("Client_Crud")));
    QVERIFY(reloaded);
    QCOMPARE(reloaded->Mode, QStringLiteral("modify"));
    registerScreen(QStringLiteral("Client_Crud"), real);
}

// Qt keeps the text key of every part it ever cached (a button, a header painted with a
// screen's palette) until that text is looked up again, and a screen opened again has new
// palettes: each opening would leave its keys behind. With the main window, nothing is cached.
void TestLogin::mainWindowKeepsNoPaintedParts() {
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    MenuCarpenter* window = login(QStringLiteral("ANA"), QStringLiteral("clave"))->mainWindow();
    QVERIFY(window);
    // Rendering the whole window runs every paint the main window does before the cache is probed.
    window->grab();
    QPixmap part(16, 16);
    part.fill(Qt::darkGray);
    // QPixmapCache::insert refuses a pixmap only when it exceeds the cache limit, so refusing a
    // 16×16 one shows the limit leaves no room while the main window exists.
    QVERIFY(!QPixmapCache::insert(QStringLiteral("button of a closed screen"), part));
    QVERIFY(!QPixmapCache::find(QStringLiteral("button of a closed screen"), &part));
}

void TestLogin::salesSettingsComeAfterTheShow() {
    for (const char* action : {"quotation", "invoice"})
        QVERIFY2(StandInScreen::fits(action), action);
    const ScreenFactory real =
        registerScreen(QStringLiteral("InvoiceAndQuotation"), [] { return new StandInScreen; });
    program->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 1);
    MenuCarpenter* window = login(QStringLiteral("ANA"), QStringLiteral("clave"))->mainWindow();

    window->findChild<QAction*>(QStringLiteral("quotation"))->trigger();
    auto* screen =
        qobject_cast<StandInScreen*>(window->openScreen(QStringLiteral("InvoiceAndQuotation")));
    QVERIFY(screen);
    // Empty rather than "unset": the screen was shown while GType_operation was still empty, and
    // the quotation settings came only after.
    QCOMPARE(screen->operationWhenShown, QString());
    QCOMPARE(screen->GType_operation, QStringLiteral("Cotización"));
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("BtnCreate"))->text(),
             QStringLiteral("COTIZAR"));
    QVERIFY(screen->findChild<QWidget*>(QStringLiteral("frmPagos"))->isHidden());

    // Invoice reuses the same screen and overwrites the quotation's operation, title label and
    // button text.
    window->findChild<QAction*>(QStringLiteral("invoice"))->trigger();
    QCOMPARE(window->openScreen(QStringLiteral("InvoiceAndQuotation")), screen);
    QCOMPARE(screen->GType_operation, QStringLiteral("Factura"));
    QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("Lbltitle_in"))->text(),
             QStringLiteral("FACTURA N°"));
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("BtnCreate"))->text(),
             QStringLiteral("FACTURAR"));
    registerScreen(QStringLiteral("InvoiceAndQuotation"), real);
}

void TestLogin::missingWallpaperIsReportedAndBackgroundStays() {
    // Points the wallpaper at a file that does not exist under the test's program folder.
    QVERIFY(program->exec(QStringLiteral("UPDATE Config SET WallPaper = ?"),
                          {program->folder() + QStringLiteral("/no-such-picture.png")}));
    MenuCarpenter window;
    const Box box = program->messages().take();
    QVERIFY2(box.text.startsWith(QStringLiteral("Ha ocurrido un error inesperado!\rError 53: ")),
             qPrintable(box.text));
    // Despite the reported error the window still maximizes and PicStretch keeps a background
    // pixmap.
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("PicStretch"))->pixmap().isNull());
}

void TestLogin::missingConfigurationKeepsDesignedSize() {
    QVERIFY(program->exec(QStringLiteral("DELETE FROM Config")));
    MenuCarpenter window;
    // With no configuration row two boxes come, in this order, and the window keeps its designed
    // size instead of maximizing.
    QCOMPARE(program->messages().take().text,
             QStringLiteral("la configuración inicial no esta!!!"));
    QVERIFY(program->messages().take().text.startsWith(
        QStringLiteral("Ha ocurrido un error inesperado!")));
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
}

void TestLogin::clockShowsTimeOfDay() {
    MenuCarpenter window;
    auto* clock = window.findChild<QTimer*>(QStringLiteral("Tm_In"));
    QVERIFY(clock && clock->isActive());
    QCOMPARE(clock->interval(), 1000);
    auto* hours = window.findChild<QLabel*>(QStringLiteral("LblHours"));
    // Hours may have one or two digits, then minutes and seconds; nothing is required after the
    // seconds.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}"))
                .match(hours->text())
                .hasMatch());
    // The cleared label must be refilled within 2500 ms, more than two ticks of the 1000 ms timer,
    // which shows the timer rewrites it.
    hours->clear();
    QTRY_VERIFY_WITH_TIMEOUT(!hours->text().isEmpty(), 2500);
}

void TestLogin::firstRunCreatesDatabase() {
    // emptyDatabase must succeed before prepareDatabase runs, and the database must exist
    // afterwards.
    QVERIFY(program->emptyDatabase());
    QVERIFY(Startup::prepareDatabase());
    QVERIFY(program->databaseExists());
    QCOMPARE(program->value(QStringLiteral("SELECT count(*) FROM TC_Rolls")).toInt(), 4);
    // The shipped wallpaper is named relative to the program folder, which may move.
    QCOMPARE(program->value(QStringLiteral("SELECT WallPaper FROM Config WHERE Id = 1")).toString(),
             QStringLiteral("wallpaper.png"));
    // A new database holds the roles and configuration but no user.
    QCOMPARE(program->value(QStringLiteral("SELECT count(*) FROM Users")).toInt(), 0);
    // With a user in place no first-run dialog is needed.
    program->addUser(QStringLiteral("ANA"), QStringLiteral("x"), 3);
    // With a user present, ensureFirstUser succeeds without any dialog being answered.
    QVERIFY(Startup::ensureFirstUser());
}

void TestLogin::firstUserDialogChecksAndStores() {
    FirstUserDialog first;
    auto set = [&](const char* name, const QString& text) {
        first.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    auto* message = first.findChild<QLabel*>(QStringLiteral("LblhelpGeneral"));
    auto* create = first.findChild<QPushButton*>(QStringLiteral("BtnCreate"));

    set("TxtName", QStringLiteral("maría gómez"));
    // Only the name is filled, so the dialog answers in LblhelpGeneral with the all-fields message
    // rather than a box.
    create->click();
    QCOMPARE(message->text(), QStringLiteral("Todos los campos son obligatorios."));

    set("TxtDocument", QStringLiteral("52000111"));
    set("TxtNick", QStringLiteral("maria"));
    set("TxtPhone", QStringLiteral("3001234567"));
    set("TxtPassword", QStringLiteral("Taller2026"));
    set("TxtPassword2", QStringLiteral("Taller2025"));
    create->click();
    // A password mismatch is refused before anything is stored, so the user count stays 0.
    QCOMPARE(message->text(), QStringLiteral("La contraseña no coinside!!"));
    QCOMPARE(program->value(QStringLiteral("SELECT count(*) FROM Users")).toInt(), 0);

    set("TxtPassword2", QStringLiteral("Taller2026"));
    create->click();
    // With matching passwords the dialog accepts and stores one user: name and nick upper-cased,
    // role 3 and an argon2id hash instead of the password.
    QCOMPARE(first.result(), int(QDialog::Accepted));
    const QVector<QVariantList> users =
        program->rows(QStringLiteral("SELECT Name, Nick, Id_TC_Rolls, Password FROM Users"));
    QCOMPARE(users.size(), 1);
    QCOMPARE(users[0][0].toString(), QStringLiteral("MARÍA GÓMEZ"));
    QCOMPARE(users[0][1].toString(), QStringLiteral("MARIA"));
    QCOMPARE(users[0][2].toInt(), 3);
    QVERIFY(users[0][3].toString().startsWith(QStringLiteral("$argon2id$")));

    // The stored nick "MARIA" accepts the lower-case "maria" at login, with the password as first
    // typed.
    QVERIFY(login(QStringLiteral("maria"), QStringLiteral("Taller2026"))->LoginSucceeded);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
