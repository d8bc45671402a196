/*
 * Drives the invoice and quotation screen end to end through its widgets, found by object name.
 * Each test builds a fresh SaleProgram, which seeds the database, templates, clients and
 * price-list entries, and logs in on the first open(). The free helpers wrap repeated sequences:
 * loading a client, choosing a material and measure, adding a line from the price grid, and
 * reading the amount labels in a fixed order. Results are checked on screen, in the Project and
 * Project_Detail rows, in the generated xlsx workbooks and in the message boxes the program
 * queues. Each test takes those boxes in order and ends with VERIFY_NO_UNEXPECTED_BOXES.
 */
#include "C_CRUD_client.h"
#include "C_Project.h"
#include "Database.h"
#include "DocumentPages.h"
#include "DocumentPrinting.h"
#include "DocumentSample.h"
#include "ElidedText.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "GridPainting.h"
#include "GridView.h"
#include "ScreenTestSupport.h"
#include "TextLimits.h"
#include "XlsxCells.h"

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>

using namespace ScreenTest;
using Messages::Answer;

namespace {

// Name passed to openScreen to find the screen; tests poll it until it returns null to see that
// the screen closed itself.
const QString kForm = QStringLiteral("InvoiceAndQuotation");
// Material and measure texts as the screen's lists and grids show them; kNine is also the measure
// description that addEntry looks up in TC_Measure.
const QString kTriplex = QStringLiteral("TRIPLEX");
const QString kNine = QStringLiteral("9 MM 1.22 X 2.44 M");
const QString kManija = QStringLiteral("MANIJA");
const QString kAluminio = QStringLiteral("ALUMINIO 96 MM");
// Client names the constructor seeds; they are compared with the loaded fields and the workbook
// cells.
const QString kCarlos = QStringLiteral("CARLOS PÉREZ");
const QString kAna = QStringLiteral("ANA GÓMEZ");
// Title expected on the informational message boxes the screen raises.
const QString kInformation = QStringLiteral("Información!");

// A program with a manager who sees every menu, two clients, price-list entries and the
// templates, logged in through the login dialog.
struct SaleProgram {
    // Seeding happens before any login, and the templates are copied first; a missing template
    // only logs a warning, so tests that produce no document still run.
    SaleProgram() {
        const QString missing = DocumentSample::copyTemplates(program.folder());
        if (!missing.isEmpty())
            qWarning("template %s missing", qPrintable(missing));
        // The only user added; open() logs in with the same name and password, and savedInvoice
        // checks the stored Id_User against userId.
        userId = program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
        carlos = addClient(kCarlos, QStringLiteral("1020"), QStringLiteral("CALLE 10 # 5-20"),
                           QStringLiteral("3101234567"));
        ana = addClient(kAna, QStringLiteral("2030"), QStringLiteral("CARRERA 7 # 8-9"),
                        QStringLiteral("3159876543"));
        // One provider; its id is read back as the largest Provider Id.
        program.exec(QStringLiteral("INSERT INTO Provider (Name) VALUES ('MADERAS EL ROBLE')"));
        const qint64 provider =
            program.value(QStringLiteral("SELECT max(Id) FROM Provider")).toLongLong();
        // Five entries share one material and measure, so the price grid lists them together. 333,
        // 1001 and 1003 feed the totals cases; the two huge prices make the quantity checks pass
        // the amount cap.
        addEntry(provider, 1, kNine, QStringLiteral("LAMINA 333"), QStringLiteral("333"));
        addEntry(provider, 1, kNine, QStringLiteral("LAMINA MIL UNO"), QStringLiteral("1001"));
        addEntry(provider, 1, kNine, QStringLiteral("LAMINA MIL TRES"), QStringLiteral("1003"));
        addEntry(provider, 1, kNine, QStringLiteral("LAMINA ENORME"), QStringLiteral("900000000"));
        addEntry(provider, 1, kNine, QStringLiteral("LAMINA GIGANTE"),
                 QStringLiteral("99999999999"));
        // The only entry under another material and measure, used for the second group of lines in
        // savedInvoice.
        addEntry(provider, 12, kAluminio, QStringLiteral("MANIJA PLATA"), QStringLiteral("4500"));
        // IVA 16, labour 0.3 and profit 0.25 of materials are the defaults behind every worked
        // total below; tests override them with setBillingValues.
        setBillingValues(QStringLiteral("16"), QStringLiteral("0.3"), QStringLiteral("0.25"));
    }
    // Inserts with a fixed email and creation date and returns the largest Client Id as the new
    // client's id; createClientReloadsTheListOnNextFocus also calls it while the screen is open.
    qint64 addClient(const QString& name, const QString& document, const QString& address,
                     const QString& phone) {
        program.exec(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, "
                                    "StreetAddress, Phone, Email, Observations, Id_user, "
                                    "CreateDate) VALUES (?, 0, ?, ?, ?, 'X@Y.COM', '', 1, "
                                    "'2024-01-01')"),
                     {name, document, address, phone});
        return program.value(QStringLiteral("SELECT max(Id) FROM Client")).toLongLong();
    }
    void addEntry(qint64 provider, qint64 material, const QString& measure,
                  const QString& description, const QString& price) {
        // The measure is found by material id and description, and the price entry is linked to
        // that measure id.
        const qint64 measureId =
            program
                .value(QStringLiteral("SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = ? AND "
                                      "Description = ?"),
                       {material, measure})
                .toLongLong();
        program.exec(QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, "
                                    "Id_TC_Measure, Id_Provider, Description, Price, Id_User, "
                                    "CreateDate) VALUES (?, ?, ?, ?, ?, 1, '2024-01-01')"),
                     {material, measureId, provider, description, price});
    }
    // Rewrites the single operating-values row with Id 1. The screen reads these values when a
    // line is added, so a change shows only at the next line (see
    // ivaChoiceAndBillingValuesAtTheNextLine).
    void setBillingValues(const QString& iva, const QString& labor, const QString& winner) {
        program.exec(QStringLiteral("UPDATE TC_OperatingValues SET IVA = ?, Labor = ?, Winner = ? "
                                    "WHERE Id = 1"),
                     {iva, labor, winner});
    }

    // Logs in and runs the menu command; the screen it opened.
    QWidget* open(const QString& action) {
        // The login dialog and the main window are created only on the first call. Later calls
        // reuse the same main window, so quotationThenInvoiceShowsTheDepositPanel gets the already
        // open screen back.
        if (!main) {
            login = std::make_unique<frmLogin>();
            main = logIn(*login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
            // A failed login gives null, and the caller's QVERIFY on the form stops the test.
            if (!main)
                return nullptr;
            // A fixed size, so the column-visibility and eliding checks measure the same layout on
            // every run.
            main->resize(1200, 800);
            main->activateWindow();
            // Only a warning: the tests go on even if the window never became active.
            if (!QTest::qWaitForWindowActive(main))
                qWarning("main window not active");
        }
        // The menu command is found by object name. A missing or disabled command returns null
        // instead of triggering anything.
        auto* command = main->findChild<QAction*>(action);
        if (!command || !command->isEnabled())
            return nullptr;
        command->trigger();
        // Returns the screen registered under kForm after the trigger; when it was already open,
        // that is the same widget.
        return main->openScreen(kForm);
    }

    // Row columns by index: 0 kind, 1 number, 2 client, 3 description, 4 creation date, 5 days, 6
    // to 13 materials, labour, profit, subtotal, IVA, total, deposit and balance, 14 state, 15
    // user. The tests index rows this way.
    QVector<QVariantList> projects() const {
        return program.rows(QStringLiteral(
            "SELECT CampoType_Operator, Id_Operator, Id_Client, Description, CreateDate, "
            "TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, "
            "VR_Abono, VR_Saldo, State_Project, Id_User FROM Project ORDER BY Id"));
    }
    // Row columns by index: 0 project id, 1 kind, 2 description, 3 measure, 4 quantity, 5 unit
    // value, 6 line total.
    QVector<QVariantList> lines() const {
        return program.rows(QStringLiteral(
            "SELECT Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, VR_Total "
            "FROM Project_Detail ORDER BY Id"));
    }

    TestProgram program;
    // Ids filled in by the constructor; the tests compare the stored Id_User and Id_Client with
    // them.
    qint64 userId = 0;
    qint64 carlos = 0;
    qint64 ana = 0;
    // Declared after program, so it is destroyed before the database it logged in against.
    std::unique_ptr<frmLogin> login; // after the users are in, as at a real start
    // Set by logIn; this struct never deletes it, and it stays null until the first open().
    MenuCarpenter* main = nullptr;
};

