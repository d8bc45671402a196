/*
 * Qt Test cases that drive the client and provider create, modify and delete screens through their
 * named child controls against the database of a TestProgram. Each check then reads back stored
 * rows, the status strip's text and colour, the grid and the form size. Most slots run once per
 * party; the "client" or "provider" row name selects both the expected texts and sizes in Party
 * and the widget makeScreen builds. A typical case builds a TestProgram, logs a user in where the
 * screen stores the creating user, sets the mode with applyCommand, fills or loads, and presses
 * BtnCreate. It then checks through storedRow, count and expectStatus, and ends by asserting that
 * no message box is left untaken.
 */
#include "Client_Crud.h"
#include "Dates.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "HelpLabels.h"
#include "MenuCarpenter.h"
#include "MenuCommands.h"
#include "PagedList.h"
#include "Pictures.h"
#include "Provider_Crud.h"
#include "ScreenHost.h"
#include "Session.h"
#include "TestProgram.h"
#include "TextLimits.h"
#include "frmLogin.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Text colours of the status strip: dark red follows a refusal, dark green follows a stored
// change.
const QColor kDarkRed(128, 0, 0);
const QColor kDarkGreen(0, 128, 0);
// Placeholder the combos show while nothing is chosen.
const QString kChoose = QStringLiteral("Seleccione...");

// What the two screens say and how big they are, written out here as the users read them.
struct Party {
    // Table the screen writes to, pasted into every SQL helper below.
    QString table;
    // Column holding the Id of the user who last wrote the row; its spelling differs between the
    // two tables, so storedRow takes it from here.
    QString userColumn;
    QString create, modify, remove;                      // BtnCreate's captions
    QString createCommand, modifyCommand, removeCommand; // the main window's actions
    QString createTitle, modifyTitle, removeTitle;
    // missing and notChosen are full strip texts; duplicate is only the opening of the duplicate
    // message, and the typed name follows it.
    QString missing, notChosen, duplicate, created, modified, deleted;
    QString firstHeader;
    // Sizes in twips; tests divide by 15 to get pixels, so the client's 12870 by 6400 becomes 858
    // by 426 (integer division drops the remainder).
    int width, loadHeight, gridHeight;
};

// Any name other than "client" yields the provider entry; both entries are built on the first call
// and live for the whole run.
const Party& party(const QString& name) {
    static const Party client{
        "Client",
        "Id_user",
        "CREAR CLIENTE",
        "MODIFICAR CLIENTE",
        "ELIMINAR CLIENTE",
        "ClientCreate",
        "ClientChange",
        "ClientDelete",
        "Nuevo Cliente",
        "Modificar Datos del Cliente",
        "Eliminar Datos del Cliente",
        "Para poder generar el cliente debe registrar los campos obligatorios señalados en la "
        "parte superior!",
        "Para poder generar el cliente debe registrar los campos obligatorios señalados en la "
        "parte superior!",
        "el Cliente  ",
        "Cliente creado con exito!",
        "Cliente ha sido modificado con exito!",
        "Cliente ha sido eliminado con exito!",
        "Cliente",
        12870,
        6400,
        7875};
    static const Party provider{
        "Provider",
        "Id_User",
        "CREAR PROVEEDOR",
        "MODIFICAR PROVEEDOR",
        "ELIMINAR PROVEEDOR",
        "CreateProvider",
        "UpdateProvider",
        "DeleteProvider",
        "Nuevo Proveedor",
        "Modificar Datos del Proveedor",
        "Modificar Datos del Proveedor",
        "Para poder generar el prveedor debe registrar los campos obligatorios señalados en la "
        "parte superior!",
        "Para poder generar el PROVEEDOR debe registrar los campos obligatorios señalados en "
        "la parte superior!",
        "el Proveedor  ",
        "El Proveedor creado con exito!",
        "El Proveedor ha sido modificado con exito!",
        "El Proveedor ha sido eliminado con exito!",
        "Proveedor",
        12735,
        6000,
        7910};
    // Returned by reference to the function-local statics, so callers may keep the reference
    // across the test.
    return name == QLatin1String("client") ? client : provider;
}

// Same choice rule as party(); the test owns the widget, and it is destroyed when the test
// function returns.
std::unique_ptr<QWidget> makeScreen(const QString& name) {
    if (name == QLatin1String("client"))
        return std::make_unique<Client_Crud>();
    return std::make_unique<Provider_Crud>();
}

// A user of its own, logged in as the login makes it.
struct LoggedIn {
    // Id addUser hands back; tests compare it with the user column of rows the screen writes.
    qint64 id;
    LoggedIn(TestProgram& program, const QString& nick = QStringLiteral("ANA"))
        : id(program.addUser(nick, QStringLiteral("clave"), 3)) {
        // The session must name this Id before the screen saves, or the stored user column would
        // not match user.id.
        Session::instance().logIn({id, nick, QStringLiteral("GER")});
    }
};

// Searches all descendants by object name; on a miss it warns with the name and returns null, and
// the wrappers below pass that null on.
template <typename T = QWidget> T* child(const QWidget& form, const QString& name) {
    T* found = form.findChild<T*>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

QLineEdit* edit(const QWidget& form, const QString& name) {
    return child<QLineEdit>(form, name);
}
QComboBox* combo(const QWidget& form, const QString& name) {
    return child<QComboBox>(form, name);
}
QLabel* label(const QWidget& form, const QString& name) {
    return child<QLabel>(form, name);
}
// The general help label that every helper here treats as the screen's status strip.
QLabel* strip(const QWidget& form) {
    return label(form, QStringLiteral("LblhelpGeneral"));
}
// A real left click, so the button's clicked signal runs exactly as for a user.
void press(const QWidget& form, const QString& name) {
    QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton);
}

// The settings a menu command makes, by the main window's own routine.
void applyCommand(QWidget& form, const QString& action) {
    const MenuCommand* command = findMenuCommand(action);
    // A failed check here ends only this helper; the calling test keeps running after it.
    QVERIFY(command);
    // Every control the command names must exist on this form before it is applied; the list of
    // missing ones must be empty.
    QCOMPARE(missingTargets(&form, *command), QStringList());
    MenuCarpenter::applyCommand(&form, *command);
}

