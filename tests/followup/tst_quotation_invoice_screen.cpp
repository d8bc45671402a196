/*
 * Drives the invoice-and-quotation screen and the client history through widget objectNames. It
 * checks that a stored six-line quotation becomes an invoice, is priced again once expired, and
 * can be quoted anew. The Quoted fixture seeds one client, six price-list entries and a quotation
 * saved through InvoiceSave::store. Each test then opens screens through Workshop, clicks grids
 * and buttons, and reads back Project and Project_Detail rows, grid texts and written workbooks.
 * Message boxes go through the RecordingPresenter: an answer is set before the action that raises
 * a box, each box is consumed with take(), and VERIFY_NO_UNEXPECTED_BOXES ends every test.
 */
#include "DocumentSample.h"
#include "FollowupScreens.h"
#include "GridPainting.h"
#include "InvoiceDraft.h"
#include "XlsxCells.h"

#include <QDir>
#include <QPlainTextEdit>

using namespace FollowupTest;

// A stored quotation invoiced from the client history and from the invoice screen, priced
// again, and quoted anew, driven by objectName.
namespace {

// Name under which the main window keeps the invoice screen; the tests take openScreen(kForm)
// returning null as the screen having closed itself.
const QString kForm = QStringLiteral("InvoiceAndQuotation");

struct Entry {
    qint64 id;
    const char* description;
    const char* measure;
    qint64 price;
    qint64 quantity;
};
// Line totals, price × quantity, are 294000, 54000, 65000, 72000, 56000 and 11000. Ids 21, 22 and
// 23 are the entries that the re-pricing and requote tests alter.
const Entry kEntries[] = {
    {21, "TABLERO RH", "1.83 X 2.44", 98000, 3},
    {22, "BISAGRA CAZOLETA", "35 MM", 4500, 12},
    {23, "CANTO PVC", "22 MM", 65000, 1},
    {24, "CORREDERA", "45 CM", 18000, 4},
    {25, "MANIJA", "96 MM", 7000, 8},
    {26, "TORNILLO", "1 PULGADA", 110, 100},
};

// A client with a six-line quotation, as the quotation screen stores it.
struct Quoted {
    // Defaults to today so the quotation is still valid; passing an earlier date lets a test work
    // with an old quotation.
    explicit Quoted(const QDate& date = QDate::currentDate()) {
        // A non-empty result from copyTemplates is treated as missing templates; the fixture only
        // warns and goes on, so the later document checks are what fail.
        if (!DocumentSample::copyTemplates(shop.program.folder()).isEmpty())
            qWarning("templates missing");
        client.id = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
        client.name = QStringLiteral("ANA RUIZ");
        client.document = QStringLiteral("100");
        client.phone = QStringLiteral("3001234567");
        client.address = QStringLiteral("CALLE 10 # 4-21");
        // The draft mirrors what the quotation screen stores: kind kQuote, 12 days, IVA required
        // and the billing values currently configured.
        InvoiceDraft draft;
        draft.kind = kQuote;
        draft.client = client;
        draft.description = QStringLiteral("COCINA INTEGRAL");
        draft.date = date;
        draft.days = 12;
        draft.requiresIva = true;
        draft.values = *InvoiceMath::readBillingValues();
        for (const Entry& e : kEntries) {
            // Each entry goes into the price list first so that the quoted line can point at it;
            // the fixed ids make the rows reachable by later UPDATE and DELETE statements.
            shop.program.exec("INSERT INTO Suppliers_List_Prices (Id, Id_TC_Inputs, "
                              "Id_TC_Measure, Id_Provider, Description, Price) "
                              "VALUES (?, 1, 1, 1, ?, ?)",
                              {e.id, QString::fromUtf8(e.description), e.price});
            // Fields in the order used here are description, measure, unit price, quantity, total,
            // a false flag and the price-list id; for example, the bisagra gives 4500 × 12 =
            // 54000.
            draft.lines.append({QString::fromUtf8(e.description), QString::fromUtf8(e.measure),
                                e.price, e.quantity, e.price * e.quantity, false, e.id});
        }
        // Kept before saving so that tests can build the expected invoice lines from the same
        // values.
        quotationLines = draft.lines;
        const std::optional<C_Project::Saved> saved = InvoiceSave::store(draft, 1);
        // Zero when store returns nothing; every test checks quotation first, so a failed save
        // stops it at once.
        quotation = saved ? saved->Id : 0;
    }
    // The invoice screen the menu keeps.
    QWidget* invoiceScreen() { return shop.main ? shop.main->openScreen(kForm) : nullptr; }
    // Reads a project's lines in insertion order; column 3 is VR_Unit, which the tests index for
    // unit prices.
    QVector<QVariantList> lines(qint64 project) {
        return shop.program.rows("SELECT Description, Measure, Quantity, VR_Unit, VR_Total, "
                                 "Id_Price_List FROM Project_Detail WHERE Id_Project = ? "
                                 "ORDER BY Id",
                                 {project});
    }
    Workshop shop;
    SaleClient client;
    QVector<InvoiceLine> quotationLines;
    qint64 quotation = 0;
};

// Every cell of a written workbook, with its kind.
QMap<QString, QString> cellsOf(const QString& path) {
    const XlsxCells book(path, Documents::kSheet);
    QMap<QString, QString> out;
    for (const QString& ref : book.references()) {
        const XlsxCells::Cell c = book.cell(ref);
        // Kind, text and number are packed into one string per reference, so two maps compare
        // equal only when every cell matches in all three.
        out.insert(ref, QStringLiteral("%1 %2 %3").arg(int(c.kind)).arg(c.text).arg(c.number));
    }
    return out;
}

QString text(QWidget* form, const char* name) {
    return label(form, name)->text();
}

} // namespace

