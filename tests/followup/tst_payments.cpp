/*
 * Drives the payments and credits screen through its widgets as a user would, and checks what it
 * shows and what it stores. Each test builds its own Workshop, mostly through Invoices, opens the
 * screen and opens an invoice by clicking or keying its row. Lines are then entered with enter():
 * a row of GridList_Detail is chosen, TxtFactPro and TxtReal are filled, and BtnIn is pressed.
 * Entries live only on screen until BtnCreate writes them to Project_Detail and sets the invoice
 * to Cancelado. kReconciled and nothingReconciled read back what was stored.
 */
#include "FieldChecks.h"
#include "FollowupScreens.h"
#include "GridPainting.h"
#include "GridView.h"
#include "PaymentsCredits.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace FollowupTest;

namespace {

// Quantity times unit value gives each total: 3 × 98000 = 294000, 12 × 4500 = 54000 and 1 × 65000
// = 65000. Their sum, 413000, is the materials total the screen shows.
const QVector<C_Project::Line> kLines{
    {QStringLiteral("MDF 15MM ANDINO"), QStringLiteral("15 MM 1.83 X 2.44 M"), 3, 98000, 294000},
    {QStringLiteral("BISAGRA CAZOLETA"), QStringLiteral("CAZOLETA 35 MM RECTA"), 12, 4500, 54000},
    {QStringLiteral("CANTO PVC 22"), QStringLiteral("22 MM ROLLO 100 M"), 1, 65000, 65000},
};

// Reads the provider invoice, value paid and difference of every line of one project, in line
// order. Each is NULL until a finish stores them.
const QString kReconciled =
    QStringLiteral("SELECT NumberProviderFact, Vr_FactProvider, Winner_Loser FROM Project_Detail "
                   "WHERE Id_Project = ? ORDER BY Id");

// A workshop with two open invoices: number 1 for ANA RUIZ with the three lines above, number
// 2 for LUIS PEÑA with one line; and a quotation, which is never listed.
struct Invoices : Workshop {
    // Clients are added first so the projects can point at them. The two invoices take numbers 1
    // and 2 in the order they are added.
    explicit Invoices(qint64 roleId = 3)
        : Workshop(roleId) {
        ana = addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
        luis = addClient(QStringLiteral("LUIS PEÑA"), QStringLiteral("200"));
        first = addProject(kInvoice, ana, QStringLiteral("COCINA INTEGRAL"), 2499000, kLines);
        second =
            addProject(kInvoice, luis, QStringLiteral("CLOSET"), 800000,
                       {{QStringLiteral("TRIPLEX 9MM"), QStringLiteral("9 MM"), 2, 70000, 140000}});
        addProject(kQuote, ana, QStringLiteral("REPISA"), 90000, kLines);
    }
    // Returns the screen under test, or null if it did not open, which every caller checks before
    // going on.
    QWidget* openScreen() {
        return open(QStringLiteral("EndProyect"), QStringLiteral("PaymentsCredits"));
    }
    QString stateOf(qint64 id) {
        return program.value("SELECT State_Project FROM Project WHERE Id = ?", {id}).toString();
    }
    // True only when every reconciled cell of every line is NULL and the invoice is still inicial.
    // A project with no lines is judged by its state alone.
    bool nothingReconciled(qint64 id) {
        for (const QVariantList& row : program.rows(kReconciled, {id})) {
            for (const QVariant& cell : row) {
                if (!cell.isNull())
                    return false;
            }
        }
        return stateOf(id) == QStringLiteral("inicial");
    }
    // Client Ids of the two clients, then project Ids of invoices 1 and 2, set by the constructor.
    qint64 ana = 0;
    qint64 luis = 0;
    qint64 first = 0;
    qint64 second = 0;
};

// Chooses the line and enters the two boxes with "INGRESAR".
void enter(QWidget* screen, int line, const QString& providerInvoice, const QString& real) {
    // Both boxes are cleared first: choosing a line that was already entered fills them with its
    // earlier values, and keyClicks would otherwise append to those.
    clickCell(grid(screen, "GridList_Detail"), line, 0);
    box(screen, "TxtFactPro")->clear();
    box(screen, "TxtReal")->clear();
    QTest::keyClicks(box(screen, "TxtFactPro"), providerInvoice);
    QTest::keyClicks(box(screen, "TxtReal"), real);
    click(screen, "BtnIn");
}

// Enters the three lines of invoice 1 of the fixture.
void enterTheFirstInvoice(QWidget* screen) {
    // Against totals of 294000, 54000 and 65000 these values give differences of 4000, -2000 and
    // 0.
    enter(screen, 1, QStringLiteral("7001"), QStringLiteral("290000"));
    enter(screen, 2, QStringLiteral("7002"), QStringLiteral("56000"));
    enter(screen, 3, QStringLiteral("7003"), QStringLiteral("65000"));
}

// Columns 6 to 8 hold the provider invoice, the value paid, and the difference, which is the line
// total minus the value paid.
QStringList entered(QWidget* screen, int line) {
    const FlexGrid* lines = grid(screen, "GridList_Detail");
    return {lines->TextMatrix(line, 6), lines->TextMatrix(line, 7), lines->TextMatrix(line, 8)};
}

} // namespace