// One party as typed into the screen; type is the document-type combo index and is also the
// IdDocument value stored.
struct Record {
    QString name;
    qint64 type;
    QString document;
    QString phone;
    QString address;
    QString email;
    QString observations;
    // Phone, address and email default to plausible values, and observations to empty, so a test
    // names only what it checks; fromUtf8 keeps accented literals intact.
    Record(const char* name_, qint64 type_, const char* document_,
           const char* phone_ = "3001234567", const char* address_ = "CALLE 5 # 10-20",
           const char* email_ = "CONTACTO@TALLER.COM", const char* observations_ = "")
        : name(QString::fromUtf8(name_))
        , type(type_)
        , document(QString::fromUtf8(document_))
        , phone(QString::fromUtf8(phone_))
        , address(QString::fromUtf8(address_))
        , email(QString::fromUtf8(email_))
        , observations(QString::fromUtf8(observations_)) {}
};

// Writes a row straight into the table, bypassing the screen. VALUES puts the address before the
// phone to match the column list, not the field order of Record. It returns 0 when the insert
// fails. Otherwise it returns max(Id), which is the new row while Ids only grow.
qint64 store(TestProgram& program, const QString& table, const Record& r,
             const QString& date = QStringLiteral("2020-01-01")) {
    if (!program.exec(
            QStringLiteral("INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, "
                           "Phone, Email, Observations, CreateDate) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            {r.name, r.type, r.document, r.address, r.phone, r.email, r.observations, date}))
        return 0;
    return program.value(QStringLiteral("SELECT max(Id) FROM %1").arg(table)).toLongLong();
}

// Column positions in the returned list: 0 Name, 1 IdDocument, 2 Documents, 3 StreetAddress, 4
// Phone, 5 Email, 6 Observations, 7 the user column, 8 CreateDate.
QVariantList storedRow(const TestProgram& program, const Party& p, qint64 id) {
    const QVector<QVariantList> rows =
        program.rows(QStringLiteral("SELECT Name, IdDocument, Documents, StreetAddress, Phone, "
                                    "Email, Observations, %1, CreateDate FROM %2 WHERE Id = ?")
                         .arg(p.userColumn, p.table),
                     {id});
    // An empty list means no row has that Id, which the delete tests use as proof of removal.
    return rows.isEmpty() ? QVariantList{} : rows.first();
}

int count(const TestProgram& program, const Party& p) {
    return program.value(QStringLiteral("SELECT count(*) FROM %1").arg(p.table)).toInt();
}

// Types every field the way a user would; text passes through the screen's own change handlers, so
// limits and digit filtering apply.
void fill(QWidget& form, const Record& r) {
    edit(form, "TxtName")->setText(r.name);
    // Index 1 shows "NIT" and is stored as IdDocument 1.
    combo(form, "CbnTypeDocument")->setCurrentIndex(int(r.type));
    edit(form, "TxtDocument")->setText(r.document);
    edit(form, "TxtPhone")->setText(r.phone);
    edit(form, "TxtAddress")->setText(r.address);
    edit(form, "TxtEmail")->setText(r.email);
    child<QPlainTextEdit>(form, "TxtObservations")->setPlainText(r.observations);
}

// "BUSCAR" after picking the value from the search list.
void load(QWidget& form, const QString& value) {
    QComboBox* search = combo(form, "CbnSearch");
    const int entry = search->findText(value);
    QVERIFY2(entry >= 0, qPrintable(value));
    search->setCurrentIndex(entry);
    press(form, "BtnSearch");
}

// isHidden rather than isVisible, because most forms here are never shown on screen and isVisible
// would be false for every control.
void expectStatus(const QWidget& form, const QString& text, const QColor& colour) {
    QVERIFY(!strip(form)->isHidden());
    QCOMPARE(strip(form)->text(), text);
    QCOMPARE(HelpLabels::textColor(strip(form)), colour);
}

// The seven input controls that the delete mode disables once a record is loaded.
const QStringList kDataFields{"TxtName",  "TxtDocument",     "TxtAddress",     "TxtPhone",
                              "TxtEmail", "TxtObservations", "CbnTypeDocument"};

// Two data rows, "client" and "provider"; the single column is read by QFETCH(QString, name).
void addParties() {
    QTest::addColumn<QString>("name");
    QTest::newRow("client") << "client";
    QTest::newRow("provider") << "provider";
}

// The user GERENTE, added before the login dialog was made, logs in.
MenuCarpenter* logInAsManager(frmLogin& login) {
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    if (main) {
        main->showNormal();
        main->resize(1100, 720);
    }
    return main;
}

// Saves a picture only when the screenshot folder variable is set; then the save must succeed, and
// when it is unset nothing happens.
void shoot(QWidget* widget, const QString& file) {
    const QString shots = qEnvironmentVariable("TARVELO_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(widget->grab().save(QDir(shots).filePath(file)));
}

} // namespace

// Slots ending in _data feed rows to the slot of the same name without the suffix; each row runs
// with a fresh TestProgram.
class TestPartyScreens : public QObject {
    Q_OBJECT
private slots:
    void loadPreparesAnEmptyScreen_data() { addParties(); }
    void loadPreparesAnEmptyScreen();
    void longSearchListReadsItsEntriesWhenAsked();
    void createStoresUpperCaseAndListsEachInTheGrid_data() { addParties(); }
    void createStoresUpperCaseAndListsEachInTheGrid();
    void duplicateDocumentIsRefused_data() { addParties(); }
    void duplicateDocumentIsRefused();
    void invalidEmailBlocksCreateAndModifyNotDelete_data();
    void invalidEmailBlocksCreateAndModifyNotDelete();
    void modifyKeepsTheStoredDocumentType_data() { addParties(); }
    void modifyKeepsTheStoredDocumentType();
    void deleteDisablesTheFieldsForGood_data() { addParties(); }
    void deleteDisablesTheFieldsForGood();
    void noChoiceIsRefused_data();
    void noChoiceIsRefused();
    void actionsHitTheLoadedRecord_data();
    void actionsHitTheLoadedRecord();
    void apostropheNameIsFoundByName_data() { addParties(); }
    void apostropheNameIsFoundByName();
    void deleteRefusedByTheRecordsKeepsTheRow_data() { addParties(); }
    void deleteRefusedByTheRecordsKeepsTheRow();
    void typedDocumentTypeMustBeOneOfTheList();
    void mainWindowCommandsSwitchTheOneScreen_data() { addParties(); }
    void mainWindowCommandsSwitchTheOneScreen();
    void modeSwitchForgetsTheLoadedRecord_data() { addParties(); }
    void modeSwitchForgetsTheLoadedRecord();
    void createClientButtonSharesTheMenuScreen_data();
    void createClientButtonSharesTheMenuScreen();
    void freeTextsKeepToTheirLimits_data() { addParties(); }
    void freeTextsKeepToTheirLimits();
};

// The screen as built, before any menu command: its size, hidden helpers, combo contents and empty
// grid.
void TestPartyScreens::loadPreparesAnEmptyScreen() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    std::unique_ptr<QWidget> form = makeScreen(name);

    // Client: 12870/15 = 858 by 6400/15 = 426 pixels; provider: 849 by 400.
    QCOMPARE(form->size(), QSize(p.width / 15, p.loadHeight / 15));
    for (const char* hidden :
         {"LblhelpName", "LblhelpDoc", "LlbhelpPhone", "LblhelpEmail", "LblEditCrud"})
        QVERIFY2(label(*form, hidden)->isHidden(), hidden);
    QVERIFY(strip(*form)->isHidden());
    QCOMPARE(
        label(*form, "LblhelpEmail")->text(),
        QStringLiteral("<-- El formato del correo no es el correcto falta el (@) o la extencion"));
    QCOMPARE(label(*form, "LblEditCrud")->text(),
             QStringLiteral("<-- Debe seleccionar una opción"));
    QCOMPARE(label(*form, "LlbhelpPhone")->text(), QStringLiteral("<-- Campo Obligatorio!"));

    QComboBox* types = combo(*form, "CbnTypeDocument");
    // Five entries, index 1 being "NIT"; the placeholder is what is shown, not a chosen entry.
    QCOMPARE(types->count(), 5);
    QCOMPARE(types->itemText(1), QStringLiteral("NIT"));
    QCOMPARE(types->currentText(), kChoose);
    QCOMPARE(combo(*form, "CbnSearch")->currentText(), kChoose);
    QCOMPARE(child<QAbstractButton>(*form, "Opdoc")->text(), QStringLiteral("Documento"));
    QCOMPARE(child<QAbstractButton>(*form, "OpName")->text(), QStringLiteral("Nombre"));
    QCOMPARE(child<QAbstractButton>(*form, "BtnSearch")->text(), QStringLiteral("BUSCAR"));
    QCOMPARE(child<QAbstractButton>(*form, "BtnExit")->text(), QStringLiteral("SALIR"));

    auto* grid = child<FlexGrid>(*form, "GridList");
    QVERIFY(grid->isHidden());
    // One row means the header only; each of the six columns gets its title.
    QCOMPARE(grid->Rows(), 1);
    QCOMPARE(grid->Cols(), 6);
    const QStringList headers{p.firstHeader, "N° Documento", "Telefono",
                              "Dirección",   "Correo",       "Observaciones"};
    for (int col = 0; col < 6; ++col)
        QCOMPARE(grid->TextMatrix(0, col), headers[col]);

    // The document number keeps to a number.
    edit(*form, "TxtDocument")->setText(QStringLiteral("12a"));
    // A letter in the document number raises one box, taken here, and the field keeps only the
    // digits typed before it.
    const Messages::Box numeric = program.messages().take();
    QCOMPARE(numeric.text, QStringLiteral("Solo acepta numero  "));
    QCOMPARE(edit(*form, "TxtDocument")->text(), QStringLiteral("12"));

    // With nothing stored, the list lookup says so and the search list stays empty.
    applyCommand(*form, p.modifyCommand);
    // The lookup text names the client for both parties.
    QCOMPARE(program.messages().take().text, QStringLiteral("El cliente ingresado NO existe!!!"));
    QCOMPARE(combo(*form, "CbnSearch")->count(), 0);
    QCOMPARE(combo(*form, "CbnSearch")->currentText(), kChoose);
    // Fails if any message box was raised but not taken by the test.
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Names and other text are stored upper-case, with today's date and the logged-in user; each
// created party is appended to the grid, and the form grows to show it.
void TestPartyScreens::createStoresUpperCaseAndListsEachInTheGrid() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.createCommand);
    auto* grid = child<FlexGrid>(*form, "GridList");

    fill(*form, {"maría pérez", 1, "900123", "3001234567", "calle 5 # 10-20", "maria@correo.com",
                 "paga de contado"});
    press(*form, "BtnCreate");

    expectStatus(*form, p.created, kDarkGreen);
    QCOMPARE(count(program, p), 1);
    // max(Id) is the row just created, since the table started empty.
    const QVariantList row = storedRow(
        program, p,
        program.value(QStringLiteral("SELECT max(Id) FROM %1").arg(p.table)).toLongLong());
    QCOMPARE(row,
             (QVariantList{"MARÍA PÉREZ", 1, "900123", "CALLE 5 # 10-20", "3001234567",
                           "MARIA@CORREO.COM", "PAGA DE CONTADO", user.id, Dates::todayStored()}));
    // The first created row makes the grid visible and the form grow, e.g. 7875/15 = 525 pixels
    // for the client.
    QCOMPARE(form->height(), p.gridHeight / 15);
    QVERIFY(!grid->isHidden());
    // Header plus one data row.
    QCOMPARE(grid->Rows(), 2);
    const QStringList first{"MARÍA PÉREZ",     "900123",           "3001234567",
                            "CALLE 5 # 10-20", "MARIA@CORREO.COM", "PAGA DE CONTADO"};
    for (int col = 0; col < 6; ++col)
        QCOMPARE(grid->TextMatrix(1, col), first[col]);
    // After a create every field is cleared, ready for the next party.
    for (const char* field : {"TxtName", "TxtDocument", "TxtPhone", "TxtAddress", "TxtEmail"})
        QVERIFY2(edit(*form, field)->text().isEmpty(), field);
    QVERIFY(child<QPlainTextEdit>(*form, "TxtObservations")->toPlainText().isEmpty());
    QCOMPARE(combo(*form, "CbnTypeDocument")->currentText(), kChoose);

    // The next one, with an apostrophe and no e-mail, goes under it.
    fill(*form, {"o'brien y cía", 0, "800", "601", "", "", ""});
    press(*form, "BtnCreate");

    expectStatus(*form, p.created, kDarkGreen);
    QCOMPARE(count(program, p), 2);
    QCOMPARE(grid->Rows(), 3);
    // Row 2, below the first party, holds the upper-cased name with its apostrophe kept.
    QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("O'BRIEN Y CÍA"));
    QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("800"));
    QCOMPARE(program.value(QStringLiteral("SELECT IdDocument FROM %1 WHERE Name = ?").arg(p.table),
                           {"O'BRIEN Y CÍA"}),
             QVariant(0));
    // Banded, the number columns centred, every column as wide as its widest text.
    QCOMPARE(grid->cellBackColor(1, 0), QColor(209, 222, 253));
    QCOMPARE(grid->cellBackColor(2, 3), QColor(233, 233, 233));
    // Columns 1 (document) and 2 (phone) are centred; the name in column 0 is not.
    QVERIFY(grid->cellAlignment(2, 1).testFlag(Qt::AlignHCenter));
    QVERIFY(grid->cellAlignment(1, 2).testFlag(Qt::AlignHCenter));
    QVERIFY(!grid->cellAlignment(1, 0).testFlag(Qt::AlignHCenter));
    // (widths are kept in whole pixels of 15 twips)
    QVERIFY(grid->ColWidth(0) + 15 >
            grid->fontMetrics().horizontalAdvance(QStringLiteral("O'BRIEN Y CÍA")) * 15 + 400);
    QVERIFY(grid->ColWidth(4) + 15 >
            grid->fontMetrics().horizontalAdvance(QStringLiteral("MARIA@CORREO.COM")) * 15 + 400);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A document number already in this party's table is refused whatever the type; numbers in the
