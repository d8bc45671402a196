/*
 * Tests the user administration screen in its create and change modes. UserScreen hosts
 * Admin_Users for an ADMIN and applies the same menu command the main window would. The type and
 * search helpers fill the form through the ScreenTest lookups by object name. Results are checked
 * in three ways: against the Users row that storedUser reads back, through real logins made by
 * logsIn, and through the required-field marks that visibleMarks lists. Each test builds its own
 * TestProgram, so users added with addUser are the only rows present. In change mode the screen
 * acts on the user the last search loaded, not on what the fields or lists show.
 */
#include "Admin_Users.h"
#include "MenuCommands.h"
#include "PasswordHash.h"
#include "ScreenTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace ScreenTest;

namespace {

// kChoose is the placeholder entry that both lists show before any choice. kDiffer is the
// password-mismatch message, kept exactly as the screen writes it.
const QString kChoose = QStringLiteral("Seleccione...");
const QString kDiffer = QStringLiteral("La contraseña no coinside!!");

// Holds one Users row. A role of -1 marks that no single row was found.
struct StoredUser {
    qint64 role = -1;
    QString name, documents, nick, phone, password, date;
};

// Returns a default StoredUser when the query yields no rows or more than one. Later comparisons
// then fail on empty strings and role -1 instead of reading a wrong row.
StoredUser storedUser(const TestProgram& program, qint64 id) {
    const QVector<QVariantList> rows = program.rows(
        QStringLiteral("SELECT Id_TC_Rolls, Name, Documents, Nick, Phone, Password, CreateDate "
                       "FROM Users WHERE Id = ?"),
        {id});
    if (rows.size() != 1)
        return {};
    const QVariantList& r = rows[0];
    // The values are in SELECT column order (role, name, documents, nick, phone, password, date),
    // which matches the order of the struct's fields.
    return {r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(),
            r[4].toString(),   r[5].toString(), r[6].toString()};
}

qint64 userCount(const TestProgram& program) {
    return program.value(QStringLiteral("SELECT count(*) FROM Users")).toLongLong();
}

// The screen in one of its two modes, as the menu commands set it up.
struct UserScreen : Hosted<Admin_Users> {
    // `change` chooses between the UpdateUsers and CreateUsers menu commands. applyCommand then
    // sets up the hosted form the way the menu would.
    UserScreen(bool change)
        : Hosted<Admin_Users>(QStringLiteral("ADMIN")) {
        const MenuCommand* command =
            findMenuCommand(change ? QStringLiteral("UpdateUsers") : QStringLiteral("CreateUsers"));
        MenuCarpenter::applyCommand(form, *command);
    }
};

// Holds one text per input field in form order. `role` is the entry to pick in CbnRoll.
struct Typed {
    QString name, nick, role, document, phone, password, password2;
};

// The role is picked through pick, which leaves the focus on TxtDocument. That way the list's
// focus-out handling runs before the document is typed. The other fields are set directly with
// setText.
void type(QWidget* form, const Typed& user) {
    box(form, "TxtName")->setText(user.name);
    box(form, "TxtNick")->setText(user.nick);
    pick(list(form, "CbnRoll"), user.role, box(form, "TxtDocument"));
    box(form, "TxtDocument")->setText(user.document);
    box(form, "TxtPhone")->setText(user.phone);
    box(form, "TxtPassword")->setText(user.password);
    box(form, "TxtPassword2")->setText(user.password2);
}

// Picks the entry in CbnSearch, moves the focus to the search button, then clicks it, as a user
// would.
void search(QWidget* form, const QString& text) {
    pick(list(form, "CbnSearch"), text, button(form, "BtnSearch"));
    click(form, "BtnSearch");
}

// Runs a real login on a new frmLogin. A refused login raises a box. The box is taken here so it
// does not count as unexpected, and any text other than the wrong-password message is logged as a
// warning.
bool logsIn(TestProgram& program, const QString& nick, const QString& password) {
    frmLogin login;
    const bool in = logIn(login, nick, password) != nullptr;
    if (!in) {
        const Messages::Box refused = program.messages().take();
        if (refused.text != QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"))
            qWarning("unexpected login box: %s", qPrintable(refused.text));
    }
    return in;
}

// Lists the required-field marks in the order of the form's fields. visibleMarks keeps this order,
// and the tests compare its result as an ordered list.
const char* const kMarks[] = {"LblhelpName",  "LblHelpNick",     "LblHelpRoll",     "LblhelpDoc",
                              "LlbhelpPhone", "LblHelpPassword", "LblHelpPassword2"};

// Uses isHidden, not isVisible, so a mark counts as shown even when the form itself has not been
// made visible yet, as in screenOpens.
QStringList visibleMarks(QWidget* form) {
    QStringList out;
    for (const char* name : kMarks) {
        if (!label(form, name)->isHidden())
            out << QString::fromLatin1(name);
    }
    return out;
}

} // namespace

class TestAdminUsers : public QObject {
    Q_OBJECT
private slots:
    void screenOpens();
    void createStoresUpperCaseAndAHash();
    void createRefusesAKnownDocument_data();
    void createRefusesAKnownDocument();
    void missingFieldsAreMarked_data();
    void missingFieldsAreMarked();
    void differentPasswordsAreRefused_data();
    void differentPasswordsAreRefused();
    void searchShowsTheUserButNoPassword();
    void changeSetsANewPassword();
    void changeWithEmptyPasswordsKeepsTheOldOne();
    void changeActsOnTheUserTheSearchLoaded();
    void createInBetweenForgetsTheLoadedUser();
    void searchAndChangeNeedAChoice();
    void openedFromTheMainWindowMenu_data();
    void openedFromTheMainWindowMenu();
};

void TestAdminUsers::screenOpens() {
    TestProgram program;
    UserScreen screen(false);
    QWidget* form = screen.form;

    // The expected size is integer division of the two numbers: 12705 / 15 = 847 and 5925 / 15 =
    // 395, giving 847 x 395.
    QCOMPARE(form->size(), QSize(12705 / 15, 5925 / 15));
    // The roles are stored by their position in this list. OPERARIO is stored as 1 and GERENTE as
    // 3, as the later tests check.
    QCOMPARE(items(list(form, "CbnRoll")),
             (QStringList{"ADMINISTRADOR", "OPERARIO", "CONSULTA", "GERENTE"}));
    QCOMPARE(list(form, "CbnRoll")->currentText(), kChoose);
    QCOMPARE(list(form, "CbnSearch")->currentText(), kChoose);
    QVERIFY(visibleMarks(form).isEmpty());
    QVERIFY(label(form, "LblEditCrud")->isHidden());
    QVERIFY(label(form, "LblhelpGeneral")->isHidden());
    QCOMPARE(box(form, "TxtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(box(form, "TxtPassword2")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QAbstractButton>(form, "OpNick")->text(), QStringLiteral("Alias"));
    QCOMPARE(child<QAbstractButton>(form, "OpName")->text(), QStringLiteral("Nombre"));
    QCOMPARE(button(form, "BtnExit")->text(), QStringLiteral("SALIR"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::createStoresUpperCaseAndAHash() {
    TestProgram program;
    UserScreen screen(false);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;

    // The text is typed in mixed case. Name, nick and phone are stored in upper case, including É
    // and "EXT". The password is hashed exactly as typed.
    type(form, {"ana pérez", "ana", "OPERARIO", "52123456", "310 555 1234 ext", "Clave Secreta",
                "Clave Secreta"});
    click(form, "BtnCreate");

    QCOMPARE(userCount(program), qint64(1));
    const qint64 id = program.value(QStringLiteral("SELECT max(Id) FROM Users")).toLongLong();
    const StoredUser stored = storedUser(program, id);
    QCOMPARE(stored.role, qint64(1));
    QCOMPARE(stored.name, QStringLiteral("ANA PÉREZ"));
    QCOMPARE(stored.nick, QStringLiteral("ANA"));
    QCOMPARE(stored.documents, QStringLiteral("52123456"));
    QCOMPARE(stored.phone, QStringLiteral("310 555 1234 EXT"));
    // The stored value is an argon2id hash string that verifies against the typed password.
    QVERIFY(stored.password.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(PasswordHash::verify(stored.password, QStringLiteral("Clave Secreta")));
    // The creation date is stored as today's date in ISO form.
    QCOMPARE(stored.date, QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(label(form, "LblhelpGeneral")->text(), QStringLiteral("Usuario creado con exito!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kSuccess);
    QCOMPARE(box(form, "TxtName")->text(), QStringLiteral("ana pérez")); // the fields stay

    QVERIFY(logsIn(program, QStringLiteral("ana"), QStringLiteral("Clave Secreta")));
    // The nick matched in lower case, but the password in lower case is refused. Passwords are
    // compared case by case.
    QVERIFY(!logsIn(program, QStringLiteral("ana"), QStringLiteral("clave secreta")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::createRefusesAKnownDocument_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("refused");
    // PEDRO's document is 1000. "01000" is accepted, so the check compares the document as text
    // and does not treat it as a number.
    QTest::newRow("the same number") << "1000" << true;
    QTest::newRow("with a leading zero") << "01000" << false;
}

void TestAdminUsers::createRefusesAKnownDocument() {
    QFETCH(QString, document);
    QFETCH(bool, refused);
    TestProgram program;
    program.addUser(QStringLiteral("PEDRO"), QStringLiteral("uno"), 1); // document 1000
    UserScreen screen(false);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;

    type(form, {"Luis", "luis", "CONSULTA", document, "555", "dos", "dos"});
    click(form, "BtnCreate");

    if (refused) {
        const Messages::Box box = program.messages().take();
        // The box and the label word the refusal with different spacing. Both are compared
        // exactly, so the spaces matter.
        QCOMPARE(box.text, QStringLiteral("El usuario  Luis ya existe en la base de datos!!!"));
        QCOMPARE(box.icon, Messages::Icon::Information);
        QCOMPARE(box.title, QStringLiteral("Información!"));
        QCOMPARE(label(form, "LblhelpGeneral")->text(),
                 QStringLiteral("El usuario  Luis   ya existe en la base de datos!!!"));
        QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    }
    QCOMPARE(userCount(program), refused ? qint64(1) : qint64(2));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::missingFieldsAreMarked_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("marks");
    // With every field empty in create mode, all seven marks appear.
    QTest::newRow("creating, all empty")
        << false << kChoose << QStringList{kMarks, kMarks + std::size(kMarks)};
    // In change mode the two password marks stay hidden, since empty passwords there keep the old
    // hash.
    QTest::newRow("changing, all empty")
        << true << kChoose
        << QStringList{"LblhelpName", "LblHelpNick", "LblHelpRoll", "LblhelpDoc", "LlbhelpPhone"};
    // A role that the list does not hold leaves the role unset, so it gives the same seven marks
    // as the all-empty create case.
    QTest::newRow("a role that is not in the list")
        << false << "JEFE"
        << QStringList{"LblhelpName",  "LblHelpNick",     "LblHelpRoll",     "LblhelpDoc",
                       "LlbhelpPhone", "LblHelpPassword", "LblHelpPassword2"};
}

void TestAdminUsers::missingFieldsAreMarked() {
    QFETCH(bool, change);
    QFETCH(QString, role);
    QFETCH(QStringList, marks);
    TestProgram program;
    UserScreen screen(change);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    if (change) // the search list of a table without users warns, as every list does
        QCOMPARE(program.messages().take().text,
                 QStringLiteral("El cliente ingresado NO existe!!!"));
    // The role is picked even in the empty cases, so the list's focus handling runs the same way
    // it does in `type`.
    pick(list(form, "CbnRoll"), role, box(form, "TxtDocument"));

    click(form, "BtnCreate");

    QCOMPARE(visibleMarks(form), marks);
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Para poder generar el Usuario debe registrar los campos "
                            "obligatorios señalados en la parte superior!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QCOMPARE(userCount(program), qint64(0));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::differentPasswordsAreRefused_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("password2");
    // "nueva" and "Nueva" differ only in case, and that is enough to be refused.
    QTest::newRow("creating") << false << "nueva"
                              << "Nueva";
    QTest::newRow("changing") << true << "nueva"
                              << "nuevo";
    // Both fields empty keep the old password, but a filled password with an empty repetition is
    // still a mismatch.
    QTest::newRow("changing, the repetition empty") << true << "nueva"
                                                    << "";
}

void TestAdminUsers::differentPasswordsAreRefused() {
    QFETCH(bool, change);
    QFETCH(QString, password);
    QFETCH(QString, password2);
    TestProgram program;
    const qint64 id = program.addUser(QStringLiteral("PEDRO"), QStringLiteral("vieja"), 1,
                                      QStringLiteral("PEDRO GOMEZ"), QStringLiteral("2000"));
    const StoredUser before = storedUser(program, id);
    UserScreen screen(change);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    if (change)
        search(form, QStringLiteral("PEDRO GOMEZ"));
    else
        type(form, {"Luis", "luis", "CONSULTA", "3000", "555", "", ""});

    box(form, "TxtPassword")->setText(password);
    // The focus goes into the repetition and then out to the phone field. Leaving the repetition
    // is what raises the warning.
    box(form, "TxtPassword2")->setFocus();
    box(form, "TxtPassword2")->setText(password2);
    box(form, "TxtPhone")->setFocus(); // leaving the repetition warns at once
    QCOMPARE(label(form, "LblhelpGeneral")->text(), kDiffer);
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QVERIFY(label(form, "LblhelpGeneral")->isVisible());
    // The label is cleared so that the check after BtnCreate proves the create button writes
    // kDiffer itself, rather than the text being left over.
    label(form, "LblhelpGeneral")->clear();

    click(form, "BtnCreate");

    QCOMPARE(label(form, "LblhelpGeneral")->text(), kDiffer);
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QCOMPARE(userCount(program), qint64(1));
    const StoredUser after = storedUser(program, id);
    // Nothing was written on the refusal: the hash and the name are as before.
    QCOMPARE(after.password, before.password);
    QCOMPARE(after.name, before.name);

    // Typing the same password again clears the warning.
    box(form, "TxtPassword2")->setFocus();
    // Retyping the matching repetition and leaving the field hides the general label again.
    box(form, "TxtPassword2")->setText(password);
    box(form, "TxtPhone")->setFocus();
    QVERIFY(label(form, "LblhelpGeneral")->isHidden());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::searchShowsTheUserButNoPassword() {
    TestProgram program;
    program.addUser(QStringLiteral("PEDRO"), QStringLiteral("vieja"), 2,
                    QStringLiteral("PEDRO GOMEZ"), QStringLiteral("2000"));
    program.addUser(QStringLiteral("MARIA"), QStringLiteral("otra"), 3,
                    QStringLiteral("MARIA LOPEZ"), QStringLiteral("3000"));
    UserScreen screen(true);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    // The list starts in name mode and shows full names in the order the users were added.
    QCOMPARE(items(list(form, "CbnSearch")), (QStringList{"PEDRO GOMEZ", "MARIA LOPEZ"}));

    search(form, QStringLiteral("MARIA LOPEZ"));

    QCOMPARE(box(form, "TxtName")->text(), QStringLiteral("MARIA LOPEZ"));
    QCOMPARE(box(form, "TxtNick")->text(), QStringLiteral("MARIA"));
    QCOMPARE(box(form, "TxtDocument")->text(), QStringLiteral("3000"));
    QCOMPARE(list(form, "CbnRoll")->currentText(), QStringLiteral("GERENTE"));
    // Loading a user leaves both password fields empty, so the stored hash never reaches the form.
    QVERIFY(box(form, "TxtPassword")->text().isEmpty());
    QVERIFY(box(form, "TxtPassword2")->text().isEmpty());

    // By nick: the list holds the nicks.
    child<QAbstractButton>(form, "OpNick")->click();
    // Switching to nick mode refills the list with nicks and resets it to the placeholder.
    QCOMPARE(items(list(form, "CbnSearch")), (QStringList{"PEDRO", "MARIA"}));
    QCOMPARE(list(form, "CbnSearch")->currentText(), kChoose);
    search(form, QStringLiteral("PEDRO"));
    QCOMPARE(box(form, "TxtName")->text(), QStringLiteral("PEDRO GOMEZ"));
    // PEDRO was added with role 2, which is the position of CONSULTA in the role list.
    QCOMPARE(list(form, "CbnRoll")->currentText(), QStringLiteral("CONSULTA"));

    // A name nobody has: the warning, and the fields stay as they were.
    pick(list(form, "CbnSearch"), QStringLiteral("NADIE"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    QCOMPARE(program.messages().take().text, QStringLiteral("La consulta realizada NO existe!!!"));
    QCOMPARE(box(form, "TxtName")->text(), QStringLiteral("PEDRO GOMEZ"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::changeSetsANewPassword() {
    TestProgram program;
    const qint64 id = program.addUser(QStringLiteral("PEDRO"), QStringLiteral("vieja"), 1,
                                      QStringLiteral("PEDRO GOMEZ"), QStringLiteral("2000"));
    UserScreen screen(true);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    search(form, QStringLiteral("PEDRO GOMEZ"));

    // The phone is stored in upper case. GERENTE, at position 3 in the list, becomes role 3.
    box(form, "TxtPhone")->setText(QStringLiteral("cel 300"));
    pick(list(form, "CbnRoll"), QStringLiteral("GERENTE"), box(form, "TxtDocument"));
    box(form, "TxtPassword")->setText(QStringLiteral("Nueva-1"));
    box(form, "TxtPassword2")->setText(QStringLiteral("Nueva-1"));
    click(form, "BtnCreate");

    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Usuario modificado con exito!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kSuccess);
    const StoredUser stored = storedUser(program, id);
    QCOMPARE(stored.phone, QStringLiteral("CEL 300"));
    QCOMPARE(stored.role, qint64(3));
    QCOMPARE(stored.name, QStringLiteral("PEDRO GOMEZ"));
    QVERIFY(PasswordHash::verify(stored.password, QStringLiteral("Nueva-1")));
    QCOMPARE(userCount(program), qint64(1));

    QVERIFY(logsIn(program, QStringLiteral("PEDRO"), QStringLiteral("Nueva-1")));
    // After the change, the old password no longer logs in.
    QVERIFY(!logsIn(program, QStringLiteral("PEDRO"), QStringLiteral("vieja")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::changeWithEmptyPasswordsKeepsTheOldOne() {
    TestProgram program;
    const qint64 id = program.addUser(QStringLiteral("PEDRO"), QStringLiteral("vieja"), 1,
                                      QStringLiteral("PEDRO GOMEZ"), QStringLiteral("2000"));
    const QString hash = storedUser(program, id).password;
    UserScreen screen(true);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    search(form, QStringLiteral("PEDRO GOMEZ"));

    // Only the name is edited. With both password fields empty, the stored hash must stay the
    // same.
    box(form, "TxtName")->setText(QStringLiteral("pedro gómez ruiz"));
    click(form, "BtnCreate");

    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Usuario modificado con exito!"));
    const StoredUser stored = storedUser(program, id);
    QCOMPARE(stored.name, QStringLiteral("PEDRO GÓMEZ RUIZ"));
    QCOMPARE(stored.role, qint64(1)); // the found user's role, the list untouched
    QCOMPARE(stored.password, hash);
    QVERIFY(logsIn(program, QStringLiteral("PEDRO"), QStringLiteral("vieja")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::changeActsOnTheUserTheSearchLoaded() {
    TestProgram program;
    const qint64 pedro = program.addUser(QStringLiteral("PEDRO"), QStringLiteral("uno"), 1,
                                         QStringLiteral("PEDRO GOMEZ"), QStringLiteral("2000"));
    const qint64 maria = program.addUser(QStringLiteral("MARIA"), QStringLiteral("dos"), 2,
                                         QStringLiteral("MARIA LOPEZ"), QStringLiteral("3000"));
    UserScreen screen(true);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    child<QAbstractButton>(form, "OpNick")->click();
    search(form, QStringLiteral("PEDRO"));

    // The search list and the document now name the other user; the change is still Pedro's.
    pick(list(form, "CbnSearch"), QStringLiteral("MARIA"), box(form, "TxtName"));
    box(form, "TxtDocument")->setText(QStringLiteral("3000"));
    box(form, "TxtNick")->setText(QStringLiteral("pgomez"));
    click(form, "BtnCreate");

    QCOMPARE(storedUser(program, pedro).nick, QStringLiteral("PGOMEZ"));
    QCOMPARE(storedUser(program, pedro).documents, QStringLiteral("3000"));
    QCOMPARE(storedUser(program, maria).nick, QStringLiteral("MARIA"));
    QCOMPARE(storedUser(program, maria).name, QStringLiteral("MARIA LOPEZ"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::createInBetweenForgetsTheLoadedUser() {
    TestProgram program;
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3,
                    QStringLiteral("GLORIA RESTREPO"), QStringLiteral("43555111"));
    const qint64 ana = program.addUser(QStringLiteral("ANA"), QStringLiteral("secreto-ana"), 1,
                                       QStringLiteral("ANA PEREZ"), QStringLiteral("111"));
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Triggers a main-window menu action by its object name. This switches the mode of the already
    // open screen.
    auto run = [main](const char* action) {
        main->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    };

    run("UpdateUsers");
    // The test keeps this form through the later menu actions and expects each one to act on this
    // same screen.
    QWidget* form = main->openScreen(QStringLiteral("Admin_Users"));
    QVERIFY(form);
    search(form, QStringLiteral("ANA PEREZ"));
    QCOMPARE(box(form, "TxtNick")->text(), QStringLiteral("ANA"));

    run("CreateUsers");
    type(form, {"CARLOS RUIZ", "CARLOS", "GERENTE", "333", "3", "clave-carlos", "clave-carlos"});
    click(form, "BtnCreate");
    QCOMPARE(label(form, "LblhelpGeneral")->text(), QStringLiteral("Usuario creado con exito!"));

    // Back to changing: the screen shows CARLOS, but no user was searched for in this mode.
    run("UpdateUsers");
    // Back in change mode, no search has been made since the switch. The change is refused with
    // the no-id message, and ANA's earlier loaded row is not overwritten with CARLOS's fields.
    click(form, "BtnCreate");
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("No se encontro id seleccionado!!!"));
    QCOMPARE(storedUser(program, ana).nick, QStringLiteral("ANA"));
    QVERIFY(PasswordHash::verify(storedUser(program, ana).password, QStringLiteral("secreto-ana")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::searchAndChangeNeedAChoice() {
    TestProgram program;
    const qint64 id = program.addUser(QStringLiteral("PEDRO"), QStringLiteral("uno"), 1,
                                      QStringLiteral("PEDRO GOMEZ"), QStringLiteral("2000"));
    UserScreen screen(true);
    QVERIFY(screen.activate());
    QWidget* form = screen.form;

    // Searching with no entry chosen shows the arrow next to the list and the general
    // required-fields text.
    click(form, "BtnSearch");
    QVERIFY(label(form, "LblEditCrud")->isVisible());
    QCOMPARE(label(form, "LblEditCrud")->text(), QStringLiteral("<-- Debe seleccionar una opción"));
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Para poder generar el usuario debe registrar los campos "
                            "obligatorios señalados en la parte superior!"));

    // Without a user loaded a change has nobody to act on.
    type(form, {"Otro", "otro", "OPERARIO", "9999", "555", "", ""});
    click(form, "BtnCreate");
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("No se encontro id seleccionado!!!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QCOMPARE(storedUser(program, id).name, QStringLiteral("PEDRO GOMEZ"));
    QCOMPARE(userCount(program), qint64(1));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestAdminUsers::openedFromTheMainWindowMenu_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("searchStrip");
    // Each row gives the menu action, the subwindow title, the caption of the create button, and
    // whether the FrmUser search strip shows.
    QTest::newRow("create") << "CreateUsers"
                            << "Nuevo Usuario"
                            << "CREAR USUARIO" << false;
    QTest::newRow("change") << "UpdateUsers"
                            << "Modificar Usuario"
                            << "MODIFICAR USUARIO" << true;
}

void TestAdminUsers::openedFromTheMainWindowMenu() {
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(bool, searchStrip);
    TestProgram program;
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3,
                    QStringLiteral("GLORIA RESTREPO"), QStringLiteral("43555111"));
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    QVERIFY(main);
    // The window is given a fixed size so that each screenshot comes out the same size.
    main->resize(1024, 640);
    QVERIFY(QTest::qWaitForWindowActive(main));

    auto* command = main->findChild<QAction*>(action);
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    command->trigger();

    QWidget* form = main->openScreen(QStringLiteral("Admin_Users"));
    QVERIFY(form);
    QCOMPARE(form->metaObject()->className(), "Admin_Users");
    auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(button(form, "BtnCreate")->text(), caption);
    // FrmUser, the strip with the search list, is visible in change mode and hidden in create
    // mode.
    QCOMPARE(child<QWidget>(form, "FrmUser")->isVisible(), searchStrip);

    if (searchStrip) {
        QVERIFY(child<QAbstractButton>(form, "OpName")->isChecked());
        QCOMPARE(items(list(form, "CbnSearch")), QStringList{"GLORIA RESTREPO"});
        search(form, QStringLiteral("GLORIA RESTREPO"));
        QCOMPARE(box(form, "TxtNick")->text(), QStringLiteral("GERENTE"));
        box(form, "TxtPassword")->setText(QStringLiteral("nueva"));
        box(form, "TxtPassword2")->setFocus();
        box(form, "TxtPassword2")->setText(QStringLiteral("nuevo"));
        box(form, "TxtPhone")->setFocus();
    } else {
        // The document left out: the picture shows the required-field marks.
        type(form, {"carlos ruiz", "carlos", "OPERARIO", "", "604 444 2020", "x", "x"});
        click(form, "BtnCreate");
        QCOMPARE(userCount(program), qint64(1));
    }
    // Saves a picture of the subwindow, named after the action.
    screenshot(window, QStringLiteral("Admin_Users_%1.png").arg(action));

    // What was typed is not stored: "SALIR" asks first.
    QCOMPARE(exitAnswering(program.messages(), form, Messages::Answer::Yes), kLeaveUnsaved);
    QTRY_VERIFY(!main->openScreen(QStringLiteral("Admin_Users")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestAdminUsers)
#include "tst_admin_users.moc"
