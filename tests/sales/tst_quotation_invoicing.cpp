/*
 * Checks how a stored quotation becomes an invoice, is priced again and is quoted anew, reading
 * the database rows directly after each step. Each slot builds a fresh TestProgram and seeds it
 * with addWorkshop. It then stores a quotation with storeQuotation and prepares its invoice with
 * invoiceOf, which chains QuotationInvoicing::load and invoiceDraft. Failures are forced with
 * database triggers from refuseChanges, and the invoice counter from Next_Number is compared
 * before and after. Each message box a slot causes must be taken from program.messages() before
 * VERIFY_NO_UNEXPECTED_BOXES closes the slot.
 */
#include "C_Project.h"
#include "InvoiceDraft.h"
#include "QuotationInvoicing.h"
#include "TestProgram.h"

#include <QtTest>

// A stored quotation invoiced, priced again and quoted anew, on the records alone.
namespace {

// These are the CampoType_Operator values that tell invoices from quotations in Project; they are
// also the kind given to draftOf and the key passed to Next_Number.
const QString kInvoice = QStringLiteral("Factura");
const QString kQuote = QStringLiteral("Cotización");

// Three price-list entries (ids 11, 12, 13) and a client (id 5).
void addWorkshop(TestProgram& program) {
    // Client id 5 is the id draftOf puts in every draft, so stored projects refer to this row.
    program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents, Phone) "
                 "VALUES (5, 'ANA RUIZ', 1, '100', '3001234567')");
    // The prices equal the unit prices in quotedLines, so repricing changes nothing until a test
    // updates or deletes an entry.
    for (const auto& [id, price] : {std::pair{11, 98000}, {12, 4500}, {13, 65000}})
        program.exec("INSERT INTO Suppliers_List_Prices (Id, Id_TC_Inputs, Id_TC_Measure, "
                     "Id_Provider, Description, Price) VALUES (?, 1, 1, 1, 'ENTRADA', ?)",
                     {id, price});
}

// The line totals are 98000×3=294000, 4500×12=54000 and 65000×1=65000, which sum to the 413000 of
// materials checked in totalsUseTodaysBillingValues; the last field is the price-list entry from
// addWorkshop.
QVector<InvoiceLine> quotedLines() {
    return {
        {QStringLiteral("MDF 15MM"), QStringLiteral("1.83 X 2.44"), 98000, 3, 294000, false, 11},
        {QStringLiteral("BISAGRA"), QStringLiteral("35 MM"), 4500, 12, 54000, false, 12},
        {QStringLiteral("CANTO PVC"), QStringLiteral("22 MM"), 65000, 1, 65000, false, 13}};
}

// The draft takes 12 days with a delivery date 12 days after the date; requote later shows the 12
// as TimeOfManufacture. Billing values fall back to a default BillingValues when none can be read.
InvoiceDraft draftOf(const QString& kind, const QVector<InvoiceLine>& lines,
                     const QDate& date = QDate::currentDate()) {
    InvoiceDraft draft;
    draft.kind = kind;
    draft.client.id = 5;
    draft.client.name = QStringLiteral("ANA RUIZ");
    draft.description = QStringLiteral("COCINA INTEGRAL");
    draft.date = date;
    draft.days = 12;
    draft.deliveryDate = date.addDays(12);
    draft.lines = lines;
    draft.values = InvoiceMath::readBillingValues().value_or(BillingValues{});
    draft.requiresIva = true;
    return draft;
}

// A quotation stored as the screen stores it; its Project.Id.
qint64 storeQuotation(const QDate& date = QDate::currentDate()) {
    // The quotation is stored for user 1; a failed store yields 0, which callers reject with
    // QVERIFY.
    const std::optional<C_Project::Saved> saved =
        InvoiceSave::store(draftOf(kQuote, quotedLines(), date), 1);
    return saved ? saved->Id : 0;
}