// other party's table do not count.
void TestPartyScreens::duplicateDocumentIsRefused() {
    QFETCH(QString, name);
    const Party& p = party(name);
    const Party& other = party(name == QLatin1String("client") ? "provider" : "client");
    TestProgram program;
    LoggedIn user(program);
    // The same number 900 with type 1; the screen below types it with type 3.
    store(program, p.table, {"EXISTENTE", 1, "900"});
    store(program, other.table, {"DEL OTRO LADO", 1, "555"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.createCommand);

    // Another type does not make the number another one; the message shows the name as typed.
    fill(*form, {"Juan Ruiz", 3, "900"});
    press(*form, "BtnCreate");

    // For the client this reads "el Cliente  Juan Ruiz   ya existe en la base de datos!!!", with
    // the name as typed and not upper-cased.
    const QString text =
        p.duplicate + QStringLiteral("Juan Ruiz   ya existe en la base de datos!!!");
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, Messages::Icon::Information);
    QCOMPARE(box.buttons, Messages::Buttons::Ok);
    QCOMPARE(box.title, QStringLiteral("Información!"));
    // The same text is also left on the strip, in red.
    expectStatus(*form, text, kDarkRed);
    QCOMPARE(count(program, p), 1);
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("Juan Ruiz"));
    // Nothing was created, so the grid still holds only its header.
    QCOMPARE(child<FlexGrid>(*form, "GridList")->Rows(), 1);

    // A number only the other table holds is no duplicate here.
    edit(*form, "TxtDocument")->setText(QStringLiteral("555"));
    press(*form, "BtnCreate");
    expectStatus(*form, p.created, kDarkGreen);
    QCOMPARE(count(program, p), 2);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Six rows: for each party, create and modify are blocked and delete is not.
