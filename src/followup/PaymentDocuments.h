#pragma once

#include "C_Payments.h"
#include "WorkbookDocuments.h"

// The documents of the money collected: the receipt of each payment ("Recibo de caja"), filled
// from the template Recibo.xlsx into RECIBOS/, and a client's statement ("Estado de cuenta"),
// a workbook of its own into ESTADOS/. Amounts are numbers the spreadsheet can add up, dates
// dates, texts as stored.
namespace PaymentDocuments {

inline const QString kReceiptTemplate = QStringLiteral("Recibo.xlsx");
inline const QString kReceiptFolder = QStringLiteral("RECIBOS");
inline const QString kStatementFolder = QStringLiteral("ESTADOS");
inline const QString kStatementSheet = QStringLiteral("Estado de cuenta");

// RECIBO_<n>.XLSX
QString receiptFileName(qint64 number);
// ESTADO_CUENTA_<client id>_<yyyyMMdd>.XLSX
QString statementFileName(qint64 clientId, const QDate& day);

// The PDF drawn beside a receipt's or a statement's workbook: RECIBO_<n>.pdf,
// ESTADO_CUENTA_<client id>_<yyyyMMdd>.pdf.
QString pdfPathOf(const QString& workbookPath);

// The receipt of a stored payment, read back from its rows: the workbook, then its PDF. The
// result names the workbook; an error says which of the two failed.
Documents::DocumentResult writeReceipt(qint64 paymentId);

// One client's statement on `day`: every invoice with its deposit, payments and amount due,
// and the total due; the workbook, then its PDF. The result names the workbook; an error says
// which of the two failed.
Documents::DocumentResult writeStatement(qint64 clientId, const QDate& day);

// Where the statement's rows start and what its columns hold, for reading it back.
constexpr int kStatementFirstRow = 7;
inline const QStringList kStatementHeaders{
    QStringLiteral("N° Factura"),  QStringLiteral("Fecha"), QStringLiteral("Estado"),
    QStringLiteral("Valor Total"), QStringLiteral("Abono"), QStringLiteral("Pagos"),
    QStringLiteral("Saldo")};
inline const QString kTotalDue = QStringLiteral("TOTAL ADEUDADO");

} // namespace PaymentDocuments
