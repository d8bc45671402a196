/*
 * Drives the minimum-sale screen, Sale_Easy, through the logged-in main window the way a clerk
 * would, then checks the widgets, the message boxes and the Project and Project_Detail rows.
 * ScreenSession logs in and opens the screen from its menu action. search picks a client and
 * presses BUSCAR, which loads the client, shows the description and value frames and shows the
 * next sale number. typeSale fills both fields before BtnCreate is clicked. A successful save
 * shows the status strip, hides the button and lets TimerEnd close the screen with a message.
 * Every message box a slot causes is taken before VERIFY_NO_UNEXPECTED_BOXES closes it.
 */
#include "Amounts.h"
#include "Client_Crud.h"
#include "Dates.h"
#include "FieldChecks.h"
#include "MenuCarpenter.h"
#include "Sale_Easy.h"
#include "ScreenTestSupport.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ScreenTest;

namespace {

// kChoose is the list's placeholder before a pick. kMissing is shown when fields are missing or no
// client is loaded, and kSearchFirst when BUSCAR is pressed with nothing chosen. kSaved and
// kNotSaved report the outcome of a save.
const QString kChoose = QStringLiteral("Seleccione...");
const QString kMissing =
    QStringLiteral("Para poder generar la Venta Debe llenar los campos en Rojo!!!");
const QString kSearchFirst =
    QStringLiteral("Para poder generar la Venta Debe almenos seleccionar un cliente por favor!");
const QString kSaved = QStringLiteral("Venta realizada con exito!");
const QString kNotSaved = QStringLiteral("No guardo revisar insercion a la BD!");

// Clients are inserted one at a time without an Id, so max(Id) afterwards is the id of the row
// just added.
qint64 addClient(TestProgram& program, const QString& name, const QString& document) {
    program.exec(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, "
                                "Phone, Email, Observations, Id_user, CreateDate) "
                                "VALUES (?, 1, ?, 'CALLE 5 # 10-20', '3001234567', '', '', 1, "
                                "'2026-01-01')"),
                 {name, document});
    return program.value(QStringLiteral("SELECT max(Id) FROM Client")).toLongLong();
}

// An invoice or quotation already stored under the given number.
void addProject(TestProgram& program, const QString& kind, qint64 number, qint64 client) {
    // The row has no detail lines; it only occupies a number of the given kind. This lets a test
    // show that sales count their numbers apart from invoices and quotations.
    program.exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, "
                                "Id_Operator, Id_Client, Description, CreateDate, VR_Total, "
                                "Id_User) VALUES (?, 'inicial', ?, ?, 'MUEBLE', '2026-01-02', "
                                "100000, 1)"),
                 {kind, number, client});
}

// Returns the first column of the query as an int; slots use it for counts and for
// length(Description).
int countOf(const TestProgram& program, const QString& sql) {
    return program.value(sql).toInt();
}

// The program as the clerk has it: logged in as GERENTE, the main window active.
struct ScreenSession {
    // Members are built in declaration order, so addUser runs before frmLogin is constructed;
    // moving userId below login would build the dialog before the user exists. When logIn fails,
    // main stays null and ready() is false.
    explicit ScreenSession(TestProgram& program)
        : userId(program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3)) {
        main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
        if (main) {
            // The window is given a fixed size so screenshots and geometry checks start from a
            // known layout.
            main->showNormal();
            main->resize(1100, 720);
        }
    }
    bool ready() const { return main && QTest::qWaitForWindowActive(main); }

    // "&Venta Minima" from the sales menu.
    Sale_Easy* openSale() const {
        // The screen is fetched by name after the menu action; qobject_cast yields null when no
        // Sale_Easy is open.
        main->findChild<QAction*>(QStringLiteral("SaleEasy"))->trigger();
        return qobject_cast<Sale_Easy*>(main->openScreen(QStringLiteral("Sale_Easy")));
    }

    qint64 userId = 0; // the user exists before the login dialog lists the nicks
    frmLogin login;
    MenuCarpenter* main = nullptr;
};