class TestQuotationInvoiceScreen : public QObject {
    Q_OBJECT
private slots:
    void sixLineQuotationBecomesAnInvoice();
    void expiredQuotationAtTodaysPrices();
    void requoteFromTheHistory();
};

// "FACTURAR COTIZACIÓN" on a six-line quotation; one line removed, one quantity changed; the
// stored invoice, the quotation's mark and the documents read back; a second time refused.
void TestQuotationInvoiceScreen::sixLineQuotationBecomesAnInvoice() {
    // Quotation dated today, so the history offers to invoice it.
    Quoted data;
    QVERIFY(data.quotation);
    RecordingPresenter& messages = data.shop.program.messages();
    QWidget* history = data.shop.open(QStringLiteral("ViewClients"), QStringLiteral("ViewClient"));
    QVERIFY(history);
    // Choosing the first client fills the history grids; the invoice button stays disabled until a
    // quotation row is chosen.
    clickCell(grid(history, "GridList"), 1, 0);
    FlexGrid* quotations = grid(history, "GListCotizaciones");
    QVERIFY(!button(history, "BtnInvoiceQuote")->isEnabled());
    clickCell(quotations, 1, 1);
    QVERIFY(button(history, "BtnInvoiceQuote")->isEnabled());
    click(history, "BtnInvoiceQuote");

    // The history's button opens the invoice screen loaded with the quotation, in invoice mode.
    QWidget* form = data.invoiceScreen();
    QVERIFY(form);
    QCOMPARE(form->property("GType_operation").toString(), kInvoice);
    FlexGrid* lines = grid(form, "GridList_Operative");
    // Header row plus the six quoted lines, each showing description, measure, unit price,
    // quantity and total in its first five columns.
    QCOMPARE(lines->Rows(), 7);
    for (int row = 1; row <= 6; ++row) {
        const Entry& e = kEntries[row - 1];
        QCOMPARE(rowTexts(lines, row).mid(0, 5),
                 (QStringList{QString::fromUtf8(e.description), QString::fromUtf8(e.measure),
                              QString::number(e.price), QString::number(e.quantity),
                              QString::number(e.price * e.quantity)}));
    }
    QCOMPARE(child<QPlainTextEdit>(form, "TxtDescripProject")->toPlainText(),
             QStringLiteral("COCINA INTEGRAL"));
    QCOMPARE(box(form, "TxtDaysEnd")->text(), QStringLiteral("12"));
    // Quotation number, client document and IVA choice are all carried over from the stored
    // quotation.
    QCOMPARE(box(form, "TxtQuotation")->text(), QStringLiteral("1"));
    QCOMPARE(box(form, "TxtDocument")->text(), QStringLiteral("100"));
    QVERIFY(button(form, "OpYes")->isChecked());
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kSuccess);
    // 294000 + 54000 + 65000 + 72000 + 56000 + 11000 = 552000 of materials.
    QCOMPARE(text(form, "LblValue_Neto"), QStringLiteral("552.000"));

    // The bisagra goes; the correderas become seven.
    messages.answer(Messages::Answer::Yes);
    // Clicking column 0 of a line asks before removing it; the Yes set just above answers that
    // Question box.
    clickCell(lines, 2, 0);
    QCOMPARE(messages.take().icon, Messages::Icon::Question);
    // A quantity typed in TxtQuanty goes to the line whose quantity cell is clicked next, here 7 ×
    // 18000 = 126000, and the box is emptied afterwards.
    QTest::keyClicks(box(form, "TxtQuanty"), QStringLiteral("7"));
    clickCell(lines, 4, 3);
    QCOMPARE(rowTexts(lines, 4).mid(3, 2), (QStringList{"7", "126000"}));
    QVERIFY(box(form, "TxtQuanty")->text().isEmpty());
    // 552000 - 54000 + 3 x 18000 = 552000.
    QCOMPARE(text(form, "LblValue_Neto"), QStringLiteral("552.000"));
    // Deposit typed before saving; it is checked below as VR_Abono and feeds the expected balance.
    box(form, "TxtCast")->setText(QStringLiteral("500000"));
    screenshot(form->parentWidget(), QStringLiteral("invoice_from_quotation.png"));
    click(form, "BtnCreate");

    const QVector<QVariantList> invoices = data.shop.program.rows(
        "SELECT Id, Id_Operator, Id_Client, Description, TimeOfManufacture, VR_Inputs, VR_Total,"
        " VR_Abono, VR_Saldo FROM Project WHERE CampoType_Operator = ?",
        {kInvoice});
    // The save yields exactly one invoice row.
    QCOMPARE(invoices.size(), 1);
    const qint64 invoiceId = invoices[0][0].toLongLong();
    QCOMPARE(invoices[0][1].toLongLong(), 1);
    QCOMPARE(invoices[0][2].toLongLong(), data.client.id);
    QCOMPARE(invoices[0][3].toString(), QStringLiteral("COCINA INTEGRAL"));
    QCOMPARE(invoices[0][4].toLongLong(), 12);
    // VR_Inputs holds the materials total, which the edits leave at 552000.
    QCOMPARE(invoices[0][5].toLongLong(), 552000);
    QVector<InvoiceLine> expectedLines = data.quotationLines;
    // Removing index 1 drops the bisagra, which shifts the corredera from index 3 to index 2,
    // where its quantity and total become 7 and 126000.
    expectedLines.remove(1);
    expectedLines[2].quantity = 7;
    expectedLines[2].total = 126000;
    QVector<QVariantList> expectedRows;
    // Rows follow Project_Detail's column order: description, measure, quantity, unit price, total
    // and price-list id. They are compared as strings so that integer and string forms of the same
    // value match.
    for (const InvoiceLine& l : expectedLines)
        expectedRows.append(
            {l.description, l.measure, l.quantity, l.unitPrice, l.total, *l.priceListId});
    const QVector<QVariantList> stored = data.lines(invoiceId);
    QCOMPARE(stored.size(), 5);
    for (int i = 0; i < 5; ++i)
        for (int f = 0; f < 6; ++f)
            QCOMPARE(stored[i][f].toString(), expectedRows[i][f].toString());
    // The quotation records the invoice made from it in Id_Invoice, while its own six lines stay
    // as they were.
    QCOMPARE(
        data.shop.program.value("SELECT Id_Invoice FROM Project WHERE Id = ?", {data.quotation})
            .toLongLong(),
        invoiceId);
    QCOMPARE(data.lines(data.quotation).size(), 6);

    // The documents hold what an invoice of those values prints, cell for cell.
    InvoiceDraft expected;
    // The expected draft is the invoice as the screen should have built it: today's date, delivery
    // 12 days later, the edited lines and the 500000 deposit. Its totals and balance give the
    // stored VR_Total and VR_Saldo.
    expected.kind = kInvoice;
    expected.client = data.client;
    expected.description = QStringLiteral("COCINA INTEGRAL");
    expected.date = QDate::currentDate();
    expected.days = 12;
    expected.deliveryDate = expected.date.addDays(12);
    expected.lines = expectedLines;
    expected.values = *InvoiceMath::readBillingValues();
    expected.requiresIva = true;
    expected.deposit = 500000;
    QCOMPARE(invoices[0][6].toLongLong(), expected.totals()->total);
    QCOMPARE(invoices[0][7].toLongLong(), 500000);
    QCOMPARE(invoices[0][8].toLongLong(), *expected.balance());
    // Reads the files the screen wrote, then moves their folders aside so that writeDocuments
    // writes fresh files at the same paths. Equal cell maps show that the screen wrote exactly
    // what the expected draft writes.
    QDir folder(data.shop.program.folder());
    const QString invoicePath = folder.filePath(QStringLiteral("FACTURAS/FACTURA_1.XLSX"));
    const QString accountPath = folder.filePath(QStringLiteral("C_COBROS/C_Cobro_1_N1.XLSX"));
    const QMap<QString, QString> invoiceCells = cellsOf(invoicePath);
    const QMap<QString, QString> accountCells = cellsOf(accountPath);
    QVERIFY(!invoiceCells.isEmpty() && !accountCells.isEmpty());
    QVERIFY(folder.rename(QStringLiteral("FACTURAS"), QStringLiteral("FACTURAS_SAVED")));
    QVERIFY(folder.rename(QStringLiteral("C_COBROS"), QStringLiteral("C_COBROS_SAVED")));
    // An empty string from writeDocuments is taken as success.
    QCOMPARE(InvoiceSave::writeDocuments(expected, 1), QString());
    QCOMPARE(invoiceCells, cellsOf(invoicePath));
    QCOMPARE(accountCells, cellsOf(accountPath));

    // Polls for up to 10 seconds until the screen has closed itself after saving.
    QTRY_VERIFY_WITH_TIMEOUT(!data.shop.main->openScreen(kForm), 10000);
    messages.take(); // the screen closes itself after the save

    // The history says by which invoice; a second invoice of it is refused, naming the first.
    clickCell(grid(history, "GridList"), 1, 0);
    // Once the client is chosen again, column 4 of the quotations grid names the invoice.
    QCOMPARE(quotations->TextMatrix(1, 4), QStringLiteral("Facturada N° 1"));
    clickCell(quotations, 1, 1);
    // Invoicing the same quotation again raises a box instead of opening the screen, and the
    // invoice count stays at 1.
    click(history, "BtnInvoiceQuote");
    const Messages::Box refused = messages.take();
    QCOMPARE(refused.text, C_Project::invoicedText(1, 1));
    QCOMPARE(data.shop.program
                 .value("SELECT count(*) FROM Project WHERE CampoType_Operator = ?", {kInvoice})
                 .toLongLong(),
             1);
    VERIFY_NO_UNEXPECTED_BOXES(data.shop.program);
}