// The invoice of the quotation as the invoice screen prepares it.
std::optional<InvoiceDraft> invoiceOf(qint64 quotationId) {
    // The refusal text is discarded; nullopt comes back when load refuses the id or no billing
    // values can be read.
    QString refusal;
    const std::optional<QuotationInvoicing::Quotation> quotation =
        QuotationInvoicing::load(quotationId, &refusal);
    const std::optional<BillingValues> values = InvoiceMath::readBillingValues();
    if (!quotation || !values)
        return std::nullopt;
    // The invoice is dated today whatever the quotation's date, and its deposit is set to 0 after
    // invoiceDraft builds it.
    InvoiceDraft draft =
        QuotationInvoicing::invoiceDraft(*quotation, *values, QDate::currentDate());
    draft.deposit = 0;
    return draft;
}

// Returns the first column of the query's single value as an integer; it serves both for count(*)
// and for reading one id.
qint64 count(TestProgram& program, const QString& sql, const QVariantList& values = {}) {
    return program.value(sql, values).toLongLong();
}

// Returns the header row followed by its detail rows in Id order, so comparing two snapshots
// checks every column of the quotation and its lines.
QVector<QVariantList> projectRows(TestProgram& program, qint64 id) {
    QVector<QVariantList> rows = program.rows("SELECT * FROM Project WHERE Id = ?", {id});
    rows += program.rows("SELECT * FROM Project_Detail WHERE Id_Project = ? ORDER BY Id", {id});
    return rows;
}

} // namespace

// Each slot owns its TestProgram, so no database state passes between slots; each _data slot feeds
// rows to the slot of the same name.
class TestQuotationInvoicing : public QObject {
    Q_OBJECT

private slots:
    void linesRememberTheirEntry();
    void invoiceMarksTheQuotationInOneTransaction_data();
    void invoiceMarksTheQuotationInOneTransaction();
    void invoicingTwiceIsRefused();
    void expiredQuotationOnlyAtTodaysPrices_data();
    void expiredQuotationOnlyAtTodaysPrices();
    void repricing();
    void totalsUseTodaysBillingValues();
    void requoteLeavesTheOldQuotation();
};

// Each stored line keeps the price-list entry it was priced from; a line without one (an older
// line, the minimum sale's placeholder) stores none.
void TestQuotationInvoicing::linesRememberTheirEntry() {
    TestProgram program;
    addWorkshop(program);
    QVector<InvoiceLine> lines = quotedLines();
    // The third line loses its entry, so its stored Id_Price_List must be NULL while the first two
    // keep 11 and 12.
    lines[2].priceListId.reset();
    const std::optional<C_Project::Saved> saved = InvoiceSave::store(draftOf(kQuote, lines), 1);
    QVERIFY(saved);
    const QVector<QVariantList> stored = program.rows(
        "SELECT Id_Price_List FROM Project_Detail WHERE Id_Project = ? ORDER BY Id", {saved->Id});
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0][0].toLongLong(), 11);
    QCOMPARE(stored[1][0].toLongLong(), 12);
    QVERIFY(stored[2][0].isNull());

    // A sale is saved straight through C_Project with the single line of N/A and zeros, which
    // carries no price-list entry.
    C_Project::Header sale;
    sale.CampoType_Operator = QStringLiteral("Venta");
    sale.Id_Client = 5;
    sale.CreateDate = QDate::currentDate();
    sale.Id_User = 1;
    const std::optional<C_Project::Saved> minimum =
        C_Project().Save_Project(sale, {{QStringLiteral("N/A"), QStringLiteral("N/A"), 0, 0, 0}});
    QVERIFY(minimum);
    QVERIFY(
        program
            .value("SELECT Id_Price_List FROM Project_Detail WHERE Id_Project = ?", {minimum->Id})
            .isNull());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// An empty table means no trigger is added. Otherwise a trigger named "refuse" fails that
// statement: BEFORE INSERT on Project_Detail breaks the invoice's lines, and BEFORE UPDATE on
// Project breaks the mark on the quotation.
void TestQuotationInvoicing::invoiceMarksTheQuotationInOneTransaction_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("when");
    QTest::newRow("stored") << QString() << QString();
    QTest::newRow("a line fails") << "Project_Detail"
                                  << "BEFORE INSERT";
    QTest::newRow("the mark fails") << "Project"
                                    << "BEFORE UPDATE";
}