// Current text of the named label; amounts, titles and help messages are all read through it.
QString text(QWidget* form, const char* name) {
    return label(form, name)->text();
}

// Chooses the client in the list and presses "BUSCAR".
void search(QWidget* form, const QString& value) {
    pick(list(form, "CbnSearch"), value, button(form, "BtnSearch"));
    // The click is what loads the client; picking alone does not, as
    // clientPickedWithoutSearchIsNotBilled shows.
    click(form, "BtnSearch");
}

void chooseEntries(QWidget* form, const QString& material, const QString& measure) {
    // Material first: the measure list is filled from it and stays disabled until then.
    pick(list(form, "CbnImputs"), material, list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), measure, box(form, "TxtQuanty"));
}

// Types the quantity and clicks the entry of the price grid whose description is given.
void addLine(QWidget* form, const QString& description, const QString& quantity) {
    FlexGrid* entries = grid(form, "GridList_Input");
    // Row 0 holds the headers, so the scan starts at 1; column 3 is the description column.
    int row = 1;
    while (row < entries->Rows() && entries->TextMatrix(row, 3) != description)
        ++row;
    // An unknown description fails the test here, before any quantity is typed.
    QVERIFY2(row < entries->Rows(), qPrintable(description));
    // The quantity must already be in the box when the row is clicked; the screen reads it then
    // and empties the box afterwards.
    box(form, "TxtQuanty")->setText(quantity);
    // Clicking the first cell of the row adds the line with the typed quantity.
    clickCell(entries, row, 0);
}

// A client loaded, a job described, one line of 1 x 333 and the days typed.
void prepare(QWidget* form, const QString& client = QStringLiteral("1020")) {
    // Defaults to CARLOS PÉREZ's document, so most saved projects belong to carlos.
    search(form, client);
    child<QPlainTextEdit>(form, "TxtDescripProject")->setPlainText(QStringLiteral("COCINA"));
    chooseEntries(form, kTriplex, kNine);
    // One LAMINA 333 at quantity 1 gives a total of 516 without IVA and 599 with it under the
    // default billing values.
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    box(form, "TxtDaysEnd")->setText(QStringLiteral("10"));
}

// amounts() returns the labels in this order, and every expected amount list in these tests
// follows it.
const char* const kAmountLabels[] = {"LblValue_Neto",      "LdValue_Double", "LblValue_Winner",
                                     "LblValue_Subtotal",  "LblValue_Iva",   "LblValue_Total",
                                     "LblValue_CastSugery"};

QStringList amounts(QWidget* form) {
    QStringList out;
    for (const char* name : kAmountLabels)
        out << text(form, name);
    return out;
}

// A cell as the clerk reads it: whole numbers without decimals, dates in ISO.
QString shown(const XlsxCells& book, const char* ref) {
    // Whole numbers show with no decimals, so 24029.0 reads 24029. Formulas come back with a
    // leading '=', so they never match a plain value; any other kind reads as empty.
    const XlsxCells::Cell c = book.cell(QString::fromLatin1(ref));
    switch (c.kind) {
    case XlsxCells::Kind::Number:
        return QString::number(c.number, 'f', 0);
    case XlsxCells::Kind::Date:
        return c.date.toString(Qt::ISODate);
    case XlsxCells::Kind::Text:
        return c.text;
    case XlsxCells::Kind::Formula:
        return QStringLiteral("=") + c.text;
    default:
        return {};
    }
}

// Records what would be printed instead of opening the print dialog, and whether the screen's
// closing timer ran while the dialog would have been open.
class RecordingPrinter : public DocumentPrinting::Printer {
public:
    // Registers itself on construction and clears the registration on destruction, so it must
    // outlive every print it records.
    RecordingPrinter() { DocumentPrinting::setPrinter(this); }
    ~RecordingPrinter() override { DocumentPrinting::setPrinter(nullptr); }
    QVector<DocumentPrinting::Job> jobs;
    bool timerRan = false;
    // Instead of a dialog, stores the job and, when a parent is given, whether its TimerEnd timer
    // was running at that moment; returns true as if printed.
    bool print(const Documents::DocumentPages& pages, QWidget* parent) override {
        jobs.append(DocumentPrinting::jobOf(pages));
        if (auto* timer = parent ? parent->findChild<QTimer*>(QStringLiteral("TimerEnd")) : nullptr)
            timerRan = timer->isActive();
        return true;
    }
};

} // namespace

// Each private slot is one QTest function; a slot ending in _data supplies the rows, and its
// namesake runs once per row.
class TestInvoiceQuotation : public QObject {
    Q_OBJECT
private slots:
    void opensInItsMode_data();
    void opensInItsMode();
    void searchLoadsTheClient_data();
    void searchLoadsTheClient();
    void searchWithoutChoice();
    void createClientReloadsTheListOnNextFocus();
    void keyboardChoiceFillsEachListOnce();
    void totals_data();
    void totals();
    void ivaChoiceAndBillingValuesAtTheNextLine();
    void refusedQuantities_data();
    void refusedQuantities();
    void depositGivesTheBalance();
    void depositAboveTheTotalAfterADeletionIsNotStored();
    void pastedDescriptionIsKeptToItsLimit();
    void deletingALineTwice();
    void requiredFields_data();
    void requiredFields();
    void savedInvoice();
    void savedQuotation();
    void failedLineInsertStoresNothing();
    void clientDeletedAfterTheSearchIsNotBilled_data();
    void clientDeletedAfterTheSearchIsNotBilled();
    void documentFailureKeepsTheProject();
    void clientPickedWithoutSearchIsNotBilled();
    void quotationThenInvoiceShowsTheDepositPanel();
    void sixLongLinesKeepEveryNumberInView();
    void savedDocumentIsOfferedForPrinting();
};

// One row per menu action: window caption, capture heading, number title, kind property, save
// button text, and whether the deposit panel appears.
void TestInvoiceQuotation::opensInItsMode_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("capture");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("deposit");
    QTest::newRow("invoice") << "invoice"
                             << "Facturación Vorneza"
                             << "ESCOJA MATERIALES PARA FACTURACIÓN"
                             << "FACTURA N°"
                             << "Factura"
                             << "FACTURAR" << true;
    QTest::newRow("quotation") << "quotation"
                               << "Cotización Vorneza"
                               << "ESCOJA MATERIALES PARA COTIZACIÓN"
                               << "COTIZACIÓN N°"
                               << "Cotización"
                               << "COTIZAR" << false;
}

