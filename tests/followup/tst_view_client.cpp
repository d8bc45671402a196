#include "Dates.h"
#include "FollowupScreens.h"
#include "GridPainting.h"
#include "GridView.h"
#include "ViewClient.h"

using namespace FollowupTest;

namespace {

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

QString shortDate(const QDate& date) {
    return Dates::toShort(date);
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
};

void TestViewClient::listsEveryClientByName() {
    Workshop shop(1); // an "OPE" user reaches the screen too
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
    QCOMPARE(clients->Rows(), 3);
    QCOMPARE(rowTexts(clients, 0),
             (QStringList{"Cliente", "Tipo de Documento", "N° Documento", "Telefono", "Dirección",
                          "Correo", "Observaciones", "Fecha de Creación", "Revisar"}));
    const QString type =
        shop.program.value("SELECT Description FROM TC_Document WHERE Id = 0").toString();
    QCOMPARE(rowTexts(clients, 1),
             (QStringList{"ARIAS", type, "100", "3001234567", "CALLE 10 # 4-21", "correo@taller.co",
                          "NINGUNA", shortDate(QDate(2025, 12, 2)), "HISTORICO"}));
    QCOMPARE(clients->TextMatrix(2, 0), QStringLiteral("ZAPATA"));
    QCOMPARE(clients->TextMatrix(2, 7), shortDate(QDate(2026, 1, 31)));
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
    QVERIFY(help->isVisible());
    QCOMPARE(help->text(), ViewClient::kEmptyDatabase);
    QCOMPARE(grid(screen, "GridList")->Rows(), 1);
    QCOMPARE(grid(screen, "GridList")->Cols(), 9);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::fullHistoryOfAClient() {
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    shop.addProject(kSale, ana, QStringLiteral("VENTA DE RETAL"), 45000, {}, daysAgo(9));
    shop.addProject(kQuote, ana, QStringLiteral("REPISA"), 90000, {}, daysAgo(7));
    shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 2499000, {}, daysAgo(5));
    const qint64 closed =
        shop.addProject(kInvoice, ana, QStringLiteral("CLOSET"), 800000, {}, daysAgo(3));
    QVERIFY(
        shop.program.exec("UPDATE Project SET State_Project = 'Cancelado' WHERE Id = ?", {closed}));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    clickCell(grid(screen, "GridList"), 1, 8);

    QVERIFY(child<QWidget>(screen, "FrmDescription")->isVisible());
    QCOMPARE(label(screen, "Lbltittledescrip")->text(),
             QStringLiteral("Historial del Cliente:   ANA RUIZ"));
    for (int which = 0; which < 3; ++which) {
        QVERIFY(history(screen, which)->isVisible());
        QVERIFY(!strip(screen, which)->isVisible());
    }
    QCOMPARE(history(screen, 0)->Cols(), 3);
    QCOMPARE(rowTexts(history(screen, 0), 0), (QStringList{"Descripción", "Fecha", "Valor"}));
    QCOMPARE(rowTexts(history(screen, 0), 1),
             (QStringList{"VENTA DE RETAL", shortDate(daysAgo(9)), "45000"}));
    QCOMPARE(rowTexts(history(screen, 1), 0),
             (QStringList{"Descripción", "Fecha", "Valor", "Estado"}));
    QCOMPARE(rowTexts(history(screen, 1), 1),
             (QStringList{"REPISA", shortDate(daysAgo(7)), "90000", "valida"}));
    const FlexGrid* projects = history(screen, 2);
    QCOMPARE(projects->Rows(), 3);
    QCOMPARE(rowTexts(projects, 1),
             (QStringList{"COCINA", shortDate(daysAgo(5)), "2499000", "inicial"}));
    QCOMPARE(rowTexts(projects, 2),
             (QStringList{"CLOSET", shortDate(daysAgo(3)), "800000", "Cancelado"}));
    QCOMPARE(projects->cellForeColor(1, 3), GridPaint::kStateBad);
    QCOMPARE(projects->cellForeColor(2, 3), GridPaint::kStateGood);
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
    const FlexGrid* states = history(screen, kind == kQuote ? 1 : 2);
    QCOMPARE(states->TextMatrix(1, 3), state);
    if (colour.isValid()) {
        QCOMPARE(states->cellForeColor(1, 3), colour);
        QCOMPARE(states->cellAlignment(1, 3), Qt::Alignment(Qt::AlignCenter));
    } else {
        QCOMPARE(states->cellForeColor(1, 3), defaultText(states));
        QCOMPARE(states->cellAlignment(1, 3), states->cellAlignment(1, 0));
        QVERIFY(states->cellAlignment(1, 3) != Qt::Alignment(Qt::AlignCenter));
    }
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::secondClientLeavesNoRowsOfTheFirst() {
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 luis = shop.addClient(QStringLiteral("LUIS PEÑA"), QStringLiteral("200"));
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

    clickCell(grid(screen, "GridList"), 1, 0);
    QCOMPARE(history(screen, 1)->Rows(), 5);
    QCOMPARE(history(screen, 1)->cellForeColor(4, 3), GridPaint::kStateBad);

    clickCell(grid(screen, "GridList"), 2, 0);
    QCOMPARE(label(screen, "Lbltittledescrip")->text(),
             QStringLiteral("Historial del Cliente:   LUIS PEÑA"));
    QVERIFY(!history(screen, 0)->isVisible());
    QCOMPARE(strip(screen, 0)->text(), kEmptyTexts.at(0));
    const FlexGrid* quotes = history(screen, 1);
    QCOMPARE(quotes->Rows(), 2);
    QCOMPARE(quotes->Cols(), 4);
    QCOMPARE(rowTexts(quotes, 1),
             (QStringList{"MESA", shortDate(QDate::currentDate()), "70000", "valida"}));
    QCOMPARE(history(screen, 2)->Rows(), 2);
    QCOMPARE(history(screen, 2)->TextMatrix(1, 0), QStringLiteral("SILLAS"));
    // Nothing of the first client stays, not even a colour in a row that is gone.
    QCOMPARE(quotes->cellBackColor(1, 0), GridPaint::kBandOdd);

    // And back: the first client's history again in full.
    clickCell(grid(screen, "GridList"), 1, 0);
    QVERIFY(history(screen, 0)->isVisible());
    QCOMPARE(history(screen, 0)->Rows(), 4);
    QCOMPARE(history(screen, 0)->Cols(), 3);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::clientsSharingADocumentShowTheirOwnHistory() {
    Workshop shop;
    const qint64 first = shop.addClient(QStringLiteral("MARTA GIL"), QStringLiteral("555"));
    const qint64 second = shop.addClient(QStringLiteral("BERTA SOL"), QStringLiteral("555"));
    shop.addProject(kInvoice, first, QStringLiteral("PUERTA DE MARTA"), 1000);
    shop.addProject(kInvoice, second, QStringLiteral("VENTANA DE BERTA"), 2000);
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    clickCell(grid(screen, "GridList"), rowOf(screen, "BERTA SOL", "555"), 0);
    QCOMPARE(history(screen, 2)->Rows(), 2);
    QCOMPARE(history(screen, 2)->TextMatrix(1, 0), QStringLiteral("VENTANA DE BERTA"));
    clickCell(grid(screen, "GridList"), rowOf(screen, "MARTA GIL", "555"), 0);
    QCOMPARE(history(screen, 2)->Rows(), 2);
    QCOMPARE(history(screen, 2)->TextMatrix(1, 0), QStringLiteral("PUERTA DE MARTA"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::longTextsKeepEveryNumberInView() {
    Workshop shop;
    const QString name = QStringLiteral("MARÍA FERNANDA DE LOS ÁNGELES RESTREPO VILLEGAS");
    const qint64 maria = shop.addClient(name, QStringLiteral("1098765432"));
    QVERIFY(shop.program.exec(
        "UPDATE Client SET StreetAddress = 'CARRERA 45 # 123-67 APARTAMENTO 1102 TORRE 3', "
        "Email = 'MARIA.FERNANDA.RESTREPO.VILLEGAS@CORREOEMPRESARIAL.COM.CO', "
        "Observations = 'CLIENTE REFERIDO POR EL ARQUITECTO DE LA OBRA DEL NORTE' WHERE Id = ?",
        {maria}));
    const QString job = QStringLiteral("COCINA INTEGRAL EN L CON MESÓN EN GRANITO, ALACENAS "
                                       "SUPERIORES Y CLOSET DE TRES CUERPOS");
    shop.addProject(kSale, maria, job, 450000000, {}, daysAgo(9));
    shop.addProject(kQuote, maria, job, 2499000000, {}, daysAgo(7));
    shop.addProject(kInvoice, maria, job, 12499000000, {}, daysAgo(5));
    QWidget* screen = openScreen(shop);
    QVERIFY(screen);
    FlexGrid* clients = grid(screen, "GridList");
    const auto wholeClientColumns = {2, 3, 7, 8}; // number, phone, date, "HISTORICO"
    QVERIFY2(GridView::columnsOutOfView(clients, wholeClientColumns).isEmpty(),
             qPrintable(GridView::columnsOutOfView(clients, wholeClientColumns)));
    QCOMPARE(GridView::toolTipOver(clients, 1, 5),
             QStringLiteral("MARIA.FERNANDA.RESTREPO.VILLEGAS@CORREOEMPRESARIAL.COM.CO"));

    clickCell(clients, 1, 0);
    for (int which = 0; which < 3; ++which) {
        FlexGrid* shown = history(screen, which);
        const QString out = GridView::columnsOutOfView(shown, {1, 2, 3});
        if (which == 0)
            QVERIFY2(GridView::columnsOutOfView(shown, {1, 2}).isEmpty(), qPrintable(out));
        else
            QVERIFY2(out.isEmpty(), qPrintable(out));
        QCOMPARE(GridView::toolTipOver(shown, 1, 0), job);
        QCOMPARE(shown->TextMatrix(1, 0), job);
    }
    QCOMPARE(history(screen, 2)->TextMatrix(1, 2), QStringLiteral("12499000000"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestViewClient::longListReadsItsRowsAsTheyComeInSight() {
    Workshop shop;
    QVERIFY(shop.program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
        "INSERT INTO Client (Name, IdDocument, Documents, Phone, StreetAddress, Email, "
        "Observations, CreateDate) SELECT 'CLIENTE ' || CASE WHEN i < 10 THEN '00' WHEN i < 100 "
        "THEN '0' ELSE '' END || CAST(i AS TEXT), 0, CAST(1000 + i AS TEXT), '3001234567', "
        "'CALLE 10 # 4-21', 'correo@taller.co', 'NINGUNA', '2026-03-07' FROM n"));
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
    QVERIFY(clients->columnWidth(2) > clients->fontMetrics().horizontalAdvance(document));
    QCOMPARE(rowTexts(clients, 150),
             (QStringList{"CLIENTE 150", clients->TextMatrix(1, 1), "1150", "3001234567",
                          "CALLE 10 # 4-21", "correo@taller.co", "NINGUNA",
                          shortDate(QDate(2026, 3, 7)), "HISTORICO"}));
    QCOMPARE(clients->cellBackColor(149, 0), GridPaint::kBandOdd);
    QCOMPARE(clients->cellBackColor(150, 0), GridPaint::kBandEven);
    QCOMPARE(clients->cellBackColor(150, 8), GridPaint::kActionColumn);
    QCOMPARE(clients->cellForeColor(150, 8), GridPaint::kActionText);
    QCOMPARE(clients->cellAlignment(150, 8), Qt::Alignment(Qt::AlignCenter));

    clickCell(clients, 150, 8);
    QCOMPARE(label(screen, "Lbltittledescrip")->text(),
             QStringLiteral("Historial del Cliente:   CLIENTE 150"));
    QCOMPARE(history(screen, 2)->TextMatrix(1, 0), QStringLiteral("PUERTA DEL ÚLTIMO"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

QTEST_MAIN(TestViewClient)
#include "tst_view_client.moc"