// The invoice and the quotation's mark are one transaction: when any part fails neither is
// stored and the invoice number is not used up.
void TestQuotationInvoicing::invoiceMarksTheQuotationInOneTransaction() {
    QFETCH(QString, table);
    QFETCH(QString, when);
    TestProgram program;
    addWorkshop(program);
    const qint64 quotation = storeQuotation();
    QVERIFY(quotation);
    const QVector<QVariantList> quotationBefore = projectRows(program, quotation);
    const std::optional<InvoiceDraft> draft = invoiceOf(quotation);
    QVERIFY(draft);
    // The next number is read before the store so a failed store can be shown to leave the counter
    // where it was.
    const qint64 next = C_Project().Next_Number(kInvoice);
    if (!table.isEmpty())
        QVERIFY(program.refuseChanges("refuse", when, table, {}, "disk full"));

    const std::optional<C_Project::Saved> saved = InvoiceSave::store(*draft, 1);
    if (!table.isEmpty()) {
        QVERIFY(!saved);
        program.messages().take(); // the store's report of the failure
        QVERIFY(program.dropTrigger("refuse", table));
        QCOMPARE(
            count(program, "SELECT count(*) FROM Project WHERE CampoType_Operator = ?", {kInvoice}),
            0);
        QCOMPARE(projectRows(program, quotation), quotationBefore);
        QCOMPARE(C_Project().Next_Number(kInvoice), next);
        VERIFY_NO_UNEXPECTED_BOXES(program);
        return;
    }
    QVERIFY(saved);
    QCOMPARE(saved->Id_Operator, next);
    // The quotation's Id_Invoice holds the invoice's Project.Id, not its invoice number.
    QCOMPARE(count(program, "SELECT Id_Invoice FROM Project WHERE Id = ?", {quotation}), saved->Id);
    // The quotation keeps its number, state and lines; the invoice has the quotation's lines.
    QVector<QVariantList> after = projectRows(program, quotation);
    QCOMPARE(after.size(), quotationBefore.size());
    QCOMPARE(program.rows("SELECT Description, Measure, Quantity, VR_Unit, VR_Total, "
                          "Id_Price_List FROM Project_Detail WHERE Id_Project = ? ORDER BY Id",
                          {saved->Id}),
             program.rows("SELECT Description, Measure, Quantity, VR_Unit, VR_Total, "
                          "Id_Price_List FROM Project_Detail WHERE Id_Project = ? ORDER BY Id",
                          {quotation}));
    // The quotation's state stays "valida" after invoicing; only Id_Invoice changes on its header.
    QCOMPARE(program.value("SELECT State_Project FROM Project WHERE Id = ?", {quotation}),
             QVariant(QStringLiteral("valida")));
    QString refusal;
    // After the store, load reports the invoice's Id_Operator as the quotation's invoiceNumber.
    QCOMPARE(QuotationInvoicing::load(quotation, &refusal)->invoiceNumber, saved->Id_Operator);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The second save of a draft loaded before the first one (as another counter would save it at
// the same moment) is refused by the save itself, naming the invoice that has the quotation,
// and uses up no number.
void TestQuotationInvoicing::invoicingTwiceIsRefused() {
    TestProgram program;
    addWorkshop(program);
    const qint64 quotation = storeQuotation();
    const std::optional<InvoiceDraft> draft = invoiceOf(quotation);
    QVERIFY(draft);
    // Both stores use the same draft, prepared while the quotation had no invoice; only the first
    // succeeds.
    const std::optional<C_Project::Saved> first = InvoiceSave::store(*draft, 1);
    QVERIFY(first);
    QVERIFY(!InvoiceSave::store(*draft, 1));
    const Messages::Box box = program.messages().take();
    // The refusal names user 1 and the first invoice's number, followed by the fixed suffix.
    QCOMPARE(box.text, C_Project::invoicedText(1, first->Id_Operator) +
                           QStringLiteral(" No se guardó nada."));
    QCOMPARE(
        count(program, "SELECT count(*) FROM Project WHERE CampoType_Operator = ?", {kInvoice}), 1);
    QCOMPARE(count(program, "SELECT Id_Invoice FROM Project WHERE Id = ?", {quotation}), first->Id);
    // The counter moved by exactly one, so the refused store took no number.
    QCOMPARE(C_Project().Next_Number(kInvoice), first->Id_Operator + 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The rows sit on both sides of kQuotationValidDays. The first is also marked 'Expiro', while the
// others rely on age alone.
void TestQuotationInvoicing::expiredQuotationOnlyAtTodaysPrices_data() {
    QTest::addColumn<bool>("markedExpired");
    QTest::addColumn<int>("daysOld");
    QTest::newRow("marked by the expiry") << true << 20;
    QTest::newRow("past its days, not marked yet") << false << 16;
    QTest::newRow("on its last day") << false << 15;
}

void TestQuotationInvoicing::expiredQuotationOnlyAtTodaysPrices() {
    QFETCH(bool, markedExpired);
    QFETCH(int, daysOld);
    TestProgram program;
    addWorkshop(program);
    const qint64 quotation = storeQuotation(QDate::currentDate().addDays(-daysOld));
    if (markedExpired)
        QVERIFY(
            program.exec("UPDATE Project SET State_Project = 'Expiro' WHERE Id = ?", {quotation}));
    std::optional<InvoiceDraft> draft = invoiceOf(quotation);
    QVERIFY(draft);
    // Expiry is decided by age: daysOld above kQuotationValidDays. A quotation at exactly the
    // limit is still valid, and the stored mark does not decide the outcome.
    const bool expired = daysOld > C_Project::kQuotationValidDays;
    QCOMPARE(draft->quotationExpired, expired);
    if (expired) {
        // An expired draft is refused with expiredText. It is accepted only after its lines are
        // repriced and repriced is set.
        QVERIFY(!InvoiceSave::store(*draft, 1));
        QCOMPARE(program.messages().take().text, C_Project::expiredText(1));
        QVERIFY(QuotationInvoicing::reprice(draft->lines));
        draft->repriced = true;
    }
    QVERIFY(InvoiceSave::store(*draft, 1));
    QVERIFY(!program.value("SELECT Id_Invoice FROM Project WHERE Id = ?", {quotation}).isNull());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Every line takes its entry's price of today; a line whose entry is gone, or has no valid
// price, or never had an entry, keeps its quoted price and is marked.
void TestQuotationInvoicing::repricing() {
    TestProgram program;
    addWorkshop(program);
    QVector<InvoiceLine> lines = quotedLines();
    // The fourth line is built without a price-list entry.
    lines.append({QStringLiteral("OLD"), QStringLiteral("M"), 700, 2, 1400}); // no entry
    QVERIFY(program.exec("UPDATE Suppliers_List_Prices SET Price = 101000 WHERE Id = 11"));
    QVERIFY(program.exec("DELETE FROM Suppliers_List_Prices WHERE Id = 12"));
    QVERIFY(program.exec("UPDATE Suppliers_List_Prices SET Price = NULL WHERE Id = 13"));
    const std::optional<int> gone = QuotationInvoicing::reprice(lines);
    QCOMPARE(gone, std::optional<int>(3));
    QCOMPARE(lines[0].unitPrice, 101000);
    QCOMPARE(lines[0].total, 303000);
    QVERIFY(!lines[0].entryGone);
    QCOMPARE(lines[1].unitPrice, 4500);
    QCOMPARE(lines[1].total, 54000);
    QVERIFY(lines[1].entryGone);
    QCOMPARE(lines[2].unitPrice, 65000);
    QVERIFY(lines[2].entryGone);
    QCOMPARE(lines[3].total, 1400);
    QVERIFY(lines[3].entryGone);

    // A price that makes a line pass the limit leaves every line as it was.
    QVERIFY(program.exec("UPDATE Suppliers_List_Prices SET Price = 999999999999 WHERE Id = 11"));
    // At 999999999999 the first line would total 2999999999997. Reprice then returns no value,
    // sets tooLarge, and leaves the lines as they were.
    const QVector<InvoiceLine> before = lines;
    bool tooLarge = false;
    QVERIFY(!QuotationInvoicing::reprice(lines, &tooLarge));
    QVERIFY(tooLarge);
    QCOMPARE(lines[0].unitPrice, before[0].unitPrice);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The invoice of a quotation is totalled with the billing values of today, not the quote's.
void TestQuotationInvoicing::totalsUseTodaysBillingValues() {
    TestProgram program;
    addWorkshop(program);
    const qint64 quotation = storeQuotation();
    // The billing values are stored as text. With them, labour is 413000×1=413000, profit is
    // 413000×0.5=206500, the subtotal is 413000+413000+206500=1032500, IVA is 5 % of that, 51625,
    // and the total is 1084125.
    QVERIFY(program.exec("UPDATE TC_OperatingValues SET IVA = '5', Winner = '0.5', "
                         "Labor = '1' WHERE Id = 1"));
    const std::optional<InvoiceDraft> draft = invoiceOf(quotation);
    QVERIFY(draft);
    const InvoiceTotals totals = *draft->totals();
    // 413000 of materials, as much again of labour, half of it of profit, 5 % IVA.
    QCOMPARE(totals.neto, 413000);
    QCOMPARE(totals.labor, 413000);
    QCOMPARE(totals.winner, 206500);
    QCOMPARE(totals.subtotal, 1032500);
    QCOMPARE(totals.iva, 51625);
    QCOMPARE(totals.total, 1084125);
    const std::optional<C_Project::Saved> saved = InvoiceSave::store(*draft, 1);
    QVERIFY(saved);
    // The invoice header stores the total computed from today's values.
    QCOMPARE(count(program, "SELECT VR_Total FROM Project WHERE Id = ?", {saved->Id}), 1084125);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestQuotationInvoicing::requoteLeavesTheOldQuotation() {
    TestProgram program;
    addWorkshop(program);
    // The old quotation is 30 days old and marked 'Expiro' before its snapshot is taken.
    const qint64 old = storeQuotation(QDate::currentDate().addDays(-30));
    QVERIFY(program.exec("UPDATE Project SET State_Project = 'Expiro' WHERE Id = ?", {old}));
    const QVector<QVariantList> before = projectRows(program, old);
    // Entry 11 now costs 100000 and entry 13 is deleted, so one line will find no entry.
    QVERIFY(program.exec("UPDATE Suppliers_List_Prices SET Price = 100000 WHERE Id = 11"));
    QVERIFY(program.exec("DELETE FROM Suppliers_List_Prices WHERE Id = 13"));

    QString refusal;
    const std::optional<QuotationInvoicing::Requoted> requoted =
        QuotationInvoicing::requote(old, 1, &refusal);
    QVERIFY2(requoted, qPrintable(refusal));
    // The new quotation is numbered after the old one, which was the first stored in this
    // database.
    QCOMPARE(requoted->saved.Id_Operator, 2);
    // The line whose entry was deleted keeps its quoted 65000 and still stores Id_Price_List 13.
    QCOMPARE(requoted->entriesGone, 1);
    QCOMPARE(projectRows(program, old), before);
    const QVector<QVariantList> fresh = program.rows(
        "SELECT CampoType_Operator, State_Project, Id_Client, Description, CreateDate, "
        "TimeOfManufacture, VR_Inputs, Id_Invoice FROM Project WHERE Id = ?",
        {requoted->saved.Id});
    QCOMPARE(fresh.size(), 1);
    QCOMPARE(fresh[0][0].toString(), kQuote);
    QCOMPARE(fresh[0][1].toString(), QStringLiteral("valida"));
    QCOMPARE(fresh[0][2].toLongLong(), 5);
    QCOMPARE(fresh[0][3].toString(), QStringLiteral("COCINA INTEGRAL"));
    QCOMPARE(fresh[0][4].toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(fresh[0][5].toLongLong(), 12);
    // VR_Inputs is 100000×3=300000 for the repriced line, plus the unchanged 54000 and 65000.
    QCOMPARE(fresh[0][6].toLongLong(), 300000 + 54000 + 65000);
    // A fresh quotation has no invoice yet, so Id_Invoice is NULL.
    QVERIFY(fresh[0][7].isNull());
    QCOMPARE(program.rows("SELECT VR_Unit, Id_Price_List FROM Project_Detail WHERE Id_Project = ? "
                          "ORDER BY Id",
                          {requoted->saved.Id}),
             (QVector<QVariantList>{{100000, 11}, {4500, 12}, {65000, 13}}));
    // No templates in this folder: the quotation is stored and the documents' failure told.
    QVERIFY(!requoted->documentError.isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestQuotationInvoicing)
#include "tst_quotation_invoicing.moc"