void TestPartyScreens::invalidEmailBlocksCreateAndModifyNotDelete_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("blocked");
    for (const char* name : {"client", "provider"}) {
        QTest::addRow("%s create", name) << name << "create" << true;
        QTest::addRow("%s modify", name) << name << "modify" << true;
        QTest::addRow("%s delete", name) << name << "delete" << false;
    }
}

// An e-mail without "@" stops create and modify with the e-mail help shown, but a delete of such a
// record goes through.
void TestPartyScreens::invalidEmailBlocksCreateAndModifyNotDelete() {
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(bool, blocked);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    // A record with an address left empty and an e-mail lacking "@".
    Record record{"CON CORREO MALO", 1, "700", "601", "", "correo-sin-arroba.com"};
    // Only modify and delete need a stored row; create gets id 0 and an empty table.
    const qint64 id = mode == QLatin1String("create") ? 0 : store(program, p.table, record);
    std::unique_ptr<QWidget> form = makeScreen(name);
    if (mode == QLatin1String("create")) {
        applyCommand(*form, p.createCommand);
        fill(*form, record);
    } else {
        applyCommand(*form, mode == QLatin1String("modify") ? p.modifyCommand : p.removeCommand);
        load(*form, "700");
        // The stored e-mail is loaded as stored, so the check runs on loaded data too.
        QCOMPARE(edit(*form, "TxtEmail")->text(), QStringLiteral("correo-sin-arroba.com"));
    }

    press(*form, "BtnCreate");

    if (blocked) {
        QVERIFY(!label(*form, "LblhelpEmail")->isHidden());
        if (mode == QLatin1String("create"))
            shoot(form.get(), name + QStringLiteral("_refused.png"));
        expectStatus(*form, p.missing, kDarkRed);
        // A refused create leaves the table empty; a refused modify leaves the one stored row.
        QCOMPARE(count(program, p), mode == QLatin1String("create") ? 0 : 1);
        if (id)
            QCOMPARE(storedRow(program, p, id).value(8), QVariant("2020-01-01"));
    } else {
        QVERIFY(label(*form, "LblhelpEmail")->isHidden());
        expectStatus(*form, p.deleted, kDarkGreen);
        QCOMPARE(count(program, p), 0);
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The document search list is backed by a PagedList that counts its entries when opened and reads
// rows page by page only as entries are asked for.
void TestPartyScreens::longSearchListReadsItsEntriesWhenAsked() {
    TestProgram program;
    LoggedIn user(program);
    // 600 clients, documents 1000 to 1599 in the order of their Ids.
    QVERIFY(program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 1599) "
        "INSERT INTO Client (Name, IdDocument, Documents, CreateDate) "
        "SELECT 'CLIENTE ' || CAST(i AS TEXT), 1, CAST(i AS TEXT), '2020-01-01' FROM n"));
    std::unique_ptr<QWidget> form = makeScreen(QStringLiteral("client"));
    applyCommand(*form, QStringLiteral("ClientChange"));
    QComboBox* search = combo(*form, "CbnSearch");
    QCOMPARE(search->count(), 600);
    QCOMPARE(search->currentText(), kChoose);
    // Opening the screen counted the entries; at most the first page is read.
    const auto* entries = qobject_cast<const PagedList*>(search->model());
    QVERIFY(entries);
    // Opening counted 600 entries without reading them all; at most kPage rows have been read so
    // far.
    QVERIFY(entries->read() <= PagedList::kPage);

    // A client deleted by another counter before its page is read leaves an empty entry at the
    // end, without a word; every other entry is there with its Id, in order.
    QVERIFY(program.exec("DELETE FROM Client WHERE Documents = '1300'"));
    // Later pages are read without 1300, so everything after it moves up one: 1599 sits at 598,
    // and entry 599 reads empty.
    QCOMPARE(search->findText(QStringLiteral("1599")), 598);
    QCOMPARE(search->itemText(599), QString());
    QCOMPARE(search->itemText(299), QStringLiteral("1299"));
    QCOMPARE(search->itemText(300), QStringLiteral("1301"));
    // The item data of an entry is the client's Id, which the search uses to load it.
    QCOMPARE(search->itemData(598).toLongLong(),
             program.value("SELECT Id FROM Client WHERE Documents = '1599'").toLongLong());

    load(*form, QStringLiteral("1599"));
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("CLIENTE 1599"));
    // The other list replaces this one.
    press(*form, "OpName");
    QCOMPARE(search->count(), 599);
    QCOMPARE(search->findText(QStringLiteral("CLIENTE 1000")), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// In modify mode the body stays hidden until a record is loaded; saving keeps the stored document
// type, and it writes the edited texts with today's date and the current user.
void TestPartyScreens::modifyKeepsTheStoredDocumentType() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    const qint64 id =
        store(program, p.table, {"ANTES", 1, "900", "601", "CRA 1", "A@B.COM", "NOTA"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.modifyCommand);
    QVERIFY(child(*form, "FrmBody")->isHidden());
    QVERIFY(child<QAbstractButton>(*form, "Opdoc")->isChecked());
    // The document list holds the single stored number.
    QCOMPARE(combo(*form, "CbnSearch")->count(), 1);

    load(*form, "900");

    QVERIFY(!child(*form, "FrmBody")->isHidden());
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("ANTES"));
    QCOMPARE(combo(*form, "CbnTypeDocument")->currentText(), QStringLiteral("NIT"));
    QCOMPARE(edit(*form, "TxtDocument")->text(), QStringLiteral("900"));
    QCOMPARE(edit(*form, "TxtPhone")->text(), QStringLiteral("601"));
    QCOMPARE(edit(*form, "TxtAddress")->text(), QStringLiteral("CRA 1"));
    QCOMPARE(edit(*form, "TxtEmail")->text(), QStringLiteral("A@B.COM"));
    QCOMPARE(child<QPlainTextEdit>(*form, "TxtObservations")->toPlainText(),
             QStringLiteral("NOTA"));

    // Index 3 is picked, yet the stored IdDocument below stays 1.
    combo(*form, "CbnTypeDocument")->setCurrentIndex(3);
    edit(*form, "TxtName")->setText(QStringLiteral("después"));
    edit(*form, "TxtDocument")->setText(QStringLiteral("901"));
    edit(*form, "TxtEmail")->setText(QStringLiteral("nuevo@correo.net"));
    press(*form, "BtnCreate");

    expectStatus(*form, p.modified, kDarkGreen);
    // Name and e-mail are upper-cased; phone, address and notes keep their loaded values.
    QCOMPARE(storedRow(program, p, id),
             (QVariantList{"DESPUÉS", 1, "901", "CRA 1", "601", "NUEVO@CORREO.NET", "NOTA", user.id,
                           Dates::todayStored()}));
    QVERIFY(edit(*form, "TxtName")->text().isEmpty());
    QCOMPARE(combo(*form, "CbnSearch")->currentText(), kChoose);
    QCOMPARE(combo(*form, "CbnTypeDocument")->currentText(), kChoose);
    // The list keeps the number it was loaded with.
    QCOMPARE(combo(*form, "CbnSearch")->itemText(0), QStringLiteral("900"));
    QVERIFY(child<FlexGrid>(*form, "GridList")->isHidden());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Loading in delete mode disables every data field; deleting removes only that row, and the fields
// stay disabled even after a switch to create.
void TestPartyScreens::deleteDisablesTheFieldsForGood() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    store(program, p.table, {"SE VA", 2, "123"});
    // Kept to check that the delete hit only the loaded record.
    const qint64 stays = store(program, p.table, {"SE QUEDA", 2, "456"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.removeCommand);

    load(*form, "123");

    for (const QString& field : kDataFields)
        QVERIFY2(!child(*form, field)->isEnabled(), qPrintable(field));
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("SE VA"));

    press(*form, "BtnCreate");

    expectStatus(*form, p.deleted, kDarkGreen);
    QCOMPARE(count(program, p), 1);
    // The other party's row is still there.
    QVERIFY(!storedRow(program, p, stays).isEmpty());
    QVERIFY(edit(*form, "TxtName")->text().isEmpty());
    // Nothing on the screen enables them again, a switch of mode neither.
    applyCommand(*form, p.createCommand);
    for (const QString& field : kDataFields)
        QVERIFY2(!child(*form, field)->isEnabled(), qPrintable(field));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Eight rows: each party, each of modify and delete, with either the action or the search button
// pressed first.
void TestPartyScreens::noChoiceIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("button");
    for (const char* name : {"client", "provider"}) {
        for (const char* mode : {"modify", "delete"}) {
            QTest::addRow("%s %s action", name, mode) << name << mode << "BtnCreate";
            QTest::addRow("%s %s search", name, mode) << name << mode << "BtnSearch";
        }
    }
}

