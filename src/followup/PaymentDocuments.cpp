#include "PaymentDocuments.h"

#include "Amounts.h"
#include "ProgramFolder.h"
#include "XlsxWorkbook.h"

namespace PaymentDocuments {

namespace {

Documents::DocumentResult failed(const QString& error) {
    Documents::DocumentResult result;
    result.error = error;
    return result;
}

} // namespace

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
    return Documents::save(book, kReceiptFolder, receiptFileName(receipt->number));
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
    if (!book.create({kStatementSheet}) || !book.selectSheet(kStatementSheet))
        return failed(book.errorString());
    book.setText(QStringLiteral("A1"), QStringLiteral("ESTADO DE CUENTA"));
    book.setText(QStringLiteral("A2"), QStringLiteral("Cliente:"));
    book.setText(QStringLiteral("B2"), client->name);
    book.setText(QStringLiteral("A3"), QStringLiteral("C.C. / NIT:"));
    book.setText(QStringLiteral("B3"), client->document);
    book.setText(QStringLiteral("A4"), QStringLiteral("Fecha:"));
    book.setDate(QStringLiteral("B4"), day);
    const int headerRow = kStatementFirstRow - 1;
    for (int col = 0; col < kStatementHeaders.size(); ++col)
        book.setText(XlsxWorkbook::cellName(col + 1, headerRow), kStatementHeaders.at(col));
    int row = kStatementFirstRow;
    qint64 totalDue = 0;
    for (qint64 r = 0; r < invoices->rowCount(); ++r, ++row) {
        book.setInteger(XlsxWorkbook::cellName(1, row), invoices->number(1, r));
        book.setDate(XlsxWorkbook::cellName(2, row),
                     QDate::fromString(invoices->text(2, r), Qt::ISODate));
        book.setText(XlsxWorkbook::cellName(3, row), invoices->text(3, r));
        for (int field = 4; field <= 7; ++field)
            book.setInteger(XlsxWorkbook::cellName(field, row), invoices->number(field, r));
        totalDue += invoices->number(7, r);
    }
    book.setText(XlsxWorkbook::cellName(6, row), kTotalDue);
    book.setInteger(XlsxWorkbook::cellName(7, row), totalDue);
    return Documents::save(book, kStatementFolder, statementFileName(clientId, day));
}

} // namespace PaymentDocuments