// An expired quotation loaded by its number on the invoice screen is stored only after
// "PRECIOS DE HOY"; a line whose entry is gone keeps its quoted price and shows in red.
void TestQuotationInvoiceScreen::expiredQuotationAtTodaysPrices() {
    // The quotation is dated 20 days back, with 12 days stored; the screen treats it as expired
    // below.
    Quoted data(QDate::currentDate().addDays(-20));
    QVERIFY(data.quotation);
    RecordingPresenter& messages = data.shop.program.messages();
    QWidget* form = data.shop.open(QStringLiteral("invoice"), kForm);
    QVERIFY(form); // the login marked the quotation expired
    QVERIFY(button(form, "BtnLoadQuotation")->isVisible());
    // Only one quotation is stored, so number 9 is not found and loading it only sets the help
    // text.
    box(form, "TxtQuotation")->setText(QStringLiteral("9"));
    click(form, "BtnLoadQuotation");
    QCOMPARE(text(form, "LblhelpGeneral"),
             QStringLiteral("No hay una cotización con el número 9."));
    box(form, "TxtQuotation")->setText(QStringLiteral("1"));
    click(form, "BtnLoadQuotation");
    QCOMPARE(text(form, "LblhelpGeneral"), C_Project::expiredText(1));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    // Saving an expired quotation is refused with the same help text, leaving only the quotation
    // in Project.
    box(form, "TxtCast")->setText(QStringLiteral("1000"));
    click(form, "BtnCreate");
    QCOMPARE(text(form, "LblhelpGeneral"), C_Project::expiredText(1));
    QCOMPARE(data.shop.program.value("SELECT count(*) FROM Project").toLongLong(), 1);

    // Entry 21 (tablero) gets a new price and entry 23 (canto) disappears, so re-pricing has one
    // line to update and one it cannot find.
    data.shop.program.exec("UPDATE Suppliers_List_Prices SET Price = 100000 WHERE Id = 21");
    data.shop.program.exec("DELETE FROM Suppliers_List_Prices WHERE Id = 23");
    // Re-pricing warns about the missing material; the tablero becomes 100000 × 3 = 300000, while
    // the canto keeps 65000 × 1 and its description turns the bad-state colour.
    click(form, "BtnTodayPrices");
    QVERIFY(messages.take().text.startsWith(QStringLiteral("Un material ya no está")));
    FlexGrid* lines = grid(form, "GridList_Operative");
    QCOMPARE(rowTexts(lines, 1).mid(2, 3), (QStringList{"100000", "3", "300000"}));
    QCOMPARE(rowTexts(lines, 3).mid(2, 3), (QStringList{"65000", "1", "65000"}));
    QCOMPARE(lines->cellForeColor(3, 0), GridPaint::kStateBad);
    QCOMPARE(lines->cellForeColor(1, 0), defaultText(lines));
    click(form, "BtnCreate");
    const qint64 invoiceId =
        data.shop.program.value("SELECT Id FROM Project WHERE CampoType_Operator = ?", {kInvoice})
            .toLongLong();
    QVERIFY(invoiceId != 0);
    QCOMPARE(data.lines(invoiceId)[0][3].toLongLong(), 100000);
    QCOMPARE(data.lines(invoiceId)[2][3].toLongLong(), 65000);
    // The screen closes itself after saving; the box it leaves is taken so that the final check
    // finds none.
    QTRY_VERIFY_WITH_TIMEOUT(!data.shop.main->openScreen(kForm), 10000);
    messages.take();
    VERIFY_NO_UNEXPECTED_BOXES(data.shop.program);
}