class TestPayments : public QObject {
    Q_OBJECT

private slots:
    void listsTheOpenInvoicesByNumber();
    void noOpenInvoiceWarns();
    void choosingAnInvoiceShowsItsLines();
    void reconciledLineByLineThenClosed();
    void aLineEnteredBeforeComesBackForCorrection();
    void lineWithoutInvoicedValue_data();
    void lineWithoutInvoicedValue();
    void ingresarRefusals_data();
    void ingresarRefusals();
    void finishRefusedWhileALineIsMissing();
    void anotherInvoiceStartsAfresh();
    void writeFailureStoresNothing();
    void invoicesSharingANumberAreReconciledOneAfterTheOther();
    void finishRefusedOnceAnotherCounterClosedTheInvoice();
    void invoiceOfADeletedClientIsListedAndReconciled();
    void sixLongLinesKeepEveryNumberInView();
    void reconciledWithTheKeyboard();
    void exitAsksWhileEntriesAreNotStored();
    void longListReadsItsRowsAsTheyComeInSight();
};

void TestPayments::listsTheOpenInvoicesByNumber() {
    // A closed invoice is added and set to Cancelado; it must stay out of the list, leaving the
    // header and the two open invoices.
    Invoices shop(1); // an "OPE" user reaches the screen too
    const qint64 closed = shop.addProject(kInvoice, shop.luis, QStringLiteral("PUERTA"), 5000);
    QVERIFY(
        shop.program.exec("UPDATE Project SET State_Project = 'Cancelado' WHERE Id = ?", {closed}));
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    QCOMPARE(qobject_cast<QMdiSubWindow*>(screen->parentWidget())->windowTitle(),
             QStringLiteral("Pagos y abonos Vorneza"));
    QCOMPARE(screen->size(), QSize(16305 / 15, 7860 / 15));
    QCOMPARE(label(screen, "GridList_")->text(), QStringLiteral("Proyectos  en proceso"));
    QVERIFY(!child<QWidget>(screen, "FrmDescription")->isVisible());
    QVERIFY(!label(screen, "LblhelpGeneral")->isVisible());

    const FlexGrid* projects = grid(screen, "GridList_Project");
    QCOMPARE(projects->Rows(), 3);
    QCOMPARE(rowTexts(projects, 0),
             (QStringList{"N° de Factura", "Cliente", "Valor Total", "Acción"}));
    QCOMPARE(rowTexts(projects, 1), (QStringList{"1", "ANA RUIZ", "2499000", "BUSCAR"}));
    QCOMPARE(rowTexts(projects, 2), (QStringList{"2", "LUIS PEÑA", "800000", "BUSCAR"}));
    // The action column has its own colours, and the other columns alternate bands starting with
    // the odd band on row 1.
    QCOMPARE(projects->cellBackColor(1, 3), GridPaint::kActionColumn);
    QCOMPARE(projects->cellForeColor(2, 3), GridPaint::kActionText);
    QCOMPARE(projects->cellBackColor(1, 0), GridPaint::kBandOdd);
    QCOMPARE(projects->cellBackColor(2, 0), GridPaint::kBandEven);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::noOpenInvoiceWarns() {
    Workshop shop;
    QWidget* screen = shop.open(QStringLiteral("EndProyect"), QStringLiteral("PaymentsCredits"));
    QVERIFY(screen);
    const Messages::Box box = shop.program.messages().take();
    QCOMPARE(box.text, QStringLiteral("El insumo NO existe!!!"));
    // With no open invoice the list keeps only its header row, after the box that was taken above.
    QCOMPARE(grid(screen, "GridList_Project")->Rows(), 1);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::choosingAnInvoiceShowsItsLines() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    // Clicking any cell of a row opens that invoice, here the client's cell; other tests click
    // columns 0 and 3.
    clickCell(grid(screen, "GridList_Project"), 1, 1);
    QVERIFY(child<QWidget>(screen, "FrmDescription")->isVisible());
    QCOMPARE(label(screen, "LblClient")->text(), QStringLiteral("CLIENTE: ANA RUIZ"));
    QCOMPARE(label(screen, "LblNumberFact")->text(), QStringLiteral("1"));
    auto* description = child<QPlainTextEdit>(screen, "TxtDescripProject");
    QCOMPARE(description->toPlainText(), QStringLiteral("COCINA INTEGRAL"));
    QVERIFY(!description->isEnabled());
    // Money labels group thousands with dots. The sale label shows half the total: 2499000 / 2 =
    // 1249500.
    QCOMPARE(label(screen, "LblVallueTotal")->text(), QStringLiteral("2.499.000"));
    QCOMPARE(label(screen, "LblValueSale")->text(), QStringLiteral("1.249.500"));

    const FlexGrid* lines = grid(screen, "GridList_Detail");
    QCOMPARE(lines->Rows(), 4);
    QCOMPARE(rowTexts(lines, 0),
             (QStringList{"Material", "Medida", "Cantidad", "Valor Unitario", "Valor Total",
                          "Acción", "N° Fac. Proveedor", "Valor Factura", "valor Conciliado"}));
    QCOMPARE(rowTexts(lines, 2), (QStringList{"BISAGRA CAZOLETA", "CAZOLETA 35 MM RECTA", "12",
                                              "4500", "54000", "CONCILIAR", "", "", ""}));
    QCOMPARE(lines->cellBackColor(1, 0), GridPaint::kBandOdd);
    QCOMPARE(lines->cellBackColor(1, 1), GridPaint::kBandEven);
    QCOMPARE(lines->cellBackColor(2, 4), GridPaint::kAmountColumn);
    QCOMPARE(lines->cellBackColor(2, 7), GridPaint::kAmountColumn);
    QCOMPARE(lines->cellBackColor(3, 8), GridPaint::kDifferenceColumn);
    QCOMPARE(lines->cellBackColor(3, 5), GridPaint::kActionColumn);
    QCOMPARE(lines->cellForeColor(3, 5), GridPaint::kActionText);
    // The materials total is the sum of the three line totals. The paid and difference labels stay
    // empty until a first entry.
    QCOMPARE(label(screen, "LblValTVM")->text(), QStringLiteral("413.000"));
    QCOMPARE(label(screen, "LblTVC")->text(), QString());
    QCOMPARE(label(screen, "LblVDif")->text(), QString());

    // Choosing a line copies its material and its total into the labels, while the boxes stay
    // empty because nothing has been entered for it.
    clickCell(grid(screen, "GridList_Detail"), 2, 3);
    QCOMPARE(label(screen, "LblMaterialsVal")->text(), QStringLiteral("BISAGRA CAZOLETA"));
    QCOMPARE(label(screen, "LblFactVal")->text(), QStringLiteral("54.000"));
    QCOMPARE(box(screen, "TxtReal")->text(), QString());
    QCOMPARE(box(screen, "TxtFactPro")->text(), QString());
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::reconciledLineByLineThenClosed() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 3);
    const FlexGrid* lines = grid(screen, "GridList_Detail");

    enter(screen, 1, QStringLiteral("7001"), QStringLiteral("290000"));
    // 294000 - 290000 = 4000. After an entry the chosen line and both boxes are cleared, so each
    // entry needs a line chosen again.
    QCOMPARE(entered(screen, 1), (QStringList{"7001", "290000", "4000"}));
    QCOMPARE(label(screen, "LblTVC")->text(), QStringLiteral("290.000"));
    QCOMPARE(label(screen, "LblVDif")->text(), QStringLiteral("4.000"));
    QCOMPARE(label(screen, "LblMaterialsVal")->text(), QString());
    QCOMPARE(label(screen, "LblFactVal")->text(), QString());
    QCOMPARE(box(screen, "TxtReal")->text(), QString());
    QCOMPARE(box(screen, "TxtFactPro")->text(), QString());

    // Paid more than invoiced: the difference is negative, in its colour, and subtracts.
    enter(screen, 2, QStringLiteral("7002"), QStringLiteral("56000"));
    QCOMPARE(entered(screen, 2), (QStringList{"7002", "56000", "-2000"}));
    QCOMPARE(lines->cellForeColor(2, 8), GridPaint::kNegative);
    QCOMPARE(lines->cellForeColor(1, 8), defaultText(lines));
    // Paid 290000 + 56000 = 346000; difference 4000 + (-2000) = 2000.
    QCOMPARE(label(screen, "LblTVC")->text(), QStringLiteral("346.000"));
    QCOMPARE(label(screen, "LblVDif")->text(), QStringLiteral("2.000"));

    // The dot typed in 65.000 is read as a thousands separator and stored as 65000, for a
    // difference of 0.
    enter(screen, 3, QStringLiteral("7003"), QStringLiteral("65.000"));
    QCOMPARE(entered(screen, 3), (QStringList{"7003", "65000", "0"}));
    QCOMPARE(label(screen, "LblValTVM")->text(), QStringLiteral("413.000"));
    // Paid 411000 against 413000 leaves 2000, the same as the sum of the three differences.
    QCOMPARE(label(screen, "LblTVC")->text(), QStringLiteral("411.000"));
    QCOMPARE(label(screen, "LblVDif")->text(), QStringLiteral("2.000"));
    // All three lines are entered on screen, yet nothing is written before BtnCreate.
    QVERIFY(shop.nothingReconciled(shop.first));
    screenshot(screen->parentWidget(), QStringLiteral("PaymentsCredits.png"));

    // The finish writes the three lines in order and closes only this invoice; invoice 2 stays
    // inicial.
    click(screen, "BtnCreate");
    QLabel* help = label(screen, "LblhelpGeneral");
    QCOMPARE(help->text(), PaymentsCredits::kFinished);
    QCOMPARE(HelpLabels::textColor(help), kSuccess);
    QCOMPARE(shop.program.rows(kReconciled, {shop.first}),
             (QVector<QVariantList>{
                 {"7001", 290000, 4000}, {"7002", 56000, -2000}, {"7003", 65000, 0}}));
    QCOMPARE(shop.stateOf(shop.first), QStringLiteral("Cancelado"));
    QCOMPARE(shop.stateOf(shop.second), QStringLiteral("inicial"));

    // The closed invoice has left the list; it cannot be finished a second time.
    const FlexGrid* projects = grid(screen, "GridList_Project");
    // The list is read again without invoice 1. With no invoice chosen, neither finishing nor
    // entering is possible.
    QCOMPARE(projects->Rows(), 2);
    QCOMPARE(rowTexts(projects, 1), (QStringList{"2", "LUIS PEÑA", "800000", "BUSCAR"}));
    QCOMPARE(projects->cellForeColor(1, 3), GridPaint::kActionText);
    QVERIFY(!button(screen, "BtnCreate")->isEnabled());
    QVERIFY(!button(screen, "BtnIn")->isEnabled());
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::aLineEnteredBeforeComesBackForCorrection() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    const FlexGrid* lines = grid(screen, "GridList_Detail");
    // 54000 - 60000 = -6000, so the difference is painted negative.
    enter(screen, 2, QStringLiteral("7002"), QStringLiteral("60000"));
    QCOMPARE(lines->cellForeColor(2, 8), GridPaint::kNegative);

    // Clicking the provider invoice column of a line already entered brings its entry back into
    // the boxes.
    clickCell(grid(screen, "GridList_Detail"), 2, 6);
    QCOMPARE(box(screen, "TxtFactPro")->text(), QStringLiteral("7002"));
    QCOMPARE(box(screen, "TxtReal")->text(), QStringLiteral("60000"));
    box(screen, "TxtReal")->clear();
    QTest::keyClicks(box(screen, "TxtReal"), QStringLiteral("50000"));
    click(screen, "BtnIn");
    QCOMPARE(entered(screen, 2), (QStringList{"7002", "50000", "4000"}));
    // The corrected difference is no longer negative, nor painted so.
    QCOMPARE(lines->cellForeColor(2, 8), defaultText(lines));
    // Paid shows 50.000, not 110.000: the corrected entry replaces the line's earlier one rather
    // than adding to it.
    QCOMPARE(label(screen, "LblTVC")->text(), QStringLiteral("50.000"));
    QCOMPARE(label(screen, "LblVDif")->text(), QStringLiteral("4.000"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::lineWithoutInvoicedValue_data() {
    QTest::addColumn<QString>("invoiced");
    QTest::newRow("zero") << "0";
    // A value the upgrade of an older database set aside.
    QTest::newRow("none") << "";
}

// The one line has a total of 0, or NULL in the none row. The invoiced label stays empty and the
// difference is 0 - 12500 = -12500.
void TestPayments::lineWithoutInvoicedValue() {
    QFETCH(QString, invoiced);
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 id =
        shop.addProject(kInvoice, client, QStringLiteral("ARREGLO"), 30000,
                        {{QStringLiteral("TORNILLOS"), QStringLiteral("N/A"), 1, 0, 0}});
    if (invoiced.isEmpty())
        QVERIFY(shop.program.exec("UPDATE Project_Detail SET VR_Unit = NULL, VR_Total = NULL"));
    QWidget* screen = shop.open(QStringLiteral("EndProyect"), QStringLiteral("PaymentsCredits"));
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    clickCell(grid(screen, "GridList_Detail"), 1, 0);
    QCOMPARE(label(screen, "LblFactVal")->text(), QString());
    QTest::keyClicks(box(screen, "TxtFactPro"), QStringLiteral("88"));
    QTest::keyClicks(box(screen, "TxtReal"), QStringLiteral("12500"));
    click(screen, "BtnIn");
    QCOMPARE(entered(screen, 1), (QStringList{"88", "12500", "-12500"}));
    QCOMPARE(label(screen, "LblVDif")->text(), QStringLiteral("-12.500"));
    click(screen, "BtnCreate");
    QCOMPARE(shop.program.rows(kReconciled, {id}), (QVector<QVariantList>{{"88", 12500, -12500}}));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::ingresarRefusals_data() {
    QTest::addColumn<int>("line"); // 0: none chosen
    QTest::addColumn<QString>("providerInvoice");
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("realMarked");
    QTest::addColumn<bool>("invoiceMarked");
    QTest::newRow("no line chosen") << 0 << "7001"
                                    << "290000" << PaymentsCredits::kChooseLine << false << false;
    QTest::newRow("real value empty") << 1 << "7001"
                                      << "" << PaymentsCredits::kFillRed << true << false;
    QTest::newRow("provider invoice empty")
        << 1 << ""
        << "290000" << PaymentsCredits::kFillRed << false << true;
    QTest::newRow("both empty") << 1 << ""
                                << "" << PaymentsCredits::kFillRed << true << true;
    QTest::newRow("real value with cents")
        << 1 << "7001"
        << "2900,5" << PaymentsCredits::realLimitText() << true << false;
    QTest::newRow("negative real value")
        << 1 << "7001"
        << "-5" << PaymentsCredits::realLimitText() << true << false;
    // 1000000000000 has thirteen digits, one beyond the limit.
    QTest::newRow("real value beyond twelve digits")
        << 1 << "7001"
        << "1000000000000" << PaymentsCredits::realLimitText() << true << false;
}

void TestPayments::ingresarRefusals() {
    QFETCH(int, line);
    QFETCH(QString, providerInvoice);
    QFETCH(QString, real);
    QFETCH(QString, message);
    QFETCH(bool, realMarked);
    QFETCH(bool, invoiceMarked);
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    // Invoice 1 is opened in every row; a line of 0 leaves no line chosen.
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    if (line > 0)
        clickCell(grid(screen, "GridList_Detail"), line, 0);
    // Pasted: a sign typed alone is no number yet.
    box(screen, "TxtFactPro")->setText(providerInvoice);
    box(screen, "TxtReal")->setText(real);
    click(screen, "BtnIn");

    QLabel* help = label(screen, "LblhelpGeneral");
    QVERIFY(help->isVisible());
    QCOMPARE(help->text(), message);
    QCOMPARE(HelpLabels::textColor(help), kRefusal);
    // A refused box gets this dark background, while a box that was not at fault must stay white.
    const QColor dark(64, 0, 0);
    QCOMPARE(Fields::background(box(screen, "TxtReal")) == dark, realMarked);
    QCOMPARE(Fields::background(box(screen, "TxtFactPro")) == dark, invoiceMarked);
    if (!realMarked)
        QCOMPARE(Fields::background(box(screen, "TxtReal")), QColor(Qt::white));
    if (!invoiceMarked)
        QCOMPARE(Fields::background(box(screen, "TxtFactPro")), QColor(Qt::white));
    // Nothing was entered, the header row included.
    const FlexGrid* lines = grid(screen, "GridList_Detail");
    QCOMPARE(lines->TextMatrix(0, 6), QStringLiteral("N° Fac. Proveedor"));
    for (int row = 1; row < lines->Rows(); ++row)
        QCOMPARE(entered(screen, row), (QStringList{"", "", ""}));
    QCOMPARE(label(screen, "LblTVC")->text(), QString());

    // Typing into a marked box gives it back its white.
    if (realMarked) {
        QTest::keyClicks(box(screen, "TxtReal"), QStringLiteral("1"));
        QCOMPARE(Fields::background(box(screen, "TxtReal")), QColor(Qt::white));
    }
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::finishRefusedWhileALineIsMissing() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    // Three entries, but one line entered twice: two of the three lines.
    enter(screen, 1, QStringLiteral("7001"), QStringLiteral("290000"));
    enter(screen, 2, QStringLiteral("7002"), QStringLiteral("50000"));
    enter(screen, 1, QStringLiteral("7001"), QStringLiteral("294000"));
    // Only two of the three lines have entries, so the finish is refused. Nothing is stored, and
    // the invoice stays in the list of three rows.
    click(screen, "BtnCreate");
    QLabel* help = label(screen, "LblhelpGeneral");
    QCOMPARE(help->text(), PaymentsCredits::kMissingLines);
    QCOMPARE(HelpLabels::textColor(help), kRefusal);
    QVERIFY(shop.nothingReconciled(shop.first));
    QCOMPARE(grid(screen, "GridList_Project")->Rows(), 3);

    // The third line completes the invoice, the finish goes through, and the list drops to two
    // rows.
    enter(screen, 3, QStringLiteral("7003"), QStringLiteral("65000"));
    click(screen, "BtnCreate");
    QCOMPARE(help->text(), PaymentsCredits::kFinished);
    QCOMPARE(shop.program.rows(kReconciled, {shop.first}),
             (QVector<QVariantList>{
                 {"7001", "294000", "0"}, {"7002", "50000", "4000"}, {"7003", "65000", "0"}}));
    QCOMPARE(shop.stateOf(shop.first), QStringLiteral("Cancelado"));
    QCOMPARE(grid(screen, "GridList_Project")->Rows(), 2);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::anotherInvoiceStartsAfresh() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    enter(screen, 1, QStringLiteral("7001"), QStringLiteral("300000"));
    enter(screen, 2, QStringLiteral("7002"), QStringLiteral("54000"));
    clickCell(grid(screen, "GridList_Detail"), 3, 0);
    // Text is left typed in TxtReal before switching, to check that pending input is cleared too.
    QTest::keyClicks(box(screen, "TxtReal"), QStringLiteral("1"));

    clickCell(grid(screen, "GridList_Project"), 2, 0);
    QCOMPARE(label(screen, "LblClient")->text(), QStringLiteral("CLIENTE: LUIS PEÑA"));
    const FlexGrid* lines = grid(screen, "GridList_Detail");
    // Invoice 2 has one line, so the grid holds the header and that line, with a materials total
    // of 2 × 70000 = 140000.
    QCOMPARE(lines->Rows(), 2);
    QCOMPARE(entered(screen, 1), (QStringList{"", "", ""}));
    QCOMPARE(lines->cellForeColor(1, 8), defaultText(lines));
    QCOMPARE(label(screen, "LblValTVM")->text(), QStringLiteral("140.000"));
    QCOMPARE(label(screen, "LblTVC")->text(), QString());
    QCOMPARE(label(screen, "LblVDif")->text(), QString());
    QCOMPARE(box(screen, "TxtReal")->text(), QString());
    QCOMPARE(label(screen, "LblMaterialsVal")->text(), QString());

    // One entry on this invoice does not count towards the other one's three lines.
    enter(screen, 1, QStringLiteral("9001"), QStringLiteral("140000"));
    // Going back to invoice 1 shows no entries: switching invoices discards what was entered for
    // the one left.
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(entered(screen, row), (QStringList{"", "", ""}));
    click(screen, "BtnCreate");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), PaymentsCredits::kMissingLines);
    QVERIFY(shop.nothingReconciled(shop.first));
    QVERIFY(shop.nothingReconciled(shop.second));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::writeFailureStoresNothing() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    // The trigger refuses only the line whose provider invoice is 7003. nothingReconciled
    // afterwards shows the other two lines were not kept either, so a finish stores all lines or
    // none.
    QVERIFY(shop.program.refuseChanges("refuse_line", "BEFORE UPDATE", "Project_Detail",
                                       "NEW.NumberProviderFact = '7003'", "linea rechazada"));
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    enterTheFirstInvoice(screen);
    click(screen, "BtnCreate");

    const Messages::Box box = shop.program.messages().take();
    // The box starts with the fixed text and carries the database's refusal message after it.
    QVERIFY(box.text.startsWith("Se ha producido un error desconocido."));
    QVERIFY(box.text.contains("linea rechazada"));
    QLabel* help = label(screen, "LblhelpGeneral");
    QCOMPARE(help->text(), PaymentsCredits::kNotFinished);
    QCOMPARE(HelpLabels::textColor(help), kRefusal);
    QVERIFY(shop.nothingReconciled(shop.first));
    QCOMPARE(grid(screen, "GridList_Project")->Rows(), 3);

    // Once the database takes it, the same reconciliation goes through.
    QVERIFY(shop.program.dropTrigger("refuse_line", "Project_Detail"));
    // The entries outlived the failure on screen, so the same finish is pressed again with nothing
    // retyped.
    click(screen, "BtnCreate");
    QCOMPARE(help->text(), PaymentsCredits::kFinished);
    QCOMPARE(shop.stateOf(shop.first), QStringLiteral("Cancelado"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::invoicesSharingANumberAreReconciledOneAfterTheOther() {
    Invoices shop;
    // An older file may hold two invoices under one number: its upgrade keeps them.
    QVERIFY(shop.program.exec("DROP INDEX Project_Kind_Number_Unique"));
    QVERIFY(shop.program.exec("UPDATE Project SET Id_Operator = 1 WHERE Id = ?", {shop.second}));
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    const FlexGrid* projects = grid(screen, "GridList_Project");
    QCOMPARE(rowTexts(projects, 1), (QStringList{"1", "ANA RUIZ", "2499000", "BUSCAR"}));
    QCOMPARE(rowTexts(projects, 2), (QStringList{"1", "LUIS PEÑA", "800000", "BUSCAR"}));

    // The second row opens its own invoice, not the first one of that number.
    clickCell(grid(screen, "GridList_Project"), 2, 0);
    QCOMPARE(label(screen, "LblClient")->text(), QStringLiteral("CLIENTE: LUIS PEÑA"));
    QCOMPARE(child<QPlainTextEdit>(screen, "TxtDescripProject")->toPlainText(),
             QStringLiteral("CLOSET"));
    QCOMPARE(label(screen, "LblVallueTotal")->text(), QStringLiteral("800.000"));
    QCOMPARE(grid(screen, "GridList_Detail")->Rows(), 2);
    // 140000 - 150000 = -10000.
    enter(screen, 1, QStringLiteral("9001"), QStringLiteral("150000"));
    click(screen, "BtnCreate");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), PaymentsCredits::kFinished);
    QCOMPARE(shop.stateOf(shop.second), QStringLiteral("Cancelado"));
    QVERIFY(shop.nothingReconciled(shop.first));

    // Then the other one, left alone in the list.
    QCOMPARE(projects->Rows(), 2);
    QCOMPARE(rowTexts(projects, 1), (QStringList{"1", "ANA RUIZ", "2499000", "BUSCAR"}));
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    QCOMPARE(child<QPlainTextEdit>(screen, "TxtDescripProject")->toPlainText(),
             QStringLiteral("COCINA INTEGRAL"));
    enterTheFirstInvoice(screen);
    click(screen, "BtnCreate");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), PaymentsCredits::kFinished);
    QCOMPARE(shop.stateOf(shop.first), QStringLiteral("Cancelado"));
    QCOMPARE(shop.program.rows(kReconciled, {shop.first}),
             (QVector<QVariantList>{
                 {"7001", "290000", "4000"}, {"7002", "56000", "-2000"}, {"7003", "65000", "0"}}));
    QCOMPARE(shop.program.rows(kReconciled, {shop.second}),
             (QVector<QVariantList>{{"9001", "150000", "-10000"}}));
    QCOMPARE(projects->Rows(), 1);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::finishRefusedOnceAnotherCounterClosedTheInvoice() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    enterTheFirstInvoice(screen);
    // Meanwhile another counter reconciles and closes the same invoice.
    QVERIFY(shop.program.exec("UPDATE Project_Detail SET NumberProviderFact = 'OTRA', "
                              "Vr_FactProvider = '1', Winner_Loser = '0' WHERE Id_Project = ?",
                              {shop.first}));
    QVERIFY(shop.program.exec("UPDATE Project SET State_Project = 'Cancelado' WHERE Id = ?",
                              {shop.first}));
    // The invoice is no longer open, so the finish is refused with the kNotOpen box and writes
    // nothing over the other counter's values.
    click(screen, "BtnCreate");

    QCOMPARE(shop.program.messages().take().text, C_Project::kNotOpen);
    QLabel* help = label(screen, "LblhelpGeneral");
    QCOMPARE(help->text(), PaymentsCredits::kNotFinished);
    QCOMPARE(HelpLabels::textColor(help), kRefusal);
    // The other counter's reconciliation stands.
    QCOMPARE(shop.program.rows(kReconciled, {shop.first}),
             (QVector<QVariantList>{{"OTRA", "1", "0"}, {"OTRA", "1", "0"}, {"OTRA", "1", "0"}}));
    // The closed invoice leaves the list and cannot be tried again.
    const FlexGrid* projects = grid(screen, "GridList_Project");
    QCOMPARE(projects->Rows(), 2);
    QCOMPARE(rowTexts(projects, 1), (QStringList{"2", "LUIS PEÑA", "800000", "BUSCAR"}));
    QVERIFY(!button(screen, "BtnCreate")->isEnabled());
    QVERIFY(!button(screen, "BtnIn")->isEnabled());
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::invoiceOfADeletedClientIsListedAndReconciled() {
    Invoices shop;
    // A client deleted by other means (an older program, another tool).
    QVERIFY(shop.program.exec("DELETE FROM Client WHERE Id = ?", {shop.luis}));
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    const FlexGrid* projects = grid(screen, "GridList_Project");
    QCOMPARE(projects->Rows(), 3);
    // The client's name is replaced by kMissingClient, and the invoice is still listed and can be
    // opened.
    QCOMPARE(rowTexts(projects, 2),
             (QStringList{"2", C_Project::kMissingClient, "800000", "BUSCAR"}));

    clickCell(grid(screen, "GridList_Project"), 2, 0);
    QCOMPARE(label(screen, "LblClient")->text(),
             QStringLiteral("CLIENTE: ") + C_Project::kMissingClient);
    QCOMPARE(child<QPlainTextEdit>(screen, "TxtDescripProject")->toPlainText(),
             QStringLiteral("CLOSET"));
    enter(screen, 1, QStringLiteral("9001"), QStringLiteral("140000"));
    click(screen, "BtnCreate");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), PaymentsCredits::kFinished);
    QCOMPARE(shop.stateOf(shop.second), QStringLiteral("Cancelado"));
    QCOMPARE(projects->Rows(), 2);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::sixLongLinesKeepEveryNumberInView() {
    Workshop shop;
    const QString client =
        QStringLiteral("INVERSIONES Y CONSTRUCCIONES DEL VALLE DE ABURRÁ S.A.S. SUCURSAL NORTE");
    QVector<C_Project::Line> lines;
    // Six lines of 12 × 1250000 = 15000000 each, with long material and measure texts, under a
    // client with a long name.
    for (int i = 1; i <= 6; ++i)
        lines.append({QStringLiteral("TABLERO MDF ENCHAPADO EN ROBLE NATURAL PARA PUERTAS DE "
                                     "CLOSET Y COCINA REF %1")
                          .arg(4400 + i),
                      QStringLiteral("18 MM 1.83 X 2.44 M DOBLE CARA"), 12, 1250000, 15000000});
    shop.addProject(kInvoice, shop.addClient(client, QStringLiteral("900123")),
                    QStringLiteral("COCINA"), 107100000, lines);
    QWidget* screen = shop.open(QStringLiteral("EndProyect"), QStringLiteral("PaymentsCredits"));
    QVERIFY(screen);
    FlexGrid* projects = grid(screen, "GridList_Project");
    // The number, total and action columns must be fully in view; the client column gives up width
    // and shows the whole name in its tooltip.
    QVERIFY2(GridView::columnsOutOfView(projects, {0, 2, 3}).isEmpty(),
             qPrintable(GridView::columnsOutOfView(projects, {0, 2, 3})));
    QCOMPARE(GridView::toolTipOver(projects, 1, 1), client);

    clickCell(projects, 1, 0);
    enter(screen, 1, QStringLiteral("70011234"), QStringLiteral("14999999"));
    FlexGrid* detail = grid(screen, "GridList_Detail");
    QCOMPARE(detail->Rows(), 7);
    // Columns 2 to 8, quantities, values, action and entries, must be fully in view, so the
    // material column is cut instead.
    const auto numbers = {2, 3, 4, 5, 6, 7, 8};
    QVERIFY2(GridView::columnsOutOfView(detail, numbers).isEmpty(),
             qPrintable(GridView::columnsOutOfView(detail, numbers)));
    // The material gave up its width: cut short, whole in its tooltip.
    QCOMPARE(GridView::toolTipOver(detail, 6, 0), lines.at(5).Description);
    // The value paid, 14999999, fits its column, so no tooltip is shown over it.
    QCOMPARE(GridView::toolTipOver(detail, 1, 7), QString());
    // The client's name is cut short in the heading too.
    QCOMPARE(GridView::toolTipOver(label(screen, "LblClient")),
             QStringLiteral("CLIENTE: ") + client);
    QCOMPARE(label(screen, "LblClient")->text(), QStringLiteral("CLIENTE: ") + client);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

// The invoice and its line chosen with the arrow keys and Enter, the two boxes typed and
// "INGRESAR" pressed with Enter.
void TestPayments::reconciledWithTheKeyboard() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    // The main window is made active so that key clicks sent to the focus widget are handled.
    shop.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shop.main));
    auto keyIn = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    FlexGrid* projects = grid(screen, "GridList_Project");
    // Focus starts on the project list at its first invoice, so Down then Return opens the second,
    // LUIS PEÑA.
    QCOMPARE(QApplication::focusWidget(), projects);
    keyIn(Qt::Key_Down);
    keyIn(Qt::Key_Return);
    QCOMPARE(label(screen, "LblClient")->text(), QStringLiteral("CLIENTE: LUIS PEÑA"));
    keyIn(Qt::Key_Up);
    keyIn(Qt::Key_Return);
    QCOMPARE(label(screen, "LblClient")->text(), QStringLiteral("CLIENTE: ANA RUIZ"));

    // Tab order runs from the list to the lines, then TxtReal, TxtFactPro and BtnIn. TxtReal comes
    // before TxtFactPro here, the reverse of the order enter() types them.
    keyIn(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid(screen, "GridList_Detail"));
    keyIn(Qt::Key_Down);
    keyIn(Qt::Key_Return);
    QCOMPARE(label(screen, "LblMaterialsVal")->text(), QStringLiteral("BISAGRA CAZOLETA"));
    QCOMPARE(label(screen, "LblFactVal")->text(), QStringLiteral("54.000"));

    keyIn(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box(screen, "TxtReal"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50000"));
    keyIn(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box(screen, "TxtFactPro"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("778"));
    keyIn(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button(screen, "BtnIn"));
    keyIn(Qt::Key_Return);
    // 54000 - 50000 = 4000.
    QCOMPARE(entered(screen, 2), (QStringList{"778", "50000", "4000"}));
    QCOMPARE(label(screen, "LblVDif")->text(), QStringLiteral("4.000"));

    // An entry not yet stored makes the exit ask with kLeaveUnsaved. Answering Yes closes the
    // screen, and QTRY_VERIFY waits for the close.
    QCOMPARE(exitAnswering(shop.program.messages(), screen, Messages::Answer::Yes), kLeaveUnsaved);
    QTRY_VERIFY(!shop.main->openScreen(QStringLiteral("PaymentsCredits")));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

// Entries not yet stored by "FINALIZAR PROYECTO" are asked about; once stored, or with none
// entered, "SALIR" closes at once.
void TestPayments::exitAsksWhileEntriesAreNotStored() {
    Invoices shop;
    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    clickCell(grid(screen, "GridList_Project"), 1, 0);
    enter(screen, 1, QStringLiteral("100"), QStringLiteral("290000"));

    // Answering No keeps the screen. processEvents lets any close that was queued run before
    // checking that the screen and its entry are still there.
    QCOMPARE(exitAnswering(shop.program.messages(), screen, Messages::Answer::No), kLeaveUnsaved);
    QCoreApplication::processEvents();
    QCOMPARE(shop.main->openScreen(QStringLiteral("PaymentsCredits")), screen);
    QCOMPARE(entered(screen, 1), (QStringList{"100", "290000", "4000"}));

    enter(screen, 2, QStringLiteral("101"), QStringLiteral("54000"));
    enter(screen, 3, QStringLiteral("102"), QStringLiteral("65000"));
    click(screen, "BtnCreate");
    QCOMPARE(shop.stateOf(shop.first), QStringLiteral("Cancelado"));
    // After the finish nothing is pending, so BtnExit closes with no box, which
    // VERIFY_NO_UNEXPECTED_BOXES would otherwise catch.
    click(screen, "BtnExit");
    QTRY_VERIFY(!shop.main->openScreen(QStringLiteral("PaymentsCredits")));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestPayments::longListReadsItsRowsAsTheyComeInSight() {
    Invoices shop;
    // 150 more open invoices of LUIS PEÑA, numbers 3 to 152, like the second one.
    QVERIFY(shop.program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 152) "
        "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
        "Description, CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, "
        "VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User) "
        "SELECT CampoType_Operator, State_Project, i, Id_Client, Description, CreateDate, "
        "TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, "
        "VR_Abono, VR_Saldo, Id_User FROM n, Project WHERE Project.Id = ?",
        {shop.second}));
    // Finds the project Id of the invoice with the given number.
    auto idOf = [&shop](int number) {
        return shop.program
            .value("SELECT Id FROM Project WHERE CampoType_Operator = 'Factura' AND "
                   "Id_Operator = ?",
                   {number})
            .toLongLong();
    };
    // The widest client and total are far below the first rows in sight; the client of
    // invoice 130 is gone.
    const QString name = QStringLiteral("CARPINTERÍA Y EBANISTERÍA HERMANOS WWW");
    const qint64 widest = shop.addClient(name, QStringLiteral("300"));
    const qint64 gone = shop.addClient(QStringLiteral("PEDRO GIL"), QStringLiteral("400"));
    QVERIFY(
        shop.program.exec("UPDATE Project SET Id_Client = ? WHERE Id = ?", {widest, idOf(140)}));
    QVERIFY(
        shop.program.exec("UPDATE Project SET VR_Total = 99999999999 WHERE Id = ?", {idOf(120)}));
    QVERIFY(shop.program.exec("UPDATE Project SET Id_Client = ? WHERE Id = ?", {gone, idOf(130)}));
    QVERIFY(shop.program.exec("DELETE FROM Client WHERE Id = ?", {gone}));

    QWidget* screen = shop.openScreen();
    QVERIFY(screen);
    FlexGrid* projects = grid(screen, "GridList_Project");
    // One header row, the two fixture invoices and the 150 copies: 1 + 2 + 150 = 153.
    QCOMPARE(projects->Rows(), 153);
    // Column widths must already fit a name and an eleven-digit total that belong to rows far
    // below those first in sight.
    QVERIFY(projects->columnWidth(1) > projects->fontMetrics().horizontalAdvance(name));
    QVERIFY(projects->columnWidth(2) >
            projects->fontMetrics().horizontalAdvance(QStringLiteral("99999999999")));
    // Rows follow invoice numbers, so row n shows invoice n.
    QCOMPARE(rowTexts(projects, 140), (QStringList{"140", name, "800000", "BUSCAR"}));
    QCOMPARE(rowTexts(projects, 120), (QStringList{"120", "LUIS PEÑA", "99999999999", "BUSCAR"}));
    QCOMPARE(rowTexts(projects, 130),
             (QStringList{"130", C_Project::kMissingClient, "800000", "BUSCAR"}));
    QCOMPARE(rowTexts(projects, 152), (QStringList{"152", "LUIS PEÑA", "800000", "BUSCAR"}));
    // Bands alternate from the odd band on row 1, so row 151 is odd and row 152 is even.
    QCOMPARE(projects->cellBackColor(151, 0), GridPaint::kBandOdd);
    QCOMPARE(projects->cellBackColor(152, 0), GridPaint::kBandEven);
    QCOMPARE(projects->cellBackColor(152, 3), GridPaint::kActionColumn);
    QCOMPARE(projects->cellForeColor(152, 3), GridPaint::kActionText);

    // The row's own invoice is reconciled and leaves the list, read afresh.
    clickCell(projects, 130, 3);
    QCOMPARE(label(screen, "LblClient")->text(),
             QStringLiteral("CLIENTE: ") + C_Project::kMissingClient);
    QCOMPARE(label(screen, "LblNumberFact")->text(), QStringLiteral("130"));
    enter(screen, 1, QStringLiteral("9001"), QStringLiteral("140000"));
    click(screen, "BtnCreate");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), PaymentsCredits::kFinished);
    QCOMPARE(shop.stateOf(idOf(130)), QStringLiteral("Cancelado"));
    // With invoice 130 closed, 152 rows remain. Row 130 now shows invoice 131, and invoice 152
    // moves up to row 151, which keeps the odd band.
    QCOMPARE(projects->Rows(), 152);
    QCOMPARE(rowTexts(projects, 130), (QStringList{"131", "LUIS PEÑA", "800000", "BUSCAR"}));
    QCOMPARE(rowTexts(projects, 151), (QStringList{"152", "LUIS PEÑA", "800000", "BUSCAR"}));
    QCOMPARE(projects->cellBackColor(151, 0), GridPaint::kBandOdd);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

QTEST_MAIN(TestPayments)
#include "tst_payments.moc"
