/*
 * Tests the client history screen: the clients grid, the three history grids of sales, quotations
 * and projects with their empty-list strips, state colours and column widths, and the document,
 * print and open buttons. The helpers look up a history grid and its strip by index 0, 1 or 2, in
 * kHistories and kStrips order. Each test seeds a Workshop with clients and projects, opens the
 * screen and chooses a client by clicking the clients grid. It then checks grid texts, colours and
 * alignment. Printing, opening files and message boxes are recorded by RecordingPrinter,
 * RecordingOpener and the RecordingPresenter, and the Stored fixture gives the document tests one
 * client with one invoice and one quotation.
 */
#include "Dates.h"
#include "DocumentSample.h"
#include "FollowupScreens.h"
#include "GridPainting.h"
#include "GridView.h"
#include "ProjectActions.h"
#include "RecordingDesktop.h"
#include "ViewClient.h"
#include "XlsxCells.h"

#include <QFile>

using namespace FollowupTest;

namespace {

// Index 0 is sales, 1 quotations and 2 projects; kStrips and kEmptyTexts follow the same order, so
// one index selects a grid, its strip and the text the strip shows when that grid is empty.
const QStringList kHistories{"GListVentas", "GListCotizaciones", "GListProyecto"};
const QStringList kStrips{"Lblhelpminimas", "LblHelpCotizaciones", "LblHelpProyecto"};
const QStringList kEmptyTexts{"El cliente actualmente no tiene ventas minimas",
                              "El cliente actualmente no tiene cotizaciones",
                              "El cliente actualmente no tiene proyectos"};

QWidget* openScreen(Workshop& shop) {
    return shop.open(QStringLiteral("ViewClients"), QStringLiteral("ViewClient"));
}

FlexGrid* history(QWidget* screen, int which) {
    return screen->findChild<FlexGrid*>(kHistories.at(which));
}
QLabel* strip(QWidget* screen, int which) {
    return screen->findChild<QLabel*>(kStrips.at(which));
}

// The row of the clients grid that shows the client of that name and document.
int rowOf(QWidget* screen, const QString& name, const QString& document) {
    // Row 0 is the header, so the search starts at 1 and 0 comes back when no row matches;
    // matching name and document together tells apart clients who share a document number.
    const FlexGrid* clients = grid(screen, "GridList");
    for (int row = 1; row < clients->Rows(); ++row) {
        if (clients->TextMatrix(row, 0) == name && clients->TextMatrix(row, 2) == document)
            return row;
    }
    return 0;
}

QDate daysAgo(int days) {
    return QDate::currentDate().addDays(-days);
}

// Dates in the grids are compared in the program's short form, so expected texts go through the
// same conversion.
QString shortDate(const QDate& date) {
    return Dates::toShort(date);
}

// A client with a two-line invoice and a quotation, the history open on him; the invoice's
// Project.Id in `invoice`.
struct Stored {
    // Passing false skips copying the workbook templates, which the missing-template test relies
    // on. Both projects share the same two lines, and being alone of their kind, each is number 1.
    explicit Stored(bool templates = true) {
        if (templates && !DocumentSample::copyTemplates(shop.program.folder()).isEmpty())
            qWarning("templates missing");
        const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
        const QVector<C_Project::Line> lines{
            {QStringLiteral("TABLERO RH"), QStringLiteral("2,44 x 1,83 m"), 2, 98000, 196000},
            {QStringLiteral("BISAGRA"), QStringLiteral("35 MM"), 10, 4000, 40000}};
        quotation = shop.addProject(kQuote, ana, QStringLiteral("REPISA"), 90000, lines);
        invoice = shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 2499000, lines);
        screen = openScreen(shop);
        // Choosing the first client fills the histories, so press() can pick a project row
        // straight away.
        if (screen)
            clickCell(grid(screen, "GridList"), 1, 0);
    }
    // Chooses the row of the quotations (1) or invoices (2) history and presses the button.
    void press(int which, int row, const char* action) {
        // Column 1 of the row is clicked to choose the project. The button name is the action plus
        // Quotes for index 1 and Projects otherwise; for example, BtnPrint with 2 gives
        // BtnPrintProjects.
        clickCell(history(screen, which), row, 1);
        const QString name = QString::fromLatin1(action) +
                             (which == 1 ? QStringLiteral("Quotes") : QStringLiteral("Projects"));
        QTest::mouseClick(screen->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    Workshop shop;
    QWidget* screen = nullptr;
    qint64 quotation = 0;
    qint64 invoice = 0;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any written text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestViewClient : public QObject {
    Q_OBJECT

private slots:
    void listsEveryClientByName();
    void emptyDatabase();
    void fullHistoryOfAClient();
    void clientWithQuotationsOnly();
    void stateColours_data();
    void stateColours();
    void secondClientLeavesNoRowsOfTheFirst();
    void clientsSharingADocumentShowTheirOwnHistory();
    void longTextsKeepEveryNumberInView();
    void longListReadsItsRowsAsTheyComeInSight();
    void documentButtonsActOnTheChosenProject();
    void documentsAgainAskBeforeReplacing();
    void missingTemplateIsReported();
    void printGoesToThePrinter();
    void openHandsTheDocumentToTheDesktop();
};

void TestViewClient::listsEveryClientByName() {
    Workshop shop(1); // an "OPE" user reaches the screen too
    // Added out of order: the grid lists ARIAS before ZAPATA, so rows follow the name, not
    // insertion.
    shop.addClient(QStringLiteral("ZAPATA"), QStringLiteral("300"), QStringLiteral("2026-01-31"));
    shop.addClient(QStringLiteral("ARIAS"), QStringLiteral("100"), QStringLiteral("2025-12-02"));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    QCOMPARE(qobject_cast<QMdiSubWindow*>(screen->parentWidget())->windowTitle(),
             QStringLiteral("Nuestro Clientes"));
    QCOMPARE(screen->size(), QSize(17625 / 15, 7725 / 15));
    QCOMPARE(label(screen, "lblTitleGL")->text(), QStringLiteral("Nuestros Clientes"));
    QVERIFY(!label(screen, "LblhelpGeneral")->isVisible());
    QVERIFY(!child<QWidget>(screen, "FrmDescription")->isVisible());

    const FlexGrid* clients = grid(screen, "GridList");
    // Header plus the two clients.
    QCOMPARE(clients->Rows(), 3);
    QCOMPARE(rowTexts(clients, 0),
             (QStringList{"Cliente", "Tipo de Documento", "N° Documento", "Telefono", "Dirección",
                          "Correo", "Observaciones", "Fecha de Creación", "Revisar"}));
    // The document type column shows the description of TC_Document row 0.
    const QString type =
        shop.program.value("SELECT Description FROM TC_Document WHERE Id = 0").toString();
    QCOMPARE(rowTexts(clients, 1),
             (QStringList{"ARIAS", type, "100", "3001234567", "CALLE 10 # 4-21", "correo@taller.co",
                          "NINGUNA", shortDate(QDate(2025, 12, 2)), "HISTORICO"}));
    QCOMPARE(clients->TextMatrix(2, 0), QStringLiteral("ZAPATA"));
    QCOMPARE(clients->TextMatrix(2, 7), shortDate(QDate(2026, 1, 31)));
    // The last column carries the HISTORICO action with its own background, text colour and
    // centring, while the other columns alternate odd and even bands by row.
    QCOMPARE(clients->cellBackColor(1, 8), GridPaint::kActionColumn);
    QCOMPARE(clients->cellForeColor(2, 8), GridPaint::kActionText);
    QCOMPARE(clients->cellAlignment(2, 8), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(clients->cellBackColor(1, 0), GridPaint::kBandOdd);
    QCOMPARE(clients->cellBackColor(2, 0), GridPaint::kBandEven);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::emptyDatabase() {
    Workshop shop;
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    QLabel* help = label(screen, "LblhelpGeneral");
    // With no clients, the help label shows the empty-database text and the grid keeps only its
    // header row with all nine columns.
    QVERIFY(help->isVisible());
    QCOMPARE(help->text(), ViewClient::kEmptyDatabase);
    QCOMPARE(grid(screen, "GridList")->Rows(), 1);
    QCOMPARE(grid(screen, "GridList")->Cols(), 9);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::fullHistoryOfAClient() {
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    // Dates 9, 7, 5 and 3 days back set the order and the expected date texts.
    shop.addProject(kSale, ana, QStringLiteral("VENTA DE RETAL"), 45000, {}, daysAgo(9));
    shop.addProject(kQuote, ana, QStringLiteral("REPISA"), 90000, {}, daysAgo(7));
    shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 2499000, {}, daysAgo(5));
    const qint64 closed =
        shop.addProject(kInvoice, ana, QStringLiteral("CLOSET"), 800000, {}, daysAgo(3));
    // The second invoice is closed by setting its state directly, so both invoice state colours
    // appear.
    QVERIFY(
        shop.program.exec("UPDATE Project SET State_Project = 'Cancelado' WHERE Id = ?", {closed}));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    // Clicking column 8, the HISTORICO cell, opens the history frame for that client.
    clickCell(grid(screen, "GridList"), 1, 8);

    QVERIFY(child<QWidget>(screen, "FrmDescription")->isVisible());
    QCOMPARE(label(screen, "Lbltittledescrip")->text(),
             QStringLiteral("Historial del Cliente:   ANA RUIZ"));
    // All three lists have rows, so every grid shows and no empty strip does.
    for (int which = 0; which < 3; ++which) {
        QVERIFY(history(screen, which)->isVisible());
        QVERIFY(!strip(screen, which)->isVisible());
    }
    // Sales have no state, so their grid has four columns, while quotations have five and projects
    // six.
    QCOMPARE(history(screen, 0)->Cols(), 4);
    QCOMPARE(rowTexts(history(screen, 0), 0), (QStringList{"N°", "Descripción", "Fecha", "Valor"}));
    QCOMPARE(rowTexts(history(screen, 0), 1),
             (QStringList{"1", "VENTA DE RETAL", shortDate(daysAgo(9)), "45000"}));
    QCOMPARE(rowTexts(history(screen, 1), 0),
             (QStringList{"N°", "Descripción", "Fecha", "Valor", "Estado"}));
    QCOMPARE(rowTexts(history(screen, 1), 1),
             (QStringList{"1", "REPISA", shortDate(daysAgo(7)), "90000", "valida"}));
    // Each kind is numbered on its own: the invoices are 1 and 2 although a sale and a quotation
    // came first. The balance here is half of each total: 2499000 gives 1249500 and 800000 gives
    // 400000.
    const FlexGrid* projects = history(screen, 2);
    QCOMPARE(projects->Rows(), 3);
    QCOMPARE(rowTexts(projects, 1),
             (QStringList{"1", "COCINA", shortDate(daysAgo(5)), "2499000", "inicial", "1249500"}));
    QCOMPARE(rowTexts(projects, 2),
             (QStringList{"2", "CLOSET", shortDate(daysAgo(3)), "800000", "Cancelado", "400000"}));
    // The amount due (total less deposit and payments) beside the state, closed or not.
    QCOMPARE(projects->TextMatrix(0, 5), QStringLiteral("Saldo"));
    // An open invoice's state shows in the bad colour and a closed one in the good colour.
    QCOMPARE(projects->cellForeColor(1, 4), GridPaint::kStateBad);
    QCOMPARE(projects->cellForeColor(2, 4), GridPaint::kStateGood);
    QCOMPARE(projects->cellBackColor(1, 0), GridPaint::kBandOdd);
    screenshot(screen->parentWidget(), QStringLiteral("ViewClient.png"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::clientWithQuotationsOnly() {
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    shop.addProject(kQuote, ana, QStringLiteral("REPISA"), 90000);
    shop.addProject(kQuote, ana, QStringLiteral("PUERTA"), 350000);
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    // With only quotations, the sales and projects grids hide and their strips show the empty
    // texts instead.
    clickCell(grid(screen, "GridList"), 1, 0);
    QVERIFY(history(screen, 1)->isVisible());
    QVERIFY(!strip(screen, 1)->isVisible());
    QCOMPARE(history(screen, 1)->Rows(), 3);
    for (int which : {0, 2}) {
        QVERIFY(!history(screen, which)->isVisible());
        QVERIFY(strip(screen, which)->isVisible());
        QCOMPARE(strip(screen, which)->text(), kEmptyTexts.at(which));
    }
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

// Only a state known for the kind, spelled exactly, gets a colour; VALIDA in capitals and an
// invoice marked valida stay plain.
void TestViewClient::stateColours_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("colour"); // invalid: the grid's own colour, not centred
    QTest::newRow("valid quotation") << kQuote << "valida" << GridPaint::kStateGood;
    QTest::newRow("expired quotation") << kQuote << "Expiro" << GridPaint::kStateBad;
    QTest::newRow("quotation in another state") << kQuote << "anulada" << QColor();
    QTest::newRow("quotation state in capitals") << kQuote << "VALIDA" << QColor();
    QTest::newRow("open invoice") << kInvoice << "inicial" << GridPaint::kStateBad;
    QTest::newRow("closed invoice") << kInvoice << "Cancelado" << GridPaint::kStateGood;
    QTest::newRow("invoice with a quotation's state") << kInvoice << "valida" << QColor();
}

void TestViewClient::stateColours() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    QFETCH(QColor, colour);
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 id = shop.addProject(kind, ana, QStringLiteral("MUEBLE"), 1000);
    QVERIFY(shop.program.exec("UPDATE Project SET State_Project = ? WHERE Id = ?", {state, id}));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    clickCell(grid(screen, "GridList"), 1, 0);
    // Quotations show in history 1 and invoices in history 2; the state is column 4 in both.
    const FlexGrid* states = history(screen, kind == kQuote ? 1 : 2);
    QCOMPARE(states->TextMatrix(1, 4), state);
    if (colour.isValid()) {
        QCOMPARE(states->cellForeColor(1, 4), colour);
        QCOMPARE(states->cellAlignment(1, 4), Qt::Alignment(Qt::AlignCenter));
    } else {
        QCOMPARE(states->cellForeColor(1, 4), defaultText(states));
        // An uncoloured state takes the same alignment as the description column, which is not
        // centred.
        QCOMPARE(states->cellAlignment(1, 4), states->cellAlignment(1, 1));
        QVERIFY(states->cellAlignment(1, 4) != Qt::Alignment(Qt::AlignCenter));
    }
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::secondClientLeavesNoRowsOfTheFirst() {
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 luis = shop.addClient(QStringLiteral("LUIS PEÑA"), QStringLiteral("200"));
    // Ana gets three of each kind plus an expired quotation, so her quotations grid has five rows,
    // with the expired one on row 4.
    for (int i = 1; i <= 3; ++i) {
        shop.addProject(kSale, ana, QStringLiteral("VENTA %1").arg(i), 1000 * i);
        shop.addProject(kQuote, ana, QStringLiteral("COTIZACION %1").arg(i), 2000 * i);
        shop.addProject(kInvoice, ana, QStringLiteral("FACTURA %1").arg(i), 3000 * i);
    }
    const qint64 expired = shop.addProject(kQuote, ana, QStringLiteral("VIEJA"), 10);
    QVERIFY(
        shop.program.exec("UPDATE Project SET State_Project = 'Expiro' WHERE Id = ?", {expired}));
    shop.addProject(kQuote, luis, QStringLiteral("MESA"), 70000);
    shop.addProject(kInvoice, luis, QStringLiteral("SILLAS"), 90000);
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);

    // Ana is chosen first, so her rows and colours are on the grids when Luis is chosen.
    clickCell(grid(screen, "GridList"), 1, 0);
    QCOMPARE(history(screen, 1)->Rows(), 5);
    QCOMPARE(history(screen, 1)->cellForeColor(4, 4), GridPaint::kStateBad);

    clickCell(grid(screen, "GridList"), 2, 0);
    QCOMPARE(label(screen, "Lbltittledescrip")->text(),
             QStringLiteral("Historial del Cliente:   LUIS PEÑA"));
    QVERIFY(!history(screen, 0)->isVisible());
    QCOMPARE(strip(screen, 0)->text(), kEmptyTexts.at(0));
    const FlexGrid* quotes = history(screen, 1);
    QCOMPARE(quotes->Rows(), 2);
    QCOMPARE(quotes->Cols(), 5);
    // Luis's quotation shows N° 5, after Ana's four: quotation numbers run across clients.
    QCOMPARE(rowTexts(quotes, 1),
             (QStringList{"5", "MESA", shortDate(QDate::currentDate()), "70000", "valida"}));
    QCOMPARE(history(screen, 2)->Rows(), 2);
    QCOMPARE(history(screen, 2)->TextMatrix(1, 1), QStringLiteral("SILLAS"));
    // Nothing of the first client stays, not even a colour in a row that is gone.
    QCOMPARE(quotes->cellBackColor(1, 0), GridPaint::kBandOdd);

    // And back: the first client's history again in full.
    clickCell(grid(screen, "GridList"), 1, 0);
    QVERIFY(history(screen, 0)->isVisible());
    // Header plus her three sales, with the four sales columns back.
    QCOMPARE(history(screen, 0)->Rows(), 4);
    QCOMPARE(history(screen, 0)->Cols(), 4);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::clientsSharingADocumentShowTheirOwnHistory() {
    Workshop shop;
    const qint64 first = shop.addClient(QStringLiteral("MARTA GIL"), QStringLiteral("555"));
    // Both clients have document 555, so the history must follow the chosen client row, not the
    // document number.
    const qint64 second = shop.addClient(QStringLiteral("BERTA SOL"), QStringLiteral("555"));
    shop.addProject(kInvoice, first, QStringLiteral("PUERTA DE MARTA"), 1000);
    shop.addProject(kInvoice, second, QStringLiteral("VENTANA DE BERTA"), 2000);
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    // rowOf finds each client by name and document; choosing Berta and then Marta shows each one's
    // own single invoice.
    clickCell(grid(screen, "GridList"), rowOf(screen, "BERTA SOL", "555"), 0);
    QCOMPARE(history(screen, 2)->Rows(), 2);
    QCOMPARE(history(screen, 2)->TextMatrix(1, 1), QStringLiteral("VENTANA DE BERTA"));
    clickCell(grid(screen, "GridList"), rowOf(screen, "MARTA GIL", "555"), 0);
    QCOMPARE(history(screen, 2)->Rows(), 2);
    QCOMPARE(history(screen, 2)->TextMatrix(1, 1), QStringLiteral("PUERTA DE MARTA"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::longTextsKeepEveryNumberInView() {
    Workshop shop;
    const QString name = QStringLiteral("MARÍA FERNANDA DE LOS ÁNGELES RESTREPO VILLEGAS");
    const qint64 maria = shop.addClient(name, QStringLiteral("1098765432"));
    // Address, e-mail and observations are made long enough to crowd the other columns.
    QVERIFY(shop.program.exec(
        "UPDATE Client SET StreetAddress = 'CARRERA 45 # 123-67 APARTAMENTO 1102 TORRE 3', "
        "Email = 'MARIA.FERNANDA.RESTREPO.VILLEGAS@CORREOEMPRESARIAL.COM.CO', "
        "Observations = 'CLIENTE REFERIDO POR EL ARQUITECTO DE LA OBRA DEL NORTE' WHERE Id = ?",
        {maria}));
    const QString job = QStringLiteral("COCINA INTEGRAL EN L CON MESÓN EN GRANITO, ALACENAS "
                                       "SUPERIORES Y CLOSET DE TRES CUERPOS");
    // Totals up to 12499000000, beyond 32-bit range, check that large numbers show whole.
    shop.addProject(kSale, maria, job, 450000000, {}, daysAgo(9));
    shop.addProject(kQuote, maria, job, 2499000000, {}, daysAgo(7));
    shop.addProject(kInvoice, maria, job, 12499000000, {}, daysAgo(5));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    FlexGrid* clients = grid(screen, "GridList");
    const auto wholeClientColumns = {2, 3, 7, 8}; // number, phone, date, "HISTORICO"
    // columnsOutOfView returns an empty string when every listed column is fully in view, and
    // otherwise a description that serves as the failure message.
    QVERIFY2(GridView::columnsOutOfView(clients, wholeClientColumns).isEmpty(),
             qPrintable(GridView::columnsOutOfView(clients, wholeClientColumns)));
    // The cut-off e-mail can still be read whole from the tooltip of its cell.
    QCOMPARE(GridView::toolTipOver(clients, 1, 5),
             QStringLiteral("MARIA.FERNANDA.RESTREPO.VILLEGAS@CORREOEMPRESARIAL.COM.CO"));

    clickCell(clients, 1, 0);
    for (int which = 0; which < 3; ++which) {
        FlexGrid* shown = history(screen, which);
        // The sales grid has no column 4, so only columns 0, 2 and 3 are checked for it; the other
        // two grids check all four listed columns.
        const QString out = GridView::columnsOutOfView(shown, {0, 2, 3, 4});
        if (which == 0)
            QVERIFY2(GridView::columnsOutOfView(shown, {0, 2, 3}).isEmpty(), qPrintable(out));
        else
            QVERIFY2(out.isEmpty(), qPrintable(out));
        // The long description keeps its full text in both the cell and the tooltip of every
        // history.
        QCOMPARE(GridView::toolTipOver(shown, 1, 1), job);
        QCOMPARE(shown->TextMatrix(1, 1), job);
    }
    QCOMPARE(history(screen, 2)->TextMatrix(1, 3), QStringLiteral("12499000000"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::longListReadsItsRowsAsTheyComeInSight() {
    Workshop shop;
    // Generates 150 clients with a recursive CTE. Names are padded to three digits, so sorting by
    // name keeps CLIENTE 001 to 150 in numeric order, and documents run from 1001 to 1150.
    QVERIFY(shop.program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
        "INSERT INTO Client (Name, IdDocument, Documents, Phone, StreetAddress, Email, "
        "Observations, CreateDate) SELECT 'CLIENTE ' || CASE WHEN i < 10 THEN '00' WHEN i < 100 "
        "THEN '0' ELSE '' END || CAST(i AS TEXT), 0, CAST(1000 + i AS TEXT), '3001234567', "
        "'CALLE 10 # 4-21', 'correo@taller.co', 'NINGUNA', '2026-03-07' FROM n"));
    // The highest Id is taken as the last generated client, who gets the only project.
    const qint64 last = shop.program.value("SELECT max(Id) FROM Client").toLongLong();
    // The widest number and address are far below the first rows in sight.
    const QString document = QStringLiteral("900123456789012");
    const QString address = QStringLiteral("AVENIDA CIRCUNVALAR # 100-200 BODEGA 14 PARQUE SUR");
    QVERIFY(shop.program.exec("UPDATE Client SET Documents = ? WHERE Name = 'CLIENTE 140'",
                              {document}));
    QVERIFY(shop.program.exec("UPDATE Client SET StreetAddress = ? WHERE Name = 'CLIENTE 120'",
                              {address}));
    shop.addProject(kInvoice, last, QStringLiteral("PUERTA DEL ÚLTIMO"), 300000, {}, daysAgo(2));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    FlexGrid* clients = grid(screen, "GridList");
    QCOMPARE(clients->Rows(), 151);
    QCOMPARE(clients->TextMatrix(140, 2), document);
    QCOMPARE(clients->TextMatrix(120, 4), address);
    // The document column is sized for the widest document even though row 140 is far below the
    // first rows in sight.
    QVERIFY(clients->columnWidth(2) > clients->fontMetrics().horizontalAdvance(document));
    // Row 150's document type equals row 1's, since every generated client has IdDocument 0.
    QCOMPARE(rowTexts(clients, 150),
             (QStringList{"CLIENTE 150", clients->TextMatrix(1, 1), "1150", "3001234567",
                          "CALLE 10 # 4-21", "correo@taller.co", "NINGUNA",
                          shortDate(QDate(2026, 3, 7)), "HISTORICO"}));
    // Bands alternate by row parity, so 149 is odd and 150 even, and the action column keeps its
    // colours at the bottom of the list.
    QCOMPARE(clients->cellBackColor(149, 0), GridPaint::kBandOdd);
    QCOMPARE(clients->cellBackColor(150, 0), GridPaint::kBandEven);
    QCOMPARE(clients->cellBackColor(150, 8), GridPaint::kActionColumn);
    QCOMPARE(clients->cellForeColor(150, 8), GridPaint::kActionText);
    QCOMPARE(clients->cellAlignment(150, 8), Qt::Alignment(Qt::AlignCenter));

    // Clicking HISTORICO on the last row opens that client's history, with the project added to
    // it.
    clickCell(clients, 150, 8);
    QCOMPARE(label(screen, "Lbltittledescrip")->text(),
             QStringLiteral("Historial del Cliente:   CLIENTE 150"));
    QCOMPARE(history(screen, 2)->TextMatrix(1, 1), QStringLiteral("PUERTA DEL ÚLTIMO"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

// The buttons act only while a project is chosen: a click on its row, or the keyboard entering
// the list, which stands on its first row; another client's history chooses nothing.
void TestViewClient::documentButtonsActOnTheChosenProject() {
    Stored stored;
    QVERIFY(stored.screen);
    // The main window must be active so that focus changes and key clicks reach the widgets.
    QVERIFY(QTest::qWaitForWindowActive(stored.shop.main));
    const QStringList names{"BtnDocumentsProjects", "BtnPrintProjects", "BtnOpenProjects"};
    // Each project button is visible but disabled while no project is chosen.
    for (const QString& name : names) {
        auto* pressed = stored.screen->findChild<QPushButton*>(name);
        QVERIFY2(pressed && pressed->isVisible() && !pressed->isEnabled(), qPrintable(name));
    }
    RecordingPrinter printer;
    FlexGrid* invoices = history(stored.screen, 2);
    // Giving the invoices list focus counts as choosing its first row, which enables the project
    // buttons.
    invoices->setFocus(Qt::TabFocusReason);
    QVERIFY(button(stored.screen, "BtnPrintProjects")->isEnabled());
    // Tab leaves the list for BtnDocumentsProjects; the next Tab moves to the following button,
    // and its Return produces the single print job.
    QTest::keyClick(invoices, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button(stored.screen, "BtnDocumentsProjects"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs[0].title, QStringLiteral("Factura de venta N° 1"));

    // Choosing a client again clears the chosen project, disabling the print buttons of both
    // grids.
    clickCell(grid(stored.screen, "GridList"), 1, 0);
    QVERIFY(!button(stored.screen, "BtnPrintProjects")->isEnabled());
    QVERIFY(!button(stored.screen, "BtnPrintQuotes")->isEnabled());
    VERIFY_NO_UNEXPECTED_BOXES(stored.shop.program);
}

// "DOCUMENTOS" writes the workbooks and PDF from the stored rows; files already there are
// replaced only after "Sí", and "No" (Enter's answer) keeps them as they are.
void TestViewClient::documentsAgainAskBeforeReplacing() {
    Stored stored;
    QVERIFY(stored.screen);
    RecordingPresenter& messages = stored.shop.program.messages();
    // Paths of the four files an invoice writes: the workbook and PDF of the invoice and of the
    // collection account.
    const QString invoice = Documents::workbookPath(Documents::DocumentKind::Invoice, 1);
    const QStringList files{invoice, Documents::pdfPath(Documents::DocumentKind::Invoice, 1),
                            Documents::workbookPath(Documents::DocumentKind::CollectionAccount, 1),
                            Documents::pdfPath(Documents::DocumentKind::CollectionAccount, 1)};
    // First press: nothing exists yet, so no question is asked and an Information box reports the
    // files written.
    stored.press(2, 1, "BtnDocuments");
    const Messages::Box written = messages.take();
    QCOMPARE(written.icon, Messages::Icon::Information);
    QVERIFY2(written.text.startsWith(
                 QStringLiteral("Se escribieron de nuevo los documentos de la Factura N° 1:")),
             qPrintable(written.text));
    for (const QString& file : files)
        QVERIFY2(QFile::exists(file), qPrintable(file));
    // Cells read back from the invoice workbook hold values from the stored rows.
    const XlsxCells cells(invoice, Documents::kSheet);
    QCOMPARE(cells.cell(QStringLiteral("N3")).number, 1.0);
    QCOMPARE(cells.cell(QStringLiteral("C7")).text, QStringLiteral("ANA RUIZ"));
    QCOMPARE(cells.cell(QStringLiteral("N25")).number, 2499000.0);

    // Overwriting the workbook marks it, so a later check can tell whether it was replaced.
    QFile edited(invoice);
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write("kept by the clerk");
    edited.close();
    // With the files present the button asks first; No, which is also the default answer, leaves
    // the edited workbook untouched.
    messages.answer(Messages::Answer::No);
    stored.press(2, 1, "BtnDocuments");
    const Messages::Box question = messages.take();
    QCOMPARE(question.buttons, Messages::Buttons::YesNo);
    QCOMPARE(question.defaultAnswer, std::optional<Messages::Answer>(Messages::Answer::No));
    // The question lists all four files, relative to the program folder.
    QCOMPARE(question.text,
             ProjectActions::replaceQuestion(QStringLiteral("la Factura N° 1"),
                                             {QStringLiteral("FACTURAS/FACTURA_1.XLSX"),
                                              QStringLiteral("FACTURAS/FACTURA_1.pdf"),
                                              QStringLiteral("C_COBROS/C_Cobro_1_N1.XLSX"),
                                              QStringLiteral("C_COBROS/C_Cobro_1_N1.pdf")}));
    QCOMPARE(contents(invoice), QByteArray("kept by the clerk"));
    VERIFY_NO_UNEXPECTED_BOXES(stored.shop.program);

    // Yes brings the question and then the Information box; the workbook is written again, so N3
    // reads 1.0 once more.
    messages.answer(Messages::Answer::Yes);
    stored.press(2, 1, "BtnDocuments");
    QCOMPARE(messages.take().icon, Messages::Icon::Question);
    QCOMPARE(messages.take().icon, Messages::Icon::Information);
    QCOMPARE(XlsxCells(invoice, Documents::kSheet).cell(QStringLiteral("N3")).number, 1.0);

    // The quotation of the other grid: its own document.
    stored.press(1, 1, "BtnDocuments");
    // The quotation's documents are written under the quotation's own name.
    QVERIFY(messages.take().text.contains(QStringLiteral("la Cotización N° 1")));
    QVERIFY(QFile::exists(Documents::pdfPath(Documents::DocumentKind::Quotation, 1)));
    VERIFY_NO_UNEXPECTED_BOXES(stored.shop.program);
}

void TestViewClient::missingTemplateIsReported() {
    // Stored(false) leaves the templates out, so writing the quotation's documents fails.
    Stored stored(false);
    QVERIFY(stored.screen);
    stored.press(1, 1, "BtnDocuments");
    const Messages::Box box = stored.shop.program.messages().take();
    // A Warning box names the missing template, and no workbook is written.
    QCOMPARE(box.icon, Messages::Icon::Warning);
    QVERIFY2(box.text.startsWith(
                 QStringLiteral("No se pudieron escribir los documentos de la Cotización N° 1:")),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(Documents::kQuotationTemplate), qPrintable(box.text));
    QVERIFY(!QFile::exists(Documents::workbookPath(Documents::DocumentKind::Quotation, 1)));
    VERIFY_NO_UNEXPECTED_BOXES(stored.shop.program);
}

void TestViewClient::printGoesToThePrinter() {
    RecordingPrinter printer;
    Stored stored;
    QVERIFY(stored.screen);
    stored.press(1, 1, "BtnPrint");
    stored.press(2, 1, "BtnPrint");
    // One job each for the quotation and the invoice, in press order, each of one page.
    QCOMPARE(printer.jobs.size(), 2);
    QCOMPARE(printer.jobs[0].title, QStringLiteral("Cotización N° 1"));
    QCOMPARE(printer.jobs[0].pages, 1);
    QCOMPARE(printer.jobs[1].title, QStringLiteral("Factura de venta N° 1"));
    QCOMPARE(printer.jobs[1].pages, 1);
    // Printing writes no file.
    QVERIFY(!QFile::exists(Documents::pdfPath(Documents::DocumentKind::Invoice, 1)));
    VERIFY_NO_UNEXPECTED_BOXES(stored.shop.program);
}

// "ABRIR" hands the PDF to the desktop, the workbook where only that was written, and writes a
// missing document first; without a program for it, the clerk is told where the file is.
void TestViewClient::openHandsTheDocumentToTheDesktop() {
    RecordingOpener opener;
    Stored stored;
    QVERIFY(stored.screen);
    const QString pdf = Documents::pdfPath(Documents::DocumentKind::Invoice, 1);
    const QString workbook = Documents::workbookPath(Documents::DocumentKind::Invoice, 1);
    // The first open writes the invoice workbook and PDF, then opens the PDF.
    stored.press(2, 1, "BtnOpen");
    QCOMPARE(opener.opened, QStringList{pdf});
    QVERIFY(QFile::exists(pdf));
    QVERIFY(QFile::exists(workbook));
    // Only the document opened was written: the collection account was not asked for.
    QVERIFY(!QFile::exists(Documents::pdfPath(Documents::DocumentKind::CollectionAccount, 1)));

    // With the PDF removed, the next open falls back to the workbook and does not write the PDF
    // again.
    QVERIFY(QFile::remove(pdf));
    stored.press(2, 1, "BtnOpen");
    QCOMPARE(opener.opened.last(), workbook);
    QVERIFY(!QFile::exists(pdf));

    // When the desktop has no program for the file, a Warning gives the workbook's path.
    opener.answer = DesktopOpening::Outcome::NoProgram;
    stored.press(2, 1, "BtnOpen");
    const Messages::Box box = stored.shop.program.messages().take();
    QCOMPARE(box.icon, Messages::Icon::Warning);
    QCOMPARE(box.text, DesktopOpening::noProgramText(workbook));
    QVERIFY(box.text.contains(QStringLiteral("FACTURA_1.XLSX")));
    VERIFY_NO_UNEXPECTED_BOXES(stored.shop.program);
}

QTEST_MAIN(TestViewClient)
#include "tst_view_client.moc"