// Picks the entry from the client list and presses "BUSCAR".
void search(QWidget* form, const QString& entry) {
    // Choosing an entry alone loads no client, as saveBeforeAnySuccessfulSearchIsRefused shows;
    // only the click on BUSCAR does.
    pick(list(form, "CbnSearch"), entry, button(form, "BtnSearch"));
    click(form, "BtnSearch");
}

// The value box is cleared and typed into key by key, so its regrouping runs on each keystroke:
// "1500000" ends as "1.500.000".
void typeSale(QWidget* form, const QString& description, const QString& amount) {
    child<QPlainTextEdit>(form, "TxtDescripProject")->setPlainText(description);
    QLineEdit* value = box(form, "TxtValue");
    value->clear();
    QTest::keyClicks(value, amount);
}

// The strip must be visible and show both the expected text and the expected colour, kSuccess or
// kRefusal.
void expectStatus(QWidget* form, const QString& text, const QColor& colour) {
    QLabel* strip = label(form, "LblhelpGeneral");
    QVERIFY(!strip->isHidden());
    QCOMPARE(strip->text(), text);
    QCOMPARE(HelpLabels::textColor(strip), colour);
}

// A field counts as missing only when its background is exactly Fields::kEmptyRed.
bool markedMissing(QWidget* field) {
    return Fields::background(field) == Fields::kEmptyRed;
}

} // namespace

// Each slot builds its own TestProgram and session; the data slot feeds the slot of the same name.
class TestSaleEasy : public QObject {
    Q_OBJECT
private slots:
    void menuOpensTheScreenReadyToSearch();
    void saleIsStoredWithItsPlaceholderLineAndItsOwnNumber();
    void missingFieldsAreColouredAndNothingIsStored_data();
    void missingFieldsAreColouredAndNothingIsStored();
    void overlongDescriptionIsKeptToItsLimit();
    void amountPastTheLimitIsRefused();
    void saveBeforeAnySuccessfulSearchIsRefused();
    void clientPickedAfterTheSearchIsNotCharged();
    void failedWriteStoresNothing();
    void clientCreatedMeanwhileIsListedOnNextFocus();
};