// With nothing chosen in the search list, both buttons refuse and leave the stored row untouched,
// even with data typed into the fields.
void TestPartyScreens::noChoiceIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, button);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    const qint64 id = store(program, p.table, {"QUIETO", 1, "900", "601"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, mode == QLatin1String("modify") ? p.modifyCommand : p.removeCommand);
    edit(*form, "TxtName")->setText(QStringLiteral("OTRO NOMBRE"));
    edit(*form, "TxtDocument")->setText(QStringLiteral("1"));
    edit(*form, "TxtPhone")->setText(QStringLiteral("2"));
    // Index 0 is a real entry; only the search choice is missing.
    combo(*form, "CbnTypeDocument")->setCurrentIndex(0);

    press(*form, button);

    QVERIFY(!label(*form, "LblEditCrud")->isHidden());
    // Search gives the not-chosen text and the action gives the missing-fields text; for the
    // client the two are the same words.
    expectStatus(*form, button == QLatin1String("BtnSearch") ? p.notChosen : p.missing, kDarkRed);
    QCOMPARE(storedRow(program, p, id).value(0), QVariant("QUIETO"));
    QCOMPARE(count(program, p), 1);
    if (button == QLatin1String("BtnSearch")) {
        // The body is shown after a refused search, though nothing was loaded.
        QVERIFY(!child(*form, "FrmBody")->isHidden());
        shoot(form.get(), name + QStringLiteral("_no_choice_") + mode + QStringLiteral(".png"));
        // A choice made, the mark goes.
        load(*form, "900");
        QVERIFY(label(*form, "LblEditCrud")->isHidden());
        QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("QUIETO"));
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Four rows: each party in modify and in delete mode.
void TestPartyScreens::actionsHitTheLoadedRecord_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    for (const char* name : {"client", "provider"}) {
        QTest::addRow("%s modify", name) << name << "modify";
        QTest::addRow("%s delete", name) << name << "delete";
    }
}