void TestInvoiceQuotation::opensInItsMode() {
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, capture);
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QString, save);
    QFETCH(bool, deposit);
    SaleProgram data;
    QWidget* form = data.open(action);
    QVERIFY(form);
    QCOMPARE(form->metaObject()->className(), "InvoiceAndQuotation");
    QCOMPARE(form->size(), QSize(15210 / 15, 10050 / 15));
    auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(text(form, "LblTittleCapture"), capture);
    QCOMPARE(text(form, "Lbltitle_in"), title);
    QCOMPARE(form->property("GType_operation").toString(), kind);
    QCOMPARE(button(form, "BtnCreate")->text(), save);
    // Search by document and no IVA are the default choices when the screen opens.
    QVERIFY(button(form, "Opdoc")->isChecked());
    QVERIFY(button(form, "OpNot")->isChecked());

    // Only the search bar, the two buttons and the empty heading.
    for (const char* name : {"FrmClient", "BtnCreateClient", "BtnExit", "LbltittleInfo"})
        QVERIFY2(child<QWidget>(form, name)->isVisible(), name);
    for (const char* name : {"FrmBody", "FrmCapture", "FrmDescription", "FrmOperative",
                             "LblhelpGeneral", "LblTittleCapture", "Lbltittledescrip", "BtnCreate"})
        QVERIFY2(!child<QWidget>(form, name)->isVisible(), name);
    // By default the list holds client documents, not names, and shows the placeholder until one
    // is picked.
    QCOMPARE(items(list(form, "CbnSearch")), (QStringList{"1020", "2030"}));
    QCOMPARE(list(form, "CbnSearch")->currentText(), QStringLiteral("Seleccione..."));
    QCOMPARE(list(form, "CbnSearch")->width(), 2500 / 15);
    QCOMPARE(text(form, "LblValue_Date"),
             QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Measures stay disabled until a material is chosen.
    QVERIFY(!list(form, "CbnMeasure")->isEnabled());
    QCOMPARE(rowTexts(grid(form, "GridList_Operative"), 0),
             (QStringList{"Descripción", "Medida", "Valor Unidad", "Cantidad", "Valor Total",
                          "Eliminar"}));
    QCOMPARE(
        rowTexts(grid(form, "GridList_Input"), 0),
        (QStringList{"Proveedor", "Material", "Medida", "Descripción", "Valor", "Seleccionar"}));

    screenshot(window, action + QStringLiteral("_load.png"));

    // Adding a line reveals the operative frame and the save button; frmPagos, the deposit panel,
    // shows only for the invoice.
    prepare(form);
    QVERIFY(child<QWidget>(form, "FrmOperative")->isVisible());
    QVERIFY(button(form, "BtnCreate")->isVisible());
    QCOMPARE(child<QWidget>(form, "frmPagos")->isVisible(), deposit);
    // Both grids painted: bands, and the action column dark with its word in white.
    for (const char* name : {"GridList_Input", "GridList_Operative"}) {
        FlexGrid* g = grid(form, name);
        // Row 1 has the odd-band colour in its first column, and column 5 carries the action
        // colours.
        QCOMPARE(g->cellBackColor(1, 0), GridPaint::kBandOdd);
        QCOMPARE(g->cellBackColor(1, 5), GridPaint::kActionColumn);
        QCOMPARE(g->cellForeColor(1, 5), GridPaint::kActionText);
    }
    QCOMPARE(grid(form, "GridList_Input")->TextMatrix(1, 5), QStringLiteral("INGRESAR"));
    screenshot(window, action + QStringLiteral(".png"));

    // The line is not stored: "SALIR" asks first.
    QCOMPARE(exitAnswering(data.program.messages(), form, Messages::Answer::Yes), kLeaveUnsaved);
    QTRY_VERIFY(!data.main->openScreen(kForm));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

// Both ways of searching load ANA GÓMEZ; the list's width differs between document mode and name
// mode.
void TestInvoiceQuotation::searchLoadsTheClient_data() {
    QTest::addColumn<bool>("byName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::newRow("by document") << false << "2030" << 2500;
    QTest::newRow("by name") << true << kAna << 5865;
}

void TestInvoiceQuotation::searchLoadsTheClient() {
    QFETCH(bool, byName);
    QFETCH(QString, value);
    QFETCH(int, width);
    SaleProgram data;
    // Two invoices stored: the next one proposed is the third.
    for (int i = 0; i < 2; ++i)
        data.program.exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, Id_Operator) "
                                         "VALUES ('Factura', ?)"),
                          {i + 1});
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    // OpName switches the list from documents to client names.
    if (byName)
        click(form, "OpName");
    QCOMPARE(list(form, "CbnSearch")->width(), width / 15);
    QCOMPARE(items(list(form, "CbnSearch")).contains(value), true);
    search(form, value);

    QCOMPARE(box(form, "TxtDocument")->text(), QStringLiteral("2030"));
    QCOMPARE(box(form, "TxtTypeDocument")->text(), QStringLiteral("CÉDULA DE CIUDADANÍA"));
    QCOMPARE(box(form, "TxtAddress")->text(), QStringLiteral("CARRERA 7 # 8-9"));
    QCOMPARE(box(form, "TxtPhone")->text(), QStringLiteral("3159876543"));
    QCOMPARE(box(form, "TxtEmail")->text(), QStringLiteral("X@Y.COM"));
    QCOMPARE(text(form, "LbltittleInfo"), QStringLiteral("INFORMACIÓN PRINCIPAL DE ") + kAna);
    QCOMPARE(text(form, "LblNumber"), QStringLiteral("3"));
    for (const char* name :
         {"FrmBody", "FrmCapture", "FrmDescription", "LblTittleCapture", "Lbltittledescrip"})
        QVERIFY2(child<QWidget>(form, name)->isVisible(), name);
    // The loaded client's fields are read-only.
    for (const char* name :
         {"TxtDocument", "TxtTypeDocument", "TxtAddress", "TxtPhone", "TxtEmail"})
        QVERIFY2(!box(form, name)->isEnabled(), name);
    QVERIFY(!child<QPlainTextEdit>(form, "TxtObservations")->isEnabled());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::searchWithoutChoice() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("quotation"));
    QVERIFY(form);
    // BUSCAR clicked with the placeholder still selected.
    click(form, "BtnSearch");
    const Messages::Box box = data.program.messages().take();
    QCOMPARE(box.text, QStringLiteral("no se ha seleccionado Cliente!!!"));
    QCOMPARE(box.title, kInformation);
    QCOMPARE(text(form, "LblhelpGeneral"),
             QStringLiteral("Para poder generar la Cotización Debe almenos seleccionar un "
                            "cliente por favor!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    // The body shows, but the capture frame stays hidden and no number is proposed.
    QVERIFY(child<QWidget>(form, "FrmBody")->isVisible());
    QVERIFY(!child<QWidget>(form, "FrmCapture")->isVisible());
    QCOMPARE(text(form, "LblNumber"), QString());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::createClientReloadsTheListOnNextFocus() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    // Opens the client screen as another subwindow; the new client is then inserted directly into
    // the database.
    click(form, "BtnCreateClient");
    QWidget* clients = data.main->openScreen(QStringLiteral("Client_Crud"));
    QVERIFY(clients);
    QCOMPARE(button(clients, "BtnCreate")->text(), QStringLiteral("CREAR CLIENTE"));
    data.addClient(QStringLiteral("NUEVO"), QStringLiteral("3040"), QString(), QString());

    // Back on the invoice subwindow, focusing the list refills it from the database.
    data.main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    list(form, "CbnSearch")->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(items(list(form, "CbnSearch")), (QStringList{"1020", "2030", "3040"}));
    // Only once: a later visit does not fill the list again.
    data.program.exec(QStringLiteral("DELETE FROM Client WHERE Documents = '3040'"));
    // Focus leaves and returns so the list's focus handling runs a second time; the count still
    // includes the deleted client.
    button(form, "BtnSearch")->setFocus();
    list(form, "CbnSearch")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(list(form, "CbnSearch")->count(), 3);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::keyboardChoiceFillsEachListOnce() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    QComboBox* materials = list(form, "CbnImputs");
    QComboBox* measures = list(form, "CbnMeasure");

    // Arrowing down to TRIPLEX and Enter: the measures at once, with their ids.
    pickByKeys(materials, 2);
    QCOMPARE(materials->currentText(), kTriplex);
    QVERIFY(measures->isEnabled());
    // Enter on the material fills the measures at once: four items, the second being the 9 MM
    // measure.
    QTest::keyClick(materials, Qt::Key_Return);
    QCOMPARE(measures->count(), 4);
    QCOMPARE(measures->itemText(1), kNine);
    // Leaving after Enter does not fill the list again: the measure chosen meanwhile stays.
    measures->setCurrentIndex(1);
    QTest::keyClick(materials, Qt::Key_Tab);
    QTRY_VERIFY(measures->hasFocus());
    QCOMPARE(measures->currentText(), kNine);

    QTest::keyClick(measures, Qt::Key_Return);
    FlexGrid* entries = grid(form, "GridList_Input");
    QVERIFY(entries->isVisible());
    // Header row plus the five 9 MM entries seeded by the constructor.
    QCOMPARE(entries->Rows(), 6);
    QCOMPARE(rowTexts(entries, 1),
             (QStringList{"MADERAS EL ROBLE", kTriplex, kNine, "LAMINA 333", "333", "INGRESAR"}));
    // Tabbing away after Enter does not repeat the price lookup; the grid still has six rows.
    QTest::keyClick(measures, Qt::Key_Tab);
    QCOMPARE(entries->Rows(), 6);

    // A material without price entries for the measure: the lookup's warning, once; the grid
    // keeps what it showed.
    pick(materials, QStringLiteral("LIJA"), measures);
    pick(measures, QStringLiteral("GRANO 120 PLIEGO"), box(form, "TxtQuanty"));
    QCOMPARE(data.program.messages().take().text, QStringLiteral("El insumo NO existe!!!"));
    QCOMPARE(entries->Rows(), 6);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::totals_data() {
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("labor");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<bool>("requiresIva");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected");
    // Materials, labour, profit, subtotal, IVA, total, suggested deposit.
    QTest::newRow("worked example") << "16"
                                    << "0.3"
                                    << "0.25" << true << "LAMINA 333"
                                    << QStringList{"333", "100", "83", "516", "83", "599", "300"};
    // No IVA: the IVA label shows 0, the total stays at the subtotal of 516, and half of it, 258,
    // is suggested.
    QTest::newRow("without IVA") << "16"
                                 << "0.3"
                                 << "0.25" << false << "LAMINA 333"
                                 << QStringList{"333", "100", "83", "516", "0", "516", "258"};
    // With zero labour and profit those labels are empty. 1001 / 2 = 500.5 becomes 500, while 1003
    // / 2 = 501.5 becomes 502: halves go to the even neighbour. Amounts above 999 show a dot for
    // thousands.
    QTest::newRow("1001 suggests 500")
        << "16"
        << "0"
        << "0" << false << "LAMINA MIL UNO"
        << QStringList{"1.001", "", "", "1.001", "0", "1.001", "500"};
    QTest::newRow("1003 suggests 502")
        << "16"
        << "0"
        << "0" << false << "LAMINA MIL TRES"
        << QStringList{"1.003", "", "", "1.003", "0", "1.003", "502"};
}

void TestInvoiceQuotation::totals() {
    QFETCH(QString, iva);
    QFETCH(QString, labor);
    QFETCH(QString, winner);
    QFETCH(bool, requiresIva);
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);
    SaleProgram data;
    // Billing values are set before opening, so the first line already uses them.
    data.setBillingValues(iva, labor, winner);
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    if (requiresIva)
        click(form, "OpYes");
    chooseEntries(form, kTriplex, kNine);
    addLine(form, entry, QStringLiteral("1"));
    QCOMPARE(amounts(form), expected);
    // The quantity box is emptied once the line is added.
    QCOMPARE(box(form, "TxtQuanty")->text(), QString());
    // The grid shows values without the thousands dot, so 1.001 is compared as 1001; only the
    // first five columns are checked, leaving out the action column.
    const QString plain = QString(expected[0]).remove(QLatin1Char('.'));
    QCOMPARE(rowTexts(grid(form, "GridList_Operative"), 1).mid(0, 5),
             (QStringList{entry, kNine, plain, "1", plain}));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::ivaChoiceAndBillingValuesAtTheNextLine() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    chooseEntries(form, kTriplex, kNine);
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    // 516 without IVA, from the default billing values.
    QCOMPARE(text(form, "LblValue_Total"), QStringLiteral("516"));

    // Switching to "SI" and changing the stored values changes nothing yet...
    click(form, "OpYes");
    data.setBillingValues(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"));
    QCOMPARE(text(form, "LblValue_Iva"), QStringLiteral("0"));
    QCOMPARE(text(form, "LblValue_Total"), QStringLiteral("516"));
    // ...until the next line: 666 of materials, IVA 10 % read afresh.
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    // Labour and profit were set to 0, so their labels are empty; 666 × 10 % = 66.6 → 67, total
    // 733, and 733 / 2 = 366.5 → 366.
    QCOMPARE(amounts(form), (QStringList{"666", "", "", "666", "67", "733", "366"}));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::refusedQuantities_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "LAMINA 333"
                           << "El campo cantidad debe estar diligenciado!";
    QTest::newRow("zero") << "0"
                          << "LAMINA 333"
                          << "La cantidad debe ser un número entero mayor que cero!";
    QTest::newRow("beyond the largest amount")
        << "2000"
        << "LAMINA ENORME"
        << "El valor es demasiado grande: ningún valor puede pasar de 999.999.999.999!";
    QTest::newRow("past 64 bits")
        << "999999999"
        << "LAMINA GIGANTE"
        << "El valor es demasiado grande: ningún valor puede pasar de 999.999.999.999!";
}

void TestInvoiceQuotation::refusedQuantities() {
    QFETCH(QString, quantity);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    chooseEntries(form, kTriplex, kNine);
    // Focus is moved away first, so the later check shows that the refusal itself put focus back
    // on the quantity box.
    button(form, "BtnSearch")->setFocus();
    addLine(form, entry, quantity);
    const Messages::Box box = data.program.messages().take();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, kInformation);
    // The grid keeps only its header row, and the operative frame stays hidden.
    QCOMPARE(grid(form, "GridList_Operative")->Rows(), 1);
    QVERIFY(!child<QWidget>(form, "FrmOperative")->isVisible());
    QCOMPARE(text(form, "LblValue_Neto"), QString());
    // Only the empty and zero cases are checked for focus returning to the quantity box.
    if (message.startsWith(QStringLiteral("El campo")) || message.startsWith("La cantidad"))
        QTRY_VERIFY(ScreenTest::box(form, "TxtQuanty")->hasFocus());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::depositGivesTheBalance() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    click(form, "OpYes");
    chooseEntries(form, kTriplex, kNine);
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    QCOMPARE(text(form, "LblValue_Total"), QStringLiteral("599"));
    // No balance is shown until a deposit is typed.
    QCOMPARE(text(form, "LblValue_Sald"), QString());

    // A deposit above the total is refused as it is typed: the digit that passed it goes.
    QTest::keyClicks(box(form, "TxtCast"), QStringLiteral("1000"));
    // Typed key by key: 1, 10 and 100 pass, and the fourth key makes 1000 > 599, which is refused
    // with a warning and removed. Balance 599 − 100 = 499.
    const Messages::Box refused = data.program.messages().take();
    QCOMPARE(refused.text, QStringLiteral("El abono no puede ser mayor que el total (599)!"));
    QCOMPARE(refused.icon, Messages::Icon::Warning);
    QCOMPARE(box(form, "TxtCast")->text(), QStringLiteral("100"));
    QCOMPARE(text(form, "LblValue_Sald"), QStringLiteral("499"));

    // A line added afterwards: the balance follows the new total (1.197 - 1.000).
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    // Two LAMINA 333 lines: materials 666, labour 199.8 → 200, profit 166.5 → 166, subtotal 1032,
    // IVA 165.12 → 165, total 1197. With the deposit of 100 the balance is 1097.
    QCOMPARE(text(form, "LblValue_Total"), QStringLiteral("1.197"));
    QCOMPARE(text(form, "LblValue_Sald"), QStringLiteral("1.097"));
    // setText gets the same handling as typing: the box is reformatted to 1.000 and the balance
    // becomes 197.
    box(form, "TxtCast")->setText(QStringLiteral("1000"));
    QCOMPARE(box(form, "TxtCast")->text(), QStringLiteral("1.000"));
    QCOMPARE(text(form, "LblValue_Sald"), QStringLiteral("197"));

    // A letter goes with the numeric check's message.
    QTest::keyClicks(box(form, "TxtCast"), QStringLiteral("x"));
    // The text, with its two trailing spaces, must match exactly.
    QCOMPARE(data.program.messages().take().text, QStringLiteral("Solo acepta numero  "));
    QCOMPARE(box(form, "TxtCast")->text(), QStringLiteral("1.000"));

    // Days: the calendar shows today plus the days.
    QTest::keyClicks(box(form, "TxtDaysEnd"), QStringLiteral("12"));
    QCOMPARE(child<QCalendarWidget>(form, "DPSale")->selectedDate(),
             QDate::currentDate().addDays(12));
    // Emptying the days resets the calendar to today.
    box(form, "TxtDaysEnd")->clear();
    QCOMPARE(child<QCalendarWidget>(form, "DPSale")->selectedDate(), QDate::currentDate());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

// A line deleted after the deposit was typed leaves the total below it: no balance is shown
// and nothing is stored until the deposit is corrected.
void TestInvoiceQuotation::depositAboveTheTotalAfterADeletionIsNotStored() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    prepare(form);
    // Second line: materials 1334, labour 400.2 → 400, profit 333.5 → 334, subtotal and total 2068
    // without IVA.
    addLine(form, QStringLiteral("LAMINA MIL UNO"), QStringLiteral("1"));
    QCOMPARE(text(form, "LblValue_Total"), QStringLiteral("2.068"));
    box(form, "TxtCast")->setText(QStringLiteral("1000"));
    QCOMPARE(text(form, "LblValue_Sald"), QStringLiteral("1.068"));

    // The answer is queued before the click, so the delete confirmation gets Yes; take() then
    // discards that question.
    data.program.messages().answer(Answer::Yes);
    // Row 2 is LAMINA MIL UNO; removing it leaves a total of 516 against the deposit of 1000.
    clickCell(grid(form, "GridList_Operative"), 2, 0);
    data.program.messages().take();
    const QString refusal = QStringLiteral("El abono no puede ser mayor que el total (516)!");
    QCOMPARE(text(form, "LblValue_Total"), QStringLiteral("516"));
    QCOMPARE(text(form, "LblValue_Sald"), QString());
    QCOMPARE(text(form, "LblhelpGeneral"), refusal);
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QCOMPARE(Fields::background(box(form, "TxtCast")), Fields::kEmptyRed);
    screenshot(form->parentWidget(), QStringLiteral("invoice_deposit_above_total.png"));
    // The save is refused: the help text stays and no Project row appears.
    click(form, "BtnCreate");
    QCOMPARE(text(form, "LblhelpGeneral"), refusal);
    QVERIFY(data.projects().isEmpty());

    // Corrected, the balance shows again and the invoice is stored with it.
    box(form, "TxtCast")->setText(QStringLiteral("500"));
    QCOMPARE(text(form, "LblValue_Sald"), QStringLiteral("16"));
    QVERIFY(child<QWidget>(form, "LblhelpGeneral")->isHidden());
    QCOMPARE(Fields::background(box(form, "TxtCast")), QColor(Qt::white));
    click(form, "BtnCreate");
    QCOMPARE(data.projects().size(), 1);
    // Indices 11, 12 and 13 are total, deposit and balance.
    QCOMPARE(data.projects()[0][11].toLongLong(), 516);
    QCOMPARE(data.projects()[0][12].toLongLong(), 500);
    QCOMPARE(data.projects()[0][13].toLongLong(), 16);
    const XlsxCells invoice(QDir(data.program.folder()).filePath("FACTURAS/FACTURA_1.XLSX"),
                            QStringLiteral("Hoja1"));
    // In the invoice workbook, N28 holds the balance.
    QCOMPARE(shown(invoice, "N28"), QStringLiteral("16"));
    // After a successful save the screen closes itself; its closing message is taken so it does
    // not count as unexpected.
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    data.program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

// Two million characters pasted into the job's description: one message, and the description
// keeps what fits, as the invoice's description cell does.
void TestInvoiceQuotation::pastedDescriptionIsKeptToItsLimit() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    prepare(form);
    auto* description = child<QPlainTextEdit>(form, "TxtDescripProject");
    description->setPlainText(QStringLiteral("MESA: "));
    description->moveCursor(QTextCursor::End);
    // Two million characters on the clipboard, far past kNote.
    QGuiApplication::clipboard()->setText(QString(2'000'000, QLatin1Char('x')));
    description->paste();
    const Messages::Box box = data.program.messages().take();
    QCOMPARE(box.text, Fields::tooLongText(TextLimits::kNote));
    QCOMPARE(box.icon, Messages::Icon::Warning);
    // "MESA: " is six characters, so kNote − 6 x's fill the text exactly to the limit.
    const QString kept =
        QStringLiteral("MESA: ") + QString(TextLimits::kNote - 6, QLatin1Char('x'));
    QCOMPARE(description->toPlainText(), kept);
    screenshot(form->parentWidget(), QStringLiteral("invoice_long_description.png"));
    // Typing past the limit: the same message, the text stays.
    QTest::keyClicks(description, QStringLiteral("y"));
    QCOMPARE(data.program.messages().take().text, Fields::tooLongText(TextLimits::kNote));
    QCOMPARE(description->toPlainText(), kept);

    // A deposit is set so the invoice can be saved; the stored description and cell B11 both hold
    // the cut text.
    ScreenTest::box(form, "TxtCast")->setText(QStringLiteral("100"));
    click(form, "BtnCreate");
    QCOMPARE(data.projects().size(), 1);
    QCOMPARE(data.projects()[0][3].toString(), kept);
    const XlsxCells invoice(QDir(data.program.folder()).filePath("FACTURAS/FACTURA_1.XLSX"),
                            QStringLiteral("Hoja1"));
    QCOMPARE(shown(invoice, "B11"), kept);
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    data.program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::deletingALineTwice() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    chooseEntries(form, kTriplex, kNine);
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    addLine(form, QStringLiteral("LAMINA MIL UNO"), QStringLiteral("2"));
    FlexGrid* lines = grid(form, "GridList_Operative");
    // 333 + 2 × 1001 = 2335.
    QCOMPARE(text(form, "LblValue_Neto"), QStringLiteral("2.335"));

    // "No" keeps the line.
    data.program.messages().answer(Answer::No);
    // Column 0 of row 1 is the first line; clicking it asks for confirmation before deleting.
    clickCell(lines, 1, 0);
    Messages::Box question = data.program.messages().take();
    QCOMPARE(question.text, QStringLiteral("Esta seguro de eliminar el insumo??"));
    QCOMPARE(question.title, QStringLiteral("Confirmacion"));
    QCOMPARE(question.buttons, Messages::Buttons::YesNo);
    QCOMPARE(lines->TextMatrix(1, 0), QStringLiteral("LAMINA 333"));

    data.program.messages().answer(Answer::Yes);
    clickCell(lines, 1, 0);
    data.program.messages().take();
    // A deleted line is blanked in place, not removed, and keeps only ELIMINAR; the rows of later
    // lines do not shift.
    QCOMPARE(rowTexts(lines, 1), (QStringList{"", "", "", "", "", "ELIMINAR"}));
    const QStringList after = amounts(form);
    // 2002 left: labour 600.6 → 601, profit 500.5 → 500, subtotal and total 3103 without IVA,
    // suggested 1551.5 → 1552.
    QCOMPARE(after, (QStringList{"2.002", "601", "500", "3.103", "0", "3.103", "1.552"}));

    // The second delete of the same row: the warning, and nothing changes.
    data.program.messages().answer(Answer::Yes);
    clickCell(lines, 1, 0);
    // Two boxes come out: the confirmation first, then the warning that the line is already gone.
    data.program.messages().take();
    const Messages::Box warning = data.program.messages().take();
    QCOMPARE(warning.text, QStringLiteral("El insumo fue eliminado!"));
    QCOMPARE(warning.title, kInformation);
    QCOMPARE(amounts(form), after);

    // Every line deleted: every amount empty but the IVA's "0", and no save.
    box(form, "TxtCast")->setText(QStringLiteral("1"));
    data.program.messages().answer(Answer::Yes);
    // Row 2 holds the remaining LAMINA MIL UNO line.
    clickCell(lines, 2, 0);
    data.program.messages().take();
    QCOMPARE(amounts(form), (QStringList{"", "", "", "", "0", "", ""}));
    // Description and days are filled, so only the lack of lines blocks the save.
    child<QPlainTextEdit>(form, "TxtDescripProject")->setPlainText(QStringLiteral("NADA"));
    box(form, "TxtDaysEnd")->setText(QStringLiteral("1"));
    click(form, "BtnCreate");
    QCOMPARE(text(form, "LblhelpGeneral"),
             QStringLiteral("Para poder generar la Factura debe ingresar al menos un material!"));
    QVERIFY(data.projects().isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::requiredFields_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("description");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QStringList>("missing");
    // Each row leaves some fields empty or invalid; missing lists the fields expected to turn red.
    QTest::newRow("invoice without deposit") << "invoice" << true << "10"
                                             << "" << QStringList{"TxtCast"};
    QTest::newRow("invoice without description or days")
        << "invoice" << false << ""
        << "100" << QStringList{"TxtDescripProject", "TxtDaysEnd"};
    // Negative days are flagged like empty ones.
    QTest::newRow("days not whole") << "invoice" << true << "-3"
                                    << "100" << QStringList{"TxtDaysEnd"};
    // A quotation needs no deposit: nothing is flagged, and the project is stored with deposit 0.
    QTest::newRow("quotation without deposit") << "quotation" << true << "10"
                                               << "" << QStringList{};
}

void TestInvoiceQuotation::requiredFields() {
    QFETCH(QString, action);
    QFETCH(bool, description);
    QFETCH(QString, days);
    QFETCH(QString, deposit);
    QFETCH(QStringList, missing);
    SaleProgram data;
    QWidget* form = data.open(action);
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    if (description)
        child<QPlainTextEdit>(form, "TxtDescripProject")->setPlainText(QStringLiteral("MESA"));
    chooseEntries(form, kTriplex, kNine);
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    box(form, "TxtDaysEnd")->setText(days);
    box(form, "TxtCast")->setText(deposit);
    click(form, "BtnCreate");

    // Each of the four fields is red exactly when it is listed in missing, otherwise white.
    for (const char* name : {"CbnSearch", "TxtDescripProject", "TxtDaysEnd", "TxtCast"})
        QCOMPARE(Fields::background(child<QWidget>(form, name)),
                 missing.contains(QString::fromLatin1(name)) ? Fields::kEmptyRed
                                                             : QColor(Qt::white));
    if (missing.isEmpty()) {
        QCOMPARE(data.projects().size(), 1);
        // Index 12 is the deposit.
        QCOMPARE(data.projects()[0][12].toLongLong(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
        QCOMPARE(data.program.messages().take().text,
                 QStringLiteral("Por su seguridad cerramos la ventana actual"));
    } else {
        QCOMPARE(text(form, "LblhelpGeneral"),
                 QStringLiteral("Para poder generar la Factura Debe llenar los campos en Rojo!!!"));
        QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
        QVERIFY(button(form, "BtnCreate")->isVisible());
        QVERIFY(data.projects().isEmpty());
    }
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::savedInvoice() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    // Another counter stores invoices up to number 4 after this screen proposed its number.
    QVERIFY(data.program.exec(QStringLiteral(
        "INSERT INTO Project (CampoType_Operator, Id_Operator) VALUES ('Factura', 4)")));
    click(form, "OpYes");
    child<QPlainTextEdit>(form, "TxtDescripProject")
        ->setPlainText(QStringLiteral("COCINA INTEGRAL"));
    chooseEntries(form, kTriplex, kNine);
    addLine(form, QStringLiteral("LAMINA MIL UNO"), QStringLiteral("2"));
    addLine(form, QStringLiteral("LAMINA 333"), QStringLiteral("1"));
    chooseEntries(form, kManija, kAluminio);
    // 3 × 4500 = 13.500 of handles.
    addLine(form, QStringLiteral("MANIJA PLATA"), QStringLiteral("3"));
    data.program.messages().answer(Answer::Yes);
    // Row 2 is the LAMINA 333 line; deleting it leaves two lines to store.
    clickCell(grid(form, "GridList_Operative"), 2, 0);
    data.program.messages().take();
    // The number shown was proposed before the row numbered 4 was inserted, so it still reads 1.
    QCOMPARE(text(form, "LblNumber"), QStringLiteral("1"));
    // Days and deposit are typed key by key, going through the same checks as a clerk's typing.
    QTest::keyClicks(box(form, "TxtDaysEnd"), QStringLiteral("8"));
    QTest::keyClicks(box(form, "TxtCast"), QStringLiteral("20000"));
    // Materials 2.002 + 13.500 = 15.502; labour 4.651; profit 3.876 (3.875,5 to even);
    // subtotal 24.029; IVA 3.845 (3.844,64); total 27.874; balance 7.874.
    QCOMPARE(amounts(form),
             (QStringList{"15.502", "4.651", "3.876", "24.029", "3.845", "27.874", "13.937"}));
    QCOMPARE(text(form, "LblValue_Sald"), QStringLiteral("7.874"));
    click(form, "BtnCreate");

    // The save numbers it 5, after the highest stored invoice, and the screen shows that.
    const QVector<QVariantList> projects = data.projects();
    QCOMPARE(projects.size(), 2);
    const QVariantList& p = projects[1];
    const QDate today = QDate::currentDate();
    QCOMPARE(p[0].toString(), QStringLiteral("Factura"));
    QCOMPARE(p[1].toLongLong(), 5);
    QCOMPARE(p[2].toLongLong(), data.carlos);
    QCOMPARE(p[3].toString(), QStringLiteral("COCINA INTEGRAL"));
    QCOMPARE(p[4].toString(), today.toString(Qt::ISODate));
    QCOMPARE(p[5].toLongLong(), 8);
    // Columns 6 to 13 in order, compared as text.
    const qint64 stored[] = {15502, 4651, 3876, 24029, 3845, 27874, 20000, 7874};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(p[6 + i].toString(), QString::number(stored[i]));
    // Invoices are stored with state inicial; savedQuotation expects valida for quotations.
    QCOMPARE(p[14].toString(), QStringLiteral("inicial"));
    QCOMPARE(p[15].toLongLong(), data.userId);

    const QVector<QVariantList> lines = data.lines();
    // The deleted line is not stored, so only two detail rows exist.
    QCOMPARE(lines.size(), 2);
    const qint64 projectId =
        data.program.value(QStringLiteral("SELECT max(Id) FROM Project")).toLongLong();
    // 2 × 1001 = 2002 and 3 × 4500 = 13500, each line tied to the new project's id.
    const QStringList first{
        QString::number(projectId), "Factura", "LAMINA MIL UNO", kNine, "2", "1001", "2002"};
    const QStringList second{
        QString::number(projectId), "Factura", "MANIJA PLATA", kAluminio, "3", "4500", "13500"};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(lines[0][i].toString(), first[i]);
        QCOMPARE(lines[1][i].toString(), second[i]);
    }

    // After the save, the screen shows the stored number 5 instead of the proposed 1.
    QCOMPARE(text(form, "LblNumber"), QStringLiteral("5"));
    QVERIFY(!button(form, "BtnCreate")->isVisible());
    QCOMPARE(text(form, "LblhelpGeneral"), QStringLiteral("Factura realizada con exito!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kSuccess);

    // The workbook is named after the stored number.
    const XlsxCells invoice(QDir(data.program.folder()).filePath("FACTURAS/FACTURA_5.XLSX"),
                            QStringLiteral("Hoja1"));
    QVERIFY2(invoice.isValid(), qPrintable(invoice.error()));
    // H4 date, N3 number, H6 due date (today plus 8 days), client name, document, address and
    // phone, B11 description, L11 subtotal, N24 IVA, N25 total, N27 deposit, N28 balance.
    const QStringList invoiceCells[] = {
        {"H4", today.toString(Qt::ISODate)},
        {"N3", "5"},
        {"H6", today.addDays(8).toString(Qt::ISODate)},
        {"C7", kCarlos},
        {"M7", "1020"},
        {"C8", "CALLE 10 # 5-20"},
        {"H8", "3101234567"},
        {"B11", "COCINA INTEGRAL"},
        {"L11", "24029"},
        {"N24", "3845"},
        {"N25", "27874"},
        {"N27", "20000"},
        {"N28", "7874"},
    };
    for (const QStringList& cell : invoiceCells)
        QCOMPARE(shown(invoice, cell[0].toLatin1().constData()), cell[1]);
    // The collection account is named from number 5 with the suffix N1, and H7 reads 5_01.
    const XlsxCells account(QDir(data.program.folder()).filePath("C_COBROS/C_Cobro_5_N1.XLSX"),
                            QStringLiteral("Hoja1"));
    QVERIFY2(account.isValid(), qPrintable(account.error()));
    QCOMPARE(shown(account, "H7"), QStringLiteral("5_01"));
    QCOMPARE(shown(account, "A10"), kCarlos);
    QCOMPARE(shown(account, "G18"), QStringLiteral("27874"));
    QCOMPARE(shown(account, "A21"), QStringLiteral("COCINA INTEGRAL"));

    // About a second later the screen says why it closes, and closes.
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    const Messages::Box closing = data.program.messages().take();
    QCOMPARE(closing.text, QStringLiteral("Por su seguridad cerramos la ventana actual"));
    QCOMPARE(closing.title, QString());
    QVERIFY(!closing.platformTitle); // no title at all
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::savedQuotation() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("quotation"));
    QVERIFY(form);
    search(form, QStringLiteral("2030"));
    click(form, "OpYes");
    // prepare searches the same client again. OpYes was clicked before its line, so IVA applies
    // and the total is 599.
    prepare(form, QStringLiteral("2030"));
    click(form, "BtnCreate");

    const QVector<QVariantList> projects = data.projects();
    QCOMPARE(projects.size(), 1);
    QCOMPARE(projects[0][0].toString(), QStringLiteral("Cotización"));
    QCOMPARE(projects[0][1].toLongLong(), 1);
    QCOMPARE(projects[0][2].toLongLong(), data.ana);
    QCOMPARE(projects[0][11].toLongLong(), 599);
    // A quotation stores deposit and balance as 0 and state valida.
    QCOMPARE(projects[0][12].toLongLong(), 0);
    QCOMPARE(projects[0][13].toLongLong(), 0);
    QCOMPARE(projects[0][14].toString(), QStringLiteral("valida"));
    QCOMPARE(text(form, "LblhelpGeneral"), QStringLiteral("Cotización realizada con exito!"));

    const XlsxCells quotation(
        QDir(data.program.folder()).filePath("COTIZACIONES/COTIZACION_1.XLSX"),
        QStringLiteral("Hoja1"));
    QVERIFY2(quotation.isValid(), qPrintable(quotation.error()));
    QCOMPARE(shown(quotation, "H7"), QStringLiteral("1"));
    QCOMPARE(shown(quotation, "E30"), QStringLiteral("10"));
    // The quotation prefixes the client name with "Sr(es). ".
    QCOMPARE(shown(quotation, "A10"), QStringLiteral("Sr(es). ") + kAna);
    QCOMPARE(shown(quotation, "A15"), QStringLiteral("COCINA"));
    QCOMPARE(shown(quotation, "G23"), QStringLiteral("599"));
    // A26 carries the IVA-included text because OpYes was chosen.
    QCOMPARE(shown(quotation, "A26"), Documents::kIvaIncluded);
    // A quotation creates no invoice folder.
    QVERIFY(!QFileInfo::exists(QDir(data.program.folder()).filePath("FACTURAS")));

    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    QCOMPARE(data.program.messages().take().text,
             QStringLiteral("Por su seguridad cerramos la ventana actual"));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::failedLineInsertStoresNothing() {
    SaleProgram data;
    // A BEFORE INSERT trigger on Project_Detail fails with "disk full". The test then expects both
    // tables empty, so the header insert does not survive the failed line.
    QVERIFY(data.program.refuseChanges("refuse_lines", "BEFORE INSERT", "Project_Detail", "",
                                       "disk full"));
    QWidget* form = data.open(QStringLiteral("quotation"));
    QVERIFY(form);
    prepare(form);
    click(form, "BtnCreate");
    QVERIFY(data.program.messages().take().text.contains(QStringLiteral("disk full")));
    QCOMPARE(text(form, "LblhelpGeneral"), QStringLiteral("No guardo revisar insercion a la BD!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QVERIFY(data.projects().isEmpty());
    QVERIFY(data.lines().isEmpty());
    QVERIFY(button(form, "BtnCreate")->isVisible());

    // Once the database takes lines again, the button stores exactly one project.
    QVERIFY(data.program.dropTrigger("refuse_lines", "Project_Detail"));
    click(form, "BtnCreate");
    QCOMPARE(data.projects().size(), 1);
    QCOMPARE(data.lines().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    data.program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::clientDeletedAfterTheSearchIsNotBilled_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("invoice") << QStringLiteral("invoice");
    QTest::newRow("quotation") << QStringLiteral("quotation");
}

void TestInvoiceQuotation::clientDeletedAfterTheSearchIsNotBilled() {
    QFETCH(QString, action);
    SaleProgram data;
    QWidget* form = data.open(action);
    QVERIFY(form);
    prepare(form);
    if (action == QLatin1String("invoice"))
        box(form, "TxtCast")->setText(QStringLiteral("100"));
    // Another counter deletes the client between "BUSCAR" and the save.
    QCOMPARE(C_CRUD_client().Delete_client(data.carlos), Db::kOk);
    click(form, "BtnCreate");
    QCOMPARE(data.program.messages().take().text, C_Project::kClientGone);
    QCOMPARE(text(form, "LblhelpGeneral"), QStringLiteral("No guardo revisar insercion a la BD!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QVERIFY(data.projects().isEmpty());
    QVERIFY(data.lines().isEmpty());
    // Neither document folder is created when the save fails.
    for (const QString& folder : {Documents::kInvoiceFolder, Documents::kQuotationFolder})
        QVERIFY(!QFileInfo::exists(QDir(data.program.folder()).filePath(folder)));
    QVERIFY(button(form, "BtnCreate")->isVisible());

    // Another client searched, the same job is stored for them.
    search(form, QStringLiteral("2030"));
    click(form, "BtnCreate");
    QCOMPARE(data.projects().size(), 1);
    QCOMPARE(data.projects().at(0).at(2).toLongLong(), data.ana);
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    data.program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::documentFailureKeepsTheProject() {
    SaleProgram data;
    // The collection template is removed before the screen opens, so only the second document
    // fails.
    QVERIFY(QFile::remove(QDir(data.program.folder()).filePath(Documents::kCollectionTemplate)));
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    prepare(form);
    box(form, "TxtCast")->setText(QStringLiteral("100"));
    click(form, "BtnCreate");

    QCOMPARE(data.projects().size(), 1);
    // The project row and the invoice workbook are kept although the collection account failed.
    QVERIFY(QFileInfo::exists(QDir(data.program.folder()).filePath("FACTURAS/FACTURA_1.XLSX")));
    const QString status = text(form, "LblhelpGeneral");
    QVERIFY2(status.contains(Documents::kCollectionTemplate), qPrintable(status));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    // The save button is hidden after this partial save, and the status names the missing
    // template.
    QVERIFY(!button(form, "BtnCreate")->isVisible());
    // No closing: the clerk must see why.
    QVERIFY(!child<QTimer>(form, "TimerEnd")->isActive());
    QVERIFY(data.main->openScreen(kForm));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::clientPickedWithoutSearchIsNotBilled() {
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    prepare(form, QStringLiteral("1020"));
    // Another client picked in the list, without "BUSCAR".
    pick(list(form, "CbnSearch"), QStringLiteral("2030"), box(form, "TxtQuanty"));
    box(form, "TxtCast")->setText(QStringLiteral("100"));
    click(form, "BtnCreate");

    QCOMPARE(data.projects().size(), 1);
    // The project and the workbook keep the client loaded by BUSCAR, not the one picked later.
    QCOMPARE(data.projects()[0][2].toLongLong(), data.carlos);
    const XlsxCells invoice(QDir(data.program.folder()).filePath("FACTURAS/FACTURA_1.XLSX"),
                            QStringLiteral("Hoja1"));
    QCOMPARE(shown(invoice, "C7"), kCarlos);
    QCOMPARE(shown(invoice, "M7"), QStringLiteral("1020"));
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    data.program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::quotationThenInvoiceShowsTheDepositPanel() {
    SaleProgram data;
    QWidget* quotation = data.open(QStringLiteral("quotation"));
    QVERIFY(quotation);
    prepare(quotation);
    QVERIFY(!child<QWidget>(quotation, "frmPagos")->isVisible());
    QCOMPARE(text(quotation, "LblNumber"), QStringLiteral("1"));
    // Two invoices are inserted while the quotation is open.
    for (int number : {1, 2})
        data.program.exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, Id_Operator) "
                                         "VALUES ('Factura', ?)"),
                          {number});

    // The same widget comes back and switches kind, title and deposit panel.
    QWidget* form = data.open(QStringLiteral("invoice"));
    QCOMPARE(form, quotation);
    QCOMPARE(form->property("GType_operation").toString(), QStringLiteral("Factura"));
    QCOMPARE(text(form, "Lbltitle_in"), QStringLiteral("FACTURA N°"));
    QVERIFY(child<QWidget>(form, "frmPagos")->isVisible());
    // The client loaded stays, the number proposed follows the kind.
    QCOMPARE(text(form, "LblNumber"), QStringLiteral("3"));
    // The first save lacks a deposit, so only the two seeded rows remain and TxtCast turns red.
    click(form, "BtnCreate");
    QCOMPARE(data.projects().size(), 2);
    QCOMPARE(Fields::background(box(form, "TxtCast")), Fields::kEmptyRed);
    QTest::keyClicks(box(form, "TxtCast"), QStringLiteral("500"));
    click(form, "BtnCreate");
    QCOMPARE(data.projects().size(), 3);
    const QVariantList stored = data.projects()[2];
    QCOMPARE(stored[0].toString(), QStringLiteral("Factura"));
    QCOMPARE(stored[1].toLongLong(), 3);
    QCOMPARE(stored[2].toLongLong(), data.carlos);
    QCOMPARE(stored[12].toLongLong(), 500);
    // Balance 516 − 500 = 16 for the line prepare added.
    QCOMPARE(stored[13].toLongLong(), 516 - 500);
    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    data.program.messages().take();
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestInvoiceQuotation::sixLongLinesKeepEveryNumberInView() {
    SaleProgram data;
    // An email long enough that its box must cut it short.
    const QString email = QStringLiteral("CARLOS.PEREZ.CARPINTERIA.FINA@CORREOEMPRESARIAL.COM.CO");
    data.program.exec(QStringLiteral("UPDATE Client SET Email = ? WHERE Id = ?"),
                      {email, data.carlos});
    const qint64 provider =
        data.program.value(QStringLiteral("SELECT max(Id) FROM Provider")).toLongLong();
    QStringList descriptions;
    // Six long descriptions made distinct by REF 7001 to 7006, each at 1.850.000.
    for (int i = 1; i <= 6; ++i) {
        descriptions << QStringLiteral("LAMINA FENÓLICA PARA MUEBLE DE COCINA Y CLOSET DE ALTO "
                                       "TRÁFICO CON CANTO SELLADO REF %1")
                            .arg(7000 + i);
        data.addEntry(provider, 1, kNine, descriptions.last(), QStringLiteral("1850000"));
    }
    QWidget* form = data.open(QStringLiteral("invoice"));
    QVERIFY(form);
    search(form, QStringLiteral("1020"));
    chooseEntries(form, kTriplex, kNine);
    for (int i = 0; i < 6; ++i)
        addLine(form, descriptions.at(i), QStringLiteral("120"));

    FlexGrid* lines = grid(form, "GridList_Operative");
    // Header row plus six lines.
    QCOMPARE(lines->Rows(), 7);
    const auto lineNumbers = {2, 3, 4, 5}; // unit value, quantity, total, "ELIMINAR"
    QVERIFY2(GridView::columnsOutOfView(lines, lineNumbers).isEmpty(),
             qPrintable(GridView::columnsOutOfView(lines, lineNumbers)));
    // The long description shows whole in the tooltip; the total column has none.
    QCOMPARE(GridView::toolTipOver(lines, 6, 0), descriptions.at(5));
    QCOMPARE(GridView::toolTipOver(lines, 6, 4), QString());
    QCOMPARE(lines->TextMatrix(6, 0), descriptions.at(5));

    FlexGrid* prices = grid(form, "GridList_Input");
    QVERIFY2(GridView::columnsOutOfView(prices, {4, 5}).isEmpty(),
             qPrintable(GridView::columnsOutOfView(prices, {4, 5})));
    const int last = prices->Rows() - 1;
    // The last price row's description has a tooltip matching its cell.
    QCOMPARE(GridView::toolTipOver(prices, last, 3), prices->TextMatrix(last, 3));

    // The client's values that do not fit their boxes show cut short, whole in the tooltip.
    const std::pair<const char*, QString> cut[] = {
        {"TxtTypeDocument", QStringLiteral("CÉDULA DE CIUDADANÍA")}, {"TxtEmail", email}};
    for (const auto& [name, whole] : cut) {
        QLineEdit* field = box(form, name);
        QCOMPARE(field->text(), whole);
        QVERIFY2(ElidedText::cut(field), name);
        QCOMPARE(GridView::toolTipOver(field), whole);
    }
    // The document fits its box, so it is not cut and has no tooltip.
    QVERIFY(!ElidedText::cut(box(form, "TxtDocument")));
    QCOMPARE(GridView::toolTipOver(box(form, "TxtDocument")), QString());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

// After a save the screen offers the stored document for printing; the print goes through the
// printing facade, and the closing timer waits while the print dialog is open.
void TestInvoiceQuotation::savedDocumentIsOfferedForPrinting() {
    // Declared first, so it is registered before the screen exists and unregistered only after
    // SaleProgram is destroyed.
    RecordingPrinter printer;
    SaleProgram data;
    QWidget* form = data.open(QStringLiteral("quotation"));
    QVERIFY(form);
    search(form, QStringLiteral("2030"));
    click(form, "OpYes");
    prepare(form, QStringLiteral("2030"));
    auto* print = form->findChild<QPushButton*>(QStringLiteral("BtnPrint"));
    QVERIFY(print);
    // The print button stays hidden until a save succeeds.
    QVERIFY(!print->isVisible());
    click(form, "BtnCreate");
    QVERIFY(print->isVisible());

    click(form, "BtnPrint");
    QCOMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs[0].title, QStringLiteral("Cotización N° 1"));
    QCOMPARE(printer.jobs[0].pages, 1);
    // The closing timer was not running while the print was under way.
    QVERIFY(!printer.timerRan);

    QTRY_VERIFY_WITH_TIMEOUT(!data.main->openScreen(kForm), 10000);
    QCOMPARE(data.program.messages().take().text,
             QStringLiteral("Por su seguridad cerramos la ventana actual"));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

// Creates the application and runs every slot of the test class in declaration order.
QTEST_MAIN(TestInvoiceQuotation)
#include "tst_invoice_quotation.moc"