void TestSaleEasy::menuOpensTheScreenReadyToSearch() {
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    addClient(program, QStringLiteral("ANA ROJAS"), QStringLiteral("52333444"));
    ScreenSession session(program);
    QVERIFY(session.ready());

    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Venta y chicharrones Vorneza"));
    QCOMPARE(form->size(), QSize(11535 / 15, 4395 / 15));
    QCOMPARE(label(form, "Lbltitle_in")->text(), QStringLiteral("VENTA N°"));
    QCOMPARE(form->property("GType_operation").toString(), QStringLiteral("Venta"));
    QCOMPARE(button(form, "BtnCreate")->text(), QStringLiteral("VENTA"));
    QCOMPARE(button(form, "BtnCreateClient")->text(), QStringLiteral("CREAR CLIENTE"));
    QCOMPARE(label(form, "LblValue_Date")->text(), Dates::toShort(QDate::currentDate()));
    QVERIFY(child<QWidget>(form, "FrmDescription")->isHidden());
    QVERIFY(child<QWidget>(form, "FrmValue")->isHidden());
    QVERIFY(label(form, "LblhelpGeneral")->isHidden());
    QVERIFY(!child<QTimer>(form, "TimerEnd")->isActive());

    // By document number, in the order the clients were stored; by name on "Nombre".
    QVERIFY(button(form, "Opdoc")->isChecked());
    QComboBox* clients = list(form, "CbnSearch");
    QCOMPARE(items(clients), (QStringList{"811222", "52333444"}));
    QCOMPARE(clients->currentText(), kChoose);
    QCOMPARE(clients->width(), 2500 / 15);
    click(form, "OpName");
    QCOMPARE(items(clients), (QStringList{"MADERAS DEL SUR", "ANA ROJAS"}));
    QCOMPARE(clients->width(), 5865 / 15);
    QVERIFY(button(form, "BtnSearch")->x() > clients->geometry().right());
    screenshot(window, QStringLiteral("sale_easy_open.png"));

    // The menu finds the one screen again.
    QCOMPARE(session.openSale(), form);
    QCOMPARE(session.main->mdiArea()->subWindowList().size(), 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Invoices 1 to 3 and quotation 1 already exist, yet the first sale is still shown as number 1.
void TestSaleEasy::saleIsStoredWithItsPlaceholderLineAndItsOwnNumber() {
    TestProgram program;
    const qint64 client = addClient(program, QStringLiteral("MADERAS DEL SUR"), "811222");
    // Invoices and quotations have numbers of their own.
    for (qint64 number = 1; number <= 3; ++number)
        addProject(program, QStringLiteral("Factura"), number, client);
    addProject(program, QStringLiteral("Cotización"), 1, client);
    ScreenSession session(program);
    QVERIFY(session.ready());

    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    search(form, QStringLiteral("811222"));
    QVERIFY(!child<QWidget>(form, "FrmDescription")->isHidden());
    QVERIFY(!child<QWidget>(form, "FrmValue")->isHidden());
    QCOMPARE(label(form, "LbltittleInfo")->text(), QStringLiteral("CLIENTE: MADERAS DEL SUR"));
    QCOMPARE(label(form, "LblNumber")->text(), QStringLiteral("1"));

    typeSale(form, QStringLiteral("Repisa de pino, entregada"), QStringLiteral("1500000"));
    QCOMPARE(box(form, "TxtValue")->text(), QStringLiteral("1.500.000"));
    QCOMPARE(label(form, "LblValueView")->text(), QStringLiteral("1.500.000"));
    screenshot(form->parentWidget(), QStringLiteral("sale_easy_searched.png"));
    click(form, "BtnCreate");

    expectStatus(form, kSaved, kSuccess);
    QVERIFY(button(form, "BtnCreate")->isHidden());
    QCOMPARE(label(form, "LblNumber")->text(), QStringLiteral("1"));
    screenshot(form->parentWidget(), QStringLiteral("sale_easy_saved.png"));
    const QVector<QVariantList> sale = program.rows(
        QStringLiteral("SELECT Id, State_Project, Id_Operator, Id_Client, Description, "
                       "CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, "
                       "VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User "
                       "FROM Project WHERE CampoType_Operator = 'Venta'"));
    QCOMPARE(sale.size(), 1);
    const qint64 saleId = sale[0][0].toLongLong();
    // The header is stored as 'Cancelado', number 1, dated today, with zero manufacture time.
    // Every money column is zero except VR_Total, which holds 1500000, and Id_User is the
    // logged-in user.
    QCOMPARE(sale[0].mid(1),
             (QVariantList{"Cancelado", 1, client, "Repisa de pino, entregada",
                           Dates::todayStored(), 0, 0, 0, 0, 0, 0, 1500000, 0, 0, session.userId}));
    // The sale has exactly one detail line, of kind Venta, with N/A texts and zero quantity and
    // prices.
    QCOMPARE(program.rows(QStringLiteral("SELECT Id_Project, CampoType, Description, Measure, "
                                         "Quantity, VR_Unit, VR_Total FROM Project_Detail")),
             (QVector<QVariantList>{{saleId, "Venta", "N/A", "N/A", 0, 0, 0}}));

    // A second later the screen says why it closes, and closes.
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    const Messages::Box closing = program.messages().take();
    QCOMPARE(closing.text, QStringLiteral("Por su seguridad cerramos la ventana actual"));
    QCOMPARE(closing.icon, Messages::Icon::None);
    QCOMPARE(closing.title, QString());
    QVERIFY(!closing.platformTitle); // no title at all

    // The next sale is number 2, and takes an amount beyond 32 bits.
    form = session.openSale();
    QVERIFY(form);
    // A freshly opened screen shows no number until a client is searched.
    QCOMPARE(label(form, "LblNumber")->text(), QString());
    search(form, QStringLiteral("811222"));
    QCOMPARE(label(form, "LblNumber")->text(), QStringLiteral("2"));
    // 5000000000 exceeds the 32-bit int maximum of 2147483647; it must come back whole as a 64-bit
    // value.
    typeSale(form, QStringLiteral("Cocina integral"), QStringLiteral("5000000000"));
    QCOMPARE(label(form, "LblValueView")->text(), QStringLiteral("5.000.000.000"));
    click(form, "BtnCreate");
    expectStatus(form, kSaved, kSuccess);
    QCOMPARE(program.rows(QStringLiteral("SELECT Id_Operator, VR_Total FROM Project "
                                         "WHERE CampoType_Operator = 'Venta' ORDER BY Id")),
             (QVector<QVariantList>{{1, 1500000}, {2, Q_INT64_C(5000000000)}}));
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    program.messages().take();
    // No invoice number above the three seeded ones exists, so the sales consumed no invoice
    // numbers.
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project WHERE CampoType_Operator = 'Factura' "
                              "AND Id_Operator > 3"),
             0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A description of only spaces counts as missing, as does an amount that regrouping has left
// empty.
void TestSaleEasy::missingFieldsAreColouredAndNothingIsStored_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("descriptionMissing");
    QTest::addColumn<bool>("amountMissing");
    // Zero is regrouped away as it is typed: the box is left empty.
    QTest::newRow("zero amount") << "Silla reparada"
                                 << "0" << false << true;
    QTest::newRow("no description") << ""
                                    << "20000" << true << false;
    QTest::newRow("blank description") << "   "
                                       << "20000" << true << false;
    QTest::newRow("nothing typed") << ""
                                   << "" << true << true;
}

void TestSaleEasy::missingFieldsAreColouredAndNothingIsStored() {
    QFETCH(QString, description);
    QFETCH(QString, amount);
    QFETCH(bool, descriptionMissing);
    QFETCH(bool, amountMissing);
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    search(form, QStringLiteral("811222"));

    typeSale(form, description, amount);
    if (amount == QLatin1String("0"))
        QCOMPARE(box(form, "TxtValue")->text(), QString());
    click(form, "BtnCreate");

    expectStatus(form, kMissing, kRefusal);
    // The client was searched first, so the list is never marked, whatever else is missing.
    QVERIFY(!markedMissing(list(form, "CbnSearch")));
    QCOMPARE(markedMissing(child<QWidget>(form, "TxtDescripProject")), descriptionMissing);
    QCOMPARE(markedMissing(box(form, "TxtValue")), amountMissing);
    QVERIFY(!button(form, "BtnCreate")->isHidden());
    QVERIFY(!child<QTimer>(form, "TimerEnd")->isActive());
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project"), 0);

    // Filled in, the sale goes through; the marks stay until a refusal colours them anew.
    typeSale(form, QStringLiteral("Silla reparada"), QStringLiteral("20000"));
    QCOMPARE(markedMissing(box(form, "TxtValue")), amountMissing);
    click(form, "BtnCreate");
    expectStatus(form, kSaved, kSuccess);
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project WHERE VR_Total = 20000"), 1);
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSaleEasy::overlongDescriptionIsKeptToItsLimit() {
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    search(form, QStringLiteral("811222"));

    // One character too many: one message, and the description keeps what fits.
    typeSale(form, QString(Sale_Easy::kMaxDescription, QLatin1Char('x')) + QLatin1Char('y'),
             QStringLiteral("20000"));
    QCOMPARE(program.messages().take().text, Fields::tooLongText(Sale_Easy::kMaxDescription));
    QCOMPARE(child<QPlainTextEdit>(form, "TxtDescripProject")->toPlainText(),
             QString(Sale_Easy::kMaxDescription, QLatin1Char('x')));
    click(form, "BtnCreate");
    expectStatus(form, kSaved, kSuccess);
    QCOMPARE(countOf(program, "SELECT length(Description) FROM Project"),
             Sale_Easy::kMaxDescription);
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The minimum sale takes at most the program's one limit, typed or pasted.
void TestSaleEasy::amountPastTheLimitIsRefused() {
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    search(form, QStringLiteral("811222"));

    // Thirteen nines are typed: the box shows the message and keeps twelve, 999.999.999.999. A
    // pasted 1.000.000.000.000 is refused the same way, and the stored total equals
    // Amounts::kLimit.
    typeSale(form, QStringLiteral("Cocina"), QStringLiteral("9999999999999"));
    QCOMPARE(program.messages().take().text, Amounts::tooLargeText());
    QCOMPARE(box(form, "TxtValue")->text(), QStringLiteral("999.999.999.999"));
    box(form, "TxtValue")->setText(QStringLiteral("1.000.000.000.000"));
    QCOMPARE(program.messages().take().text, Amounts::tooLargeText());
    QCOMPARE(box(form, "TxtValue")->text(), QStringLiteral("999.999.999.999"));
    click(form, "BtnCreate");
    expectStatus(form, kSaved, kSuccess);
    QCOMPARE(program.value(QStringLiteral("SELECT VR_Total FROM Project")).toLongLong(),
             Amounts::kLimit);
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSaleEasy::saveBeforeAnySuccessfulSearchIsRefused() {
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);

    // "BUSCAR" with nothing chosen: a warning, the status, and the sale's lines shown anyway.
    click(form, "BtnSearch");
    const Messages::Box warning = program.messages().take();
    QCOMPARE(warning.text, QStringLiteral("no se ha seleccionado Cliente!!!"));
    QCOMPARE(warning.icon, Messages::Icon::Warning);
    QCOMPARE(warning.title, QStringLiteral("Información!"));
    expectStatus(form, kSearchFirst, kRefusal);
    screenshot(form->parentWidget(), QStringLiteral("sale_easy_no_client.png"));
    QVERIFY(!child<QWidget>(form, "FrmDescription")->isHidden());
    QVERIFY(!child<QWidget>(form, "FrmValue")->isHidden());

    // A text no client holds finds nothing: no client, no number.
    search(form, QStringLiteral("999"));
    QCOMPARE(program.messages().take().text, QStringLiteral("La consulta realizada NO existe!!!"));
    QCOMPARE(label(form, "LbltittleInfo")->text(), QString());
    QCOMPARE(label(form, "LblNumber")->text(), QString());

    // A client chosen without "BUSCAR" is no client loaded: refused, the list marked.
    pick(list(form, "CbnSearch"), QStringLiteral("811222"), box(form, "TxtValue"));
    typeSale(form, QStringLiteral("Mesa de noche"), QStringLiteral("80000"));
    click(form, "BtnCreate");
    expectStatus(form, kMissing, kRefusal);
    QVERIFY(markedMissing(list(form, "CbnSearch")));
    screenshot(form->parentWidget(), QStringLiteral("sale_easy_refused.png"));
    QVERIFY(!markedMissing(child<QWidget>(form, "TxtDescripProject")));
    QVERIFY(!markedMissing(box(form, "TxtValue")));
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project"), 0);
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project_Detail"), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSaleEasy::clientPickedAfterTheSearchIsNotCharged() {
    TestProgram program;
    const qint64 searched = addClient(program, QStringLiteral("MADERAS DEL SUR"), "811222");
    addClient(program, QStringLiteral("ANA ROJAS"), QStringLiteral("52333444"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    click(form, "OpName");
    search(form, QStringLiteral("MADERAS DEL SUR"));

    // Changing the list after BUSCAR does not change the loaded client. The sale is charged to the
    // searched client, whose name stays in the title.
    pick(list(form, "CbnSearch"), QStringLiteral("ANA ROJAS"), box(form, "TxtValue"));
    typeSale(form, QStringLiteral("Puerta tamborada"), QStringLiteral("350000"));
    click(form, "BtnCreate");

    expectStatus(form, kSaved, kSuccess);
    QCOMPARE(label(form, "LbltittleInfo")->text(), QStringLiteral("CLIENTE: MADERAS DEL SUR"));
    QCOMPARE(program.rows(QStringLiteral("SELECT Id_Client FROM Project")),
             (QVector<QVariantList>{{searched}}));
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSaleEasy::failedWriteStoresNothing() {
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    // The trigger refuses every detail insert, so the sale's single line cannot be stored.
    QVERIFY(program.refuseChanges("refuse_line", "BEFORE INSERT", "Project_Detail", "",
                                  "linea rechazada"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    search(form, QStringLiteral("811222"));
    typeSale(form, QStringLiteral("Marco de espejo"), QStringLiteral("45000"));
    click(form, "BtnCreate");

    // The save reports an error box and the kNotSaved status. Neither table keeps a row, so the
    // header is not left behind, and the button stays while the timer stays stopped.
    const Messages::Box report = program.messages().take();
    QVERIFY(report.text.startsWith(QStringLiteral("Se ha producido un error desconocido.")));
    QCOMPARE(report.title, QStringLiteral("Error"));
    expectStatus(form, kNotSaved, kRefusal);
    QVERIFY(!button(form, "BtnCreate")->isHidden());
    QVERIFY(!child<QTimer>(form, "TimerEnd")->isActive());
    QCOMPARE(label(form, "LblNumber")->text(), QStringLiteral("1"));
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project"), 0);
    QCOMPARE(countOf(program, "SELECT count(*) FROM Project_Detail"), 0);

    // Once the database takes it, the same sale goes through as number 1.
    QVERIFY(program.dropTrigger("refuse_line", "Project_Detail"));
    click(form, "BtnCreate");
    expectStatus(form, kSaved, kSuccess);
    QCOMPARE(program.rows(QStringLiteral("SELECT Id_Operator FROM Project")),
             (QVector<QVariantList>{{1}}));
    QTRY_VERIFY(!session.main->openScreen(QStringLiteral("Sale_Easy")));
    program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSaleEasy::clientCreatedMeanwhileIsListedOnNextFocus() {
    TestProgram program;
    addClient(program, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("811222"));
    ScreenSession session(program);
    QVERIFY(session.ready());
    Sale_Easy* form = session.openSale();
    QVERIFY(form);
    QComboBox* clients = list(form, "CbnSearch");

    // CREAR CLIENTE opens the client screen titled "Nuevo Cliente" with its client frame hidden,
    // while the sale screen stays open.
    click(form, "BtnCreateClient");
    auto* clientScreen =
        qobject_cast<Client_Crud*>(session.main->openScreen(QStringLiteral("Client_Crud")));
    QVERIFY(clientScreen);
    QCOMPARE(clientScreen->parentWidget()->windowTitle(), QStringLiteral("Nuevo Cliente"));
    QVERIFY(child<QWidget>(clientScreen, "FrmClient")->isHidden());
    QCOMPARE(button(clientScreen, "BtnCreate")->text(), QStringLiteral("CREAR CLIENTE"));
    QVERIFY(session.main->openScreen(QStringLiteral("Sale_Easy")) == form);

    // The name is typed in lower case; after a later search the sale screen shows it upper-cased.
    box(clientScreen, "TxtName")->setText(QStringLiteral("hernán gómez"));
    list(clientScreen, "CbnTypeDocument")->setCurrentIndex(1);
    box(clientScreen, "TxtDocument")->setText(QStringLiteral("79111222"));
    box(clientScreen, "TxtPhone")->setText(QStringLiteral("3009876543"));
    click(clientScreen, "BtnCreate");
    // The client is stored, but the sale's list still shows only the first document, since it has
    // not had focus again.
    QCOMPARE(countOf(program, "SELECT count(*) FROM Client"), 2);
    QCOMPARE(items(clients), (QStringList{"811222"}));

    // Back on the sale, the list is loaded again once.
    session.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    // Focus reloads the list in Id order and resets the choice to kChoose.
    clients->setFocus();
    QCOMPARE(items(clients), (QStringList{"811222", "79111222"}));
    QCOMPARE(clients->currentText(), kChoose);
    // ANA ROJAS is added directly and focus leaves and returns, yet the list keeps 2 entries: the
    // earlier reload does not repeat on every focus.
    addClient(program, QStringLiteral("ANA ROJAS"), QStringLiteral("52333444"));
    button(form, "BtnSearch")->setFocus();
    clients->setFocus();
    QCOMPARE(clients->count(), 2);

    // The client created on the other screen can be searched like any other.
    search(form, QStringLiteral("79111222"));
    QCOMPARE(label(form, "LbltittleInfo")->text(), QStringLiteral("CLIENTE: HERNÁN GÓMEZ"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestSaleEasy)
#include "tst_sale_easy.moc"
