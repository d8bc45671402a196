/*
 * Writes a payment's receipt and a client's account statement, each as an XLSX workbook with a PDF
 * of the same name beside it. The receipt fills cells of a template from the program folder; the
 * statement builds a one-sheet workbook of its own. In both, the workbook is saved first and the
 * PDF path is derived from where it was saved. The workshop heading is read from the store for
 * each page. The result is the saved workbook's, unless writing the PDF failed, in which case it
 * is the PDF's.
 */
#include "PaymentDocuments.h"

#include "Amounts.h"
#include "C_Workshop.h"
#include "FormPagePdf.h"
#include "ProgramFolder.h"
#include "XlsxWorkbook.h"

namespace PaymentDocuments {

namespace {

// A result that carries only the error text, for the early exits below.
Documents::DocumentResult failed(const QString& error) {
    Documents::DocumentResult result;
    result.error = error;
    return result;
}

QString money(qint64 amount) {
    // Zero is written as "$ 0" directly; any other amount goes through Amounts::display after the
    // "$ " prefix.
    return amount == 0 ? QStringLiteral("$ 0") : QStringLiteral("$ ") + Amounts::display(amount);
}

// The workshop's details as stored, for the head of a page; none when nothing is stored.
QStringList workshopHeading() {
    QStringList heading;
    const std::optional<WorkshopDetails> details = C_Workshop().SearchWorkshop();
    // A failed read counts as nothing stored: value_or gives empty details. Blank lines are
    // dropped, so an empty list means there is no usable heading.
    for (const QString& line : Documents::headingLines(details.value_or(WorkshopDetails{}))) {
        if (!line.isEmpty())
            heading << line;
    }
    return heading;
}

// The receipt's page: the workshop's details as stored (the template's heading when it has
// none), the cells of the workbook as values.
Documents::FormPage receiptPage(const C_Payments::Receipt& receipt, const XlsxWorkbook& book) {
    Documents::FormPage page;
    page.heading = workshopHeading();
    if (page.heading.isEmpty()) {
        // A1 to A4 are never written by writeReceipt, so they hold the template's own heading.
        for (const char* cell : {"A1", "A2", "A3", "A4"})
            page.heading << book.text(QString::fromLatin1(cell));
    }
    page.title = QStringLiteral("RECIBO DE CAJA N° %1").arg(receipt.number);
    page.values = {
        {QStringLiteral("Fecha:"), receipt.date.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("Recibimos de:"), receipt.clientName},
        {QStringLiteral("C.C. / NIT:"), receipt.clientDocument},
        {QStringLiteral("La suma de:"), money(receipt.amount)},
        {QStringLiteral("Por concepto de:"),
         QStringLiteral("pago de la factura No. %1").arg(receipt.invoiceNumber)},
        {QStringLiteral("Valor total de la factura:"), money(receipt.invoiceTotal)},
        {QStringLiteral("Forma de pago:"), receipt.method},
        {QStringLiteral("Referencia:"), receipt.reference},
        {QStringLiteral("Saldo pendiente de la factura:"), money(receipt.dueAfter)},
    };
    // writeReceipt sets A20 before this page is built, so the note repeats the annulment or
    // attendant line written there.
    page.note = book.text(QStringLiteral("A20"));
    page.signatures = {QStringLiteral("Recibido por el taller"),
                       QStringLiteral("Entregado por el cliente")};
    return page;
}

} // namespace

QString pdfPathOf(const QString& workbookPath) {
    QString path = workbookPath;
    // Drops the last five characters, the length of ".XLSX", without checking them. For example,
    // ".../RECIBO_12.XLSX" becomes ".../RECIBO_12.pdf".
    path.chop(QStringLiteral(".XLSX").size());
    return path + QStringLiteral(".pdf");
}

QString receiptFileName(qint64 number) {
    return QStringLiteral("RECIBO_%1.XLSX").arg(number);
}

QString statementFileName(qint64 clientId, const QDate& day) {
    return QStringLiteral("ESTADO_CUENTA_%1_%2.XLSX")
        .arg(clientId)
        .arg(day.toString(QStringLiteral("yyyyMMdd")));
}

Documents::DocumentResult writeReceipt(qint64 paymentId) {
    const std::optional<C_Payments::Receipt> receipt = C_Payments().ReceiptOf(paymentId);
    if (!receipt)
        return failed(QStringLiteral("El pago no está guardado; no se escribió el recibo."));
    XlsxWorkbook book;
    // A failed open and a missing sheet both report the workbook's own error text, together with
    // the template's name.
    if (!book.open(ProgramFolder::file(kReceiptTemplate)) || !book.selectSheet(Documents::kSheet))
        return failed(QStringLiteral("No se pudo abrir la plantilla %1: %2")
                          .arg(kReceiptTemplate, book.errorString()));
    book.setDate(QStringLiteral("B7"), receipt->date);
    book.setInteger(QStringLiteral("H7"), receipt->number);
    book.setText(QStringLiteral("A10"), receipt->clientName);
    book.setText(QStringLiteral("A11"), receipt->clientDocument);
    book.setInteger(QStringLiteral("G13"), receipt->amount);
    book.setInteger(QStringLiteral("G14"), receipt->invoiceNumber);
    book.setInteger(QStringLiteral("G15"), receipt->invoiceTotal);
    book.setText(QStringLiteral("G16"), receipt->method);
    book.setText(QStringLiteral("G17"), receipt->reference);
    book.setInteger(QStringLiteral("G18"), receipt->dueAfter);
    // A counter-entry says which receipt it cancels; its amount is negative.
    if (receipt->annulledReceipt > 0)
        book.setText(QStringLiteral("A20"),
                     QStringLiteral("ANULACIÓN del recibo de caja No. %1. Atendió: %2")
                         .arg(receipt->annulledReceipt)
                         .arg(receipt->userNick));
    else
        book.setText(QStringLiteral("A20"), QStringLiteral("Atendió: ") + receipt->userNick);
    // Saving must come first: the PDF's path is derived from saved.path.
    const Documents::DocumentResult saved =
        Documents::save(book, kReceiptFolder, receiptFileName(receipt->number));
    if (!saved.ok())
        return saved;
    const Documents::DocumentResult pdf =
        Documents::writeFormPdf(receiptPage(*receipt, book), pdfPathOf(saved.path));
    // A PDF failure replaces the result, even though the workbook stays saved.
    return pdf.ok() ? saved : pdf;
}

Documents::DocumentResult writeStatement(qint64 clientId, const QDate& day) {
    const C_Payments payments;
    const std::optional<C_Payments::Client> client = payments.ClientOf(clientId);
    if (!client)
        return failed(QStringLiteral("El cliente no está guardado; no se escribió el estado de "
                                     "cuenta."));
    const std::optional<RecordArray> invoices = payments.ClientInvoices(clientId);
    if (!invoices)
        return failed(QStringLiteral("No se pudieron leer las facturas del cliente; no se "
                                     "escribió el estado de cuenta."));
    XlsxWorkbook book;
    // A fresh workbook with the single statement sheet; there is no template here.
    if (!book.create({kStatementSheet}) || !book.selectSheet(kStatementSheet))
        return failed(book.errorString());
    book.setText(QStringLiteral("A1"), QStringLiteral("ESTADO DE CUENTA"));
    book.setText(QStringLiteral("A2"), QStringLiteral("Cliente:"));
    book.setText(QStringLiteral("B2"), client->name);
    book.setText(QStringLiteral("A3"), QStringLiteral("C.C. / NIT:"));
    book.setText(QStringLiteral("B3"), client->document);
    book.setText(QStringLiteral("A4"), QStringLiteral("Fecha:"));
    book.setDate(QStringLiteral("B4"), day);
    // The column titles sit in the row just above the first invoice row.
    const int headerRow = kStatementFirstRow - 1;
    for (int col = 0; col < kStatementHeaders.size(); ++col)
        book.setText(XlsxWorkbook::cellName(col + 1, headerRow), kStatementHeaders.at(col));
    int row = kStatementFirstRow;
    qint64 totalDue = 0;
    // r walks the invoice rows and row walks the sheet rows together. Field n goes to column n: 1
    // is the number, 2 is the ISO date, 3 is a text, and 4 to 7 are amounts.
    for (qint64 r = 0; r < invoices->rowCount(); ++r, ++row) {
        book.setInteger(XlsxWorkbook::cellName(1, row), invoices->number(1, r));
        book.setDate(XlsxWorkbook::cellName(2, row),
                     QDate::fromString(invoices->text(2, r), Qt::ISODate));
        book.setText(XlsxWorkbook::cellName(3, row), invoices->text(3, r));
        for (int field = 4; field <= 7; ++field)
            book.setInteger(XlsxWorkbook::cellName(field, row), invoices->number(field, r));
        // The total is the sum of field 7 over every invoice.
        totalDue += invoices->number(7, r);
    }
    // The total row follows the last invoice directly, with the label in column 6 and the sum in
    // column 7. With no invoices it falls on kStatementFirstRow.
    book.setText(XlsxWorkbook::cellName(6, row), kTotalDue);
    book.setInteger(XlsxWorkbook::cellName(7, row), totalDue);
    const Documents::DocumentResult saved =
        Documents::save(book, kStatementFolder, statementFileName(clientId, day));
    if (!saved.ok())
        return saved;

    // Its PDF: the same rows as a table under the client's details.
    Documents::FormPage page;
    page.heading = workshopHeading();
    page.title = QStringLiteral("ESTADO DE CUENTA");
    page.values = {{QStringLiteral("Cliente:"), client->name},
                   {QStringLiteral("C.C. / NIT:"), client->document},
                   {QStringLiteral("Fecha:"), day.toString(QStringLiteral("dd/MM/yyyy"))}};
    // Number, date and state on the left; the amounts, the widest texts, on the right.
    const double shares[] = {1.3, 1.3, 1.3, 1.8, 1.8, 1.8, 1.8};
    for (int col = 0; col < kStatementHeaders.size(); ++col)
        page.tableColumns.append({kStatementHeaders.at(col), shares[col], col > 2});
    for (qint64 r = 0; r < invoices->rowCount(); ++r) {
        // The PDF rows are rebuilt from the same select rather than from the workbook. The ISO
        // date is shown as dd/MM/yyyy, and amounts are formatted by money.
        QStringList cells{invoices->text(1, r),
                          QDate::fromString(invoices->text(2, r), Qt::ISODate)
                              .toString(QStringLiteral("dd/MM/yyyy")),
                          invoices->text(3, r)};
        for (int field = 4; field <= 7; ++field)
            cells << money(invoices->number(field, r));
        page.tableRows.append(cells);
    }
    // Five blank cells put the label and the total under the last two columns. tableTotalRow marks
    // this last row as the total.
    page.tableRows.append(
        {QString(), QString(), QString(), QString(), QString(), kTotalDue, money(totalDue)});
    page.tableTotalRow = true;
    const Documents::DocumentResult pdf = Documents::writeFormPdf(page, pdfPathOf(saved.path));
    return pdf.ok() ? saved : pdf;
}

} // namespace PaymentDocuments