// The action always applies to the record last loaded by BUSCAR, never to what the search box
// shows; after the action nothing is loaded any more.
void TestPartyScreens::actionsHitTheLoadedRecord() {
    QFETCH(QString, name);
    QFETCH(QString, mode);
    const Party& p = party(name);
    const bool modify = mode == QLatin1String("modify");
    TestProgram program;
    LoggedIn user(program);
    const qint64 loaded = store(program, p.table, {"CARGADO", 1, "100", "601"});
    const qint64 named = store(program, p.table, {"NOMBRADO", 1, "200", "602"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, modify ? p.modifyCommand : p.removeCommand);

    // Typed into the box without "BUSCAR": nothing is loaded, nothing is written.
    combo(*form, "CbnSearch")->setEditText(QStringLiteral("200"));
    fill(*form, {"ESCRITO", 1, "300"});
    press(*form, "BtnCreate");
    QVERIFY(!label(*form, "LblEditCrud")->isHidden());
    expectStatus(*form, p.missing, kDarkRed);
    QCOMPARE(storedRow(program, p, named).value(0), QVariant("NOMBRADO"));

    // A value no record holds: the lookup says so and the fields keep what they hold.
    combo(*form, "CbnSearch")->setEditText(QStringLiteral("999"));
    // An unknown value raises the lookup box, taken here, and changes no field.
    press(*form, "BtnSearch");
    QCOMPARE(program.messages().take().text, QStringLiteral("La consulta realizada NO existe!!!"));
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("ESCRITO"));

    load(*form, "100");
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("CARGADO"));
    // The box now names the other record; the action still belongs to the loaded one.
    combo(*form, "CbnSearch")->setEditText(QStringLiteral("200"));
    if (modify)
        edit(*form, "TxtName")->setText(QStringLiteral("CAMBIADO"));
    press(*form, "BtnCreate");

    expectStatus(*form, modify ? p.modified : p.deleted, kDarkGreen);
    QCOMPARE(storedRow(program, p, named).value(0), QVariant("NOMBRADO"));
    if (modify)
        QCOMPARE(storedRow(program, p, loaded).value(0), QVariant("CAMBIADO"));
    else
        QVERIFY(storedRow(program, p, loaded).isEmpty());
    // Modify leaves both rows in place; delete leaves only the named one.
    QCOMPARE(count(program, p), modify ? 2 : 1);

    // Cleared: the next action has nothing loaded.
    combo(*form, "CbnSearch")->setEditText(QStringLiteral("200"));
    press(*form, "BtnCreate");
    expectStatus(*form, p.missing, kDarkRed);
    QCOMPARE(count(program, p), modify ? 2 : 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Switching mode through the menu drops the record loaded in the previous mode, so an action right
// after the switch is refused.
void TestPartyScreens::modeSwitchForgetsTheLoadedRecord() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    const qint64 shown = store(program, p.table, {"ALFA", 1, "100", "601"});
    store(program, p.table, {"BETA", 1, "200", "602"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.modifyCommand);
    load(*form, "100");
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("ALFA"));

    // The menu switches the screen to delete; BETA is picked but never searched for.
    applyCommand(*form, p.removeCommand);
    QComboBox* search = combo(*form, "CbnSearch");
    // BETA is selected in the list but BUSCAR is not pressed.
    search->setCurrentIndex(search->findText(QStringLiteral("200")));
    press(*form, "BtnCreate");

    expectStatus(*form, p.missing, kDarkRed);
    QCOMPARE(count(program, p), 2);
    // ALFA, loaded under modify, survives the delete attempt.
    QCOMPARE(storedRow(program, p, shown).value(0), QVariant("ALFA"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A name holding an apostrophe can be chosen from the name list, loaded and saved without changing
// the name.
void TestPartyScreens::apostropheNameIsFoundByName() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    const qint64 id = store(program, p.table, {"O'BRIEN", 0, "321", "601"});
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.modifyCommand);
    QComboBox* search = combo(*form, "CbnSearch");
    // The document list is 2500/15 = 166 pixels wide; the name list below widens to 5865/15 = 391.
    QCOMPARE(search->width(), 2500 / 15);
    QCOMPARE(search->itemText(0), QStringLiteral("321"));

    press(*form, "OpName");

    QCOMPARE(search->width(), 5865 / 15);
    QCOMPARE(search->count(), 1);
    QCOMPARE(search->currentText(), kChoose);
    load(*form, "O'BRIEN");
    QCOMPARE(edit(*form, "TxtDocument")->text(), QStringLiteral("321"));
    // Stored type 0 loads as combo index 0.
    QCOMPARE(combo(*form, "CbnTypeDocument")->currentIndex(), 0);
    edit(*form, "TxtPhone")->setText(QStringLiteral("3109998877"));
    press(*form, "BtnCreate");

    expectStatus(*form, p.modified, kDarkGreen);
    QCOMPARE(storedRow(program, p, id).value(0), QVariant("O'BRIEN"));
    // Column 4 is Phone in storedRow's order.
    QCOMPARE(storedRow(program, p, id).value(4), QVariant("3109998877"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A party that other records refer to cannot be deleted: the screen shows the refusal box and a
// red strip, and the row stays.
void TestPartyScreens::deleteRefusedByTheRecordsKeepsTheRow() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    const qint64 id = store(program, p.table, {"CON HISTORIA", 1, "900", "601"});
    // A project points at the client, or a price-list entry points at the provider.
    if (name == QLatin1String("client"))
        QVERIFY(program.exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, "
                                            "State_Project, Id_Client) VALUES ('Factura', "
                                            "'inicial', ?)"),
                             {id}));
    else
        QVERIFY(program.exec(QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, "
                                            "Id_TC_Measure, Id_Provider, Price) VALUES (0, 1, ?, "
                                            "'1000')"),
                             {id}));
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.removeCommand);
    load(*form, "900");

    press(*form, "BtnCreate");

    const Messages::Box box = program.messages().take();
    // Only part of the refusal box's text is checked; the rest is not fixed by this test.
    QVERIFY2(box.text.contains(QStringLiteral("no se puede eliminar")), qPrintable(box.text));
    expectStatus(*form, QStringLiteral("No elimino revisar insercion a la BD!"), kDarkRed);
    QCOMPARE(storedRow(program, p, id).value(0), QVariant("CON HISTORIA"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The document-type combo accepts typed text only when it matches one of its entries.
void TestPartyScreens::typedDocumentTypeMustBeOneOfTheList() {
    TestProgram program;
    LoggedIn user(program);
    Client_Crud form;
    applyCommand(form, "ClientCreate");
    fill(form, {"TIPO ESCRITO", 0, "11"});

    // Text that is not in the list marks the document help and blocks the create.
    combo(form, "CbnTypeDocument")->setEditText(QStringLiteral("CARNET"));
    press(form, "BtnCreate");
    QVERIFY(!label(form, "LblhelpDoc")->isHidden());
    expectStatus(form, party("client").missing, kDarkRed);
    QCOMPARE(count(program, party("client")), 0);

    // Typed as the list writes it, it is that entry.
    combo(form, "CbnTypeDocument")->setEditText(QStringLiteral("PASAPORTE"));
    press(form, "BtnCreate");
    QVERIFY(label(form, "LblhelpDoc")->isHidden());
    expectStatus(form, party("client").created, kDarkGreen);
    QCOMPARE(program.value(QStringLiteral("SELECT IdDocument FROM Client")), QVariant(3));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The whole flow through a logged-in main window: each of the three menu commands reuses one MDI
// sub-window holding the one screen, retitling it and switching its mode.
void TestPartyScreens::mainWindowCommandsSwitchTheOneScreen() {
    QFETCH(QString, name);
    const Party& p = party(name);
    const QString formName = name == QLatin1String("client") ? "Client_Crud" : "Provider_Crud";
    TestProgram program;
    // A wallpaper file in the program's folder is named in Config, so the main window opens with
    // it.
    const QString wallpaper = QDir(program.folder()).filePath(QStringLiteral("wallpaper.png"));
    QVERIFY(Pictures::wallpaper(QSize(1100, 720)).save(wallpaper));
    QVERIFY(
        program.exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"), {wallpaper}));
    // This row gets Id 1, so the first row created through the window gets Id 2.
    store(program, p.table,
          {"CARPINTERÍA EL ROBLE", 1, "900555", "6014445566", "CRA 9 # 12-30", "ROBLE@MADERAS.COM",
           "ENTREGA LOS VIERNES"});
    // The user is added before the login dialog is built, as logInAsManager requires.
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
    frmLogin login;
    MenuCarpenter* main = logInAsManager(login);
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const qint64 gerente =
        program.value(QStringLiteral("SELECT Id FROM Users WHERE Nick = 'GERENTE'")).toLongLong();

    // Create.
    main->findChild<QAction*>(p.createCommand)->trigger();
    QWidget* form = main->openScreen(formName);
    QVERIFY(form);
    QCOMPARE(form->metaObject()->className(), formName.toLatin1().constData());
    auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), p.createTitle);
    // Create mode hides the search frame and shows the body at the loading height.
    QVERIFY(child(*form, "FrmClient")->isHidden());
    QVERIFY(!child(*form, "FrmBody")->isHidden());
    QCOMPARE(child<QAbstractButton>(*form, "BtnCreate")->text(), p.create);
    QCOMPARE(form->height(), p.loadHeight / 15);
    fill(*form, {"maderas del sur", 1, "811222", "3154443322", "av 68 # 4-10",
                 "ventas@maderasdelsur.com", "crédito a 30 días"});
    press(*form, "BtnCreate");
    expectStatus(*form, p.created, kDarkGreen);
    // Column 7, the user column, holds the manager who is logged in.
    QCOMPARE(storedRow(program, p, 2).value(7), QVariant(gerente));
    fill(*form, {"hernán gómez", 0, "79111222", "3009876543", "calle 80 # 20-15", "", ""});
    press(*form, "BtnCreate");
    // The second create shows the grid, so the form takes the grid height and the sub-window must
    // be at least that tall.
    QCOMPARE(form->height(), p.gridHeight / 15);
    QVERIFY(window->geometry().height() >= form->height());
    QVERIFY(window->contentsRect().height() >= form->height());
    shoot(window, name + QStringLiteral("_create.png"));

    // Modify: the same window, switched.
    main->findChild<QAction*>(p.modifyCommand)->trigger();
    // openScreen finds the open screen instead of opening a second one.
    QCOMPARE(main->openScreen(formName), form);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(window->windowTitle(), p.modifyTitle);
    QCOMPARE(child<QAbstractButton>(*form, "BtnCreate")->text(), p.modify);
    QVERIFY(!child(*form, "FrmClient")->isHidden());
    QVERIFY(child(*form, "FrmBody")->isHidden());
    QVERIFY(child<QAbstractButton>(*form, "Opdoc")->isChecked());
    // One stored row and two created rows.
    QCOMPARE(combo(*form, "CbnSearch")->count(), 3);
    load(*form, "900555");
    QCOMPARE(edit(*form, "TxtName")->text(), QStringLiteral("CARPINTERÍA EL ROBLE"));
    // Saving with nothing changed still counts as a successful modify.
    press(*form, "BtnCreate"); // unchanged: a clean modify
    expectStatus(*form, p.modified, kDarkGreen);
    load(*form, "900555");
    shoot(window, name + QStringLiteral("_modify.png"));

    // Delete: still the same window.
    main->findChild<QAction*>(p.removeCommand)->trigger();
    QCOMPARE(main->openScreen(formName), form);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(window->windowTitle(), p.removeTitle);
    QCOMPARE(child<QAbstractButton>(*form, "BtnCreate")->text(), p.remove);
    QVERIFY(child(*form, "FrmBody")->isHidden());
    // Switching to the name list allows loading by the upper-cased stored name.
    press(*form, "OpName");
    load(*form, "HERNÁN GÓMEZ");
    QVERIFY(!edit(*form, "TxtName")->isEnabled());
    shoot(window, name + QStringLiteral("_delete.png"));
    press(*form, "BtnCreate");
    expectStatus(*form, p.deleted, kDarkGreen);
    // Three rows less the one deleted.
    QCOMPARE(count(program, p), 2);
    shoot(main, name + QStringLiteral("_main_window.png"));

    press(*form, "BtnExit");
    // Closing may finish after the click returns, so the check retries until the screen is gone.
    QTRY_VERIFY(!main->openScreen(formName));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Role 3 sees every menu; role 1 is the sales operator.
void TestPartyScreens::createClientButtonSharesTheMenuScreen_data() {
    QTest::addColumn<int>("role");
    QTest::newRow("every menu") << 3;
    // The sales screens open the client screen even where the clients' menu is hidden.
    QTest::newRow("sales operator") << 1;
}

// Screens inside the main window open the client screen through their ScreenHost, in create mode;
// repeated requests bring back the same screen.
void TestPartyScreens::createClientButtonSharesTheMenuScreen() {
    QFETCH(int, role);
    TestProgram program;
    program.addUser(QStringLiteral("VENDEDOR"), QStringLiteral("clave"), role);
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("VENDEDOR"), QStringLiteral("clave"));
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // A screen of the main window stands for the sales screen with the button.
    auto* caller = new QWidget;
    main->mdiArea()->addSubWindow(caller)->show();

    // The host is found from the calling widget itself.
    ScreenHost* host = ScreenHost::of(caller);
    QVERIFY(host);
    QVERIFY(host->openCommand(QStringLiteral("ClientCreate")));
    auto* opened = qobject_cast<Client_Crud*>(main->openScreen("Client_Crud"));
    QVERIFY(opened);
    auto* window = qobject_cast<QMdiSubWindow*>(opened->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Nuevo Cliente"));
    QCOMPARE(child<QAbstractButton>(*opened, "BtnCreate")->text(), QStringLiteral("CREAR CLIENTE"));
    QVERIFY(child(*opened, "FrmClient")->isHidden());
    // The opened screen becomes the active sub-window.
    QCOMPARE(main->mdiArea()->activeSubWindow(), window);

    // The button finds the one client screen again.
    QVERIFY(host->openCommand(QStringLiteral("ClientCreate")));
    QCOMPARE(main->openScreen("Client_Crud"), opened);
    // The caller's window plus the single client screen.
    QCOMPARE(main->mdiArea()->subWindowList().size(), 2);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Every free text of the screen holds to its limit: a paste past it gives one message and
// keeps what fits.
void TestPartyScreens::freeTextsKeepToTheirLimits() {
    QFETCH(QString, name);
    const Party& p = party(name);
    TestProgram program;
    LoggedIn user(program);
    std::unique_ptr<QWidget> form = makeScreen(name);
    applyCommand(*form, p.createCommand);
    // 40,000 characters, far past every limit below.
    const QString digits(40'000, QLatin1Char('7'));
    const QString letters(40'000, QLatin1Char('A'));
    // The field name, its limit, and the text pasted into it; the text is held by reference to the
    // local strings above.
    const struct {
        const char* field;
        int limit;
        const QString& pasted;
    } fields[] = {{"TxtName", TextLimits::kLine, letters},
                  {"TxtDocument", TextLimits::kCode, digits},
                  {"TxtPhone", TextLimits::kCode, digits},
                  {"TxtAddress", TextLimits::kLine, letters},
                  {"TxtEmail", TextLimits::kLine, letters}};
    for (const auto& f : fields) {
        QLineEdit* box = edit(*form, QString::fromLatin1(f.field));
        box->setFocus();
        // insert places the text at the cursor as a paste would; the field keeps only the first
        // limit characters.
        box->insert(f.pasted);
        QVERIFY2(box->text() == f.pasted.left(f.limit), f.field);
        QCOMPARE(program.messages().take().text, Fields::tooLongText(f.limit));
        // One box per paste, and no more once it is taken.
        QVERIFY2(!program.messages().hasBoxes(), f.field);
    }
    auto* observations = child<QPlainTextEdit>(*form, "TxtObservations");
    observations->insertPlainText(letters);
    QCOMPARE(observations->toPlainText(), letters.left(TextLimits::kNote));
    QCOMPARE(program.messages().take().text, Fields::tooLongText(TextLimits::kNote));

    // A valid type and a short e-mail let the create go through with the long texts kept.
    combo(*form, "CbnTypeDocument")->setCurrentIndex(1);
    edit(*form, "TxtEmail")->setText(QStringLiteral("A@B.COM"));
    press(*form, "BtnCreate");
    expectStatus(*form, p.created, kDarkGreen);
    // Name and address hold kLine each, document and phone kCode each, and notes kNote; the e-mail
    // is left out of the sum because it was replaced.
    QCOMPARE(program
                 .value(QStringLiteral("SELECT length(Name) + length(Documents) + length(Phone) + "
                                       "length(StreetAddress) + length(Observations) FROM %1")
                            .arg(p.table))
                 .toInt(),
             2 * TextLimits::kLine + 2 * TextLimits::kCode + TextLimits::kNote);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestPartyScreens)
#include "tst_party_screens.moc"