// "RECOTIZAR" stores a new quotation at today's prices; the old one stays as it is.
void TestQuotationInvoiceScreen::requoteFromTheHistory() {
    Quoted data;
    QVERIFY(data.quotation);
    RecordingPresenter& messages = data.shop.program.messages();
    // Lines of the original quotation, compared after the requote to show they were not touched.
    const QVector<QVariantList> before = data.lines(data.quotation);
    // The bisagra's price changes so that the new quotation can be told apart by its unit price.
    data.shop.program.exec("UPDATE Suppliers_List_Prices SET Price = 5000 WHERE Id = 22");
    QWidget* history = data.shop.open(QStringLiteral("ViewClients"), QStringLiteral("ViewClient"));
    QVERIFY(history);
    clickCell(grid(history, "GridList"), 1, 0);
    clickCell(grid(history, "GListCotizaciones"), 1, 1);
    // Answering No to the YesNo question leaves Project with only the one quotation.
    messages.answer(Messages::Answer::No);
    click(history, "BtnRequote");
    QCOMPARE(messages.take().buttons, Messages::Buttons::YesNo);
    QCOMPARE(data.shop.program.value("SELECT count(*) FROM Project").toLongLong(), 1);

    // With Yes, two boxes follow: the question, then the confirmation naming quotation 2.
    messages.answer(Messages::Answer::Yes);
    click(history, "BtnRequote");
    messages.take();
    QCOMPARE(messages.take().text,
             QStringLiteral("Se guardó la cotización N° 2 a los precios de hoy."));
    FlexGrid* quotations = grid(history, "GListCotizaciones");
    // Header plus the old and the new quotation.
    QCOMPARE(quotations->Rows(), 3);
    QCOMPARE(quotations->TextMatrix(2, 0), QStringLiteral("2"));
    QCOMPARE(data.lines(data.quotation), before);
    const qint64 fresh =
        data.shop.program.value("SELECT Id FROM Project WHERE Id_Operator = 2").toLongLong();
    QCOMPARE(data.lines(fresh)[1][3].toLongLong(), 5000);
    QVERIFY(QFile::exists(QDir(data.shop.program.folder())
                              .filePath(QStringLiteral("COTIZACIONES/COTIZACION_2.XLSX"))));
    VERIFY_NO_UNEXPECTED_BOXES(data.shop.program);
}

QTEST_MAIN(TestQuotationInvoiceScreen)
#include "tst_quotation_invoice_screen.moc"
