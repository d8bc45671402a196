#pragma once

#include <QDate>
#include <QString>
#include <optional>

class XlsxWorkbook;

// The spreadsheet documents of a stored invoice or quotation: the invoice, its collection
// account and the quotation, each filled from its template in the program folder and saved in
// its own sub-folder there.
namespace SaleDocuments {

// What the sales screen hands over, as it shows it. Every cell is written the same whatever the
// locale of the machine: texts as they are stored (a phone "0312345678" keeps its zero, a
// document number "1.020.304" stays text), amounts and numbers as numbers, dates as dates.
struct DocumentValues {
    qint64 number = 0;  // the project number of its kind
    QDate date;         // the day the project was made
    QDate deliveryDate; // the promised delivery day
    QString clientName;
    QString clientDocument;
    QString clientAddress;
    QString clientPhone;
    QString description;
    qint64 subtotal = 0;
    qint64 iva = 0; // 0 when the client does not require IVA
    qint64 total = 0;
    qint64 deposit = 0;
    qint64 balance = 0;
    std::optional<qint64> days; // the manufacturing days
    bool requiresIva = false;
};

// Either the path of the written document or, when it could not be produced, a text for the
// user saying why (nothing was written then, and an earlier file of that name is untouched).
struct DocumentResult {
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The template names in the program folder, and the folders the documents go to.
inline const QString kInvoiceTemplate = QStringLiteral("Factura.xlsx");
inline const QString kCollectionTemplate = QStringLiteral("C_Cobro.xlsx");
inline const QString kQuotationTemplate = QStringLiteral("Cotizacion.xlsx");
inline const QString kInvoiceFolder = QStringLiteral("FACTURAS");
inline const QString kCollectionFolder = QStringLiteral("C_COBROS");
inline const QString kQuotationFolder = QStringLiteral("COTIZACIONES");
inline const QString kSheet = QStringLiteral("Hoja1");

inline const QString kIvaIncluded = QStringLiteral(
    "Los precios especificados ya tiene el incluyen i.v.a. e impuestos a la Industria");
inline const QString kIvaNotIncluded =
    QStringLiteral("Los precios especificados no incluyen i.v.a. ni impuestos a la Industria");

// What the sales screen's status line says, in dark green, while it produces the invoice (the
// invoice routine's caller makes the line visible first) and the collection account; the
// quotation leaves the line alone.
inline const QString kGeneratingInvoice = QStringLiteral("Generando factura....");
inline const QString kGeneratingCollection = QStringLiteral("Generando Cuenta de cobro....");

// Saves a filled workbook as `fileName` in the program folder's sub-folder `folderName`,
// creating the folder on first use.
DocumentResult save(XlsxWorkbook& book, const QString& folderName, const QString& fileName);

DocumentResult export_factura(const DocumentValues& values);
DocumentResult export_CCobro(const DocumentValues& values);
DocumentResult export_cotizacion(const DocumentValues& values);

} // namespace SaleDocuments
