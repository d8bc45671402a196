#include "SaleDocuments.h"

#include "Amounts.h"
#include "ProgramFolder.h"
#include "XlsxWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

namespace SaleDocuments {

namespace {

// One cell of a document: a typed text, a date value or an amount.
struct Cell {
    enum Kind { Typed, Date, Amount };
    QString ref;
    Kind kind = Typed;
    QString text;
    QDate date;
    qint64 amount = 0;
};

Cell typed(const char* ref, const QString& text) {
    return {QLatin1String(ref), Cell::Typed, text, {}, 0};
}

Cell dated(const char* ref, const QDate& date) {
    return {QLatin1String(ref), Cell::Date, {}, date, 0};
}

// An amount goes in as the number it is; zero leaves the cell empty, as the plain format
// writes it.
Cell money(const char* ref, qint64 amount) {
    return {QLatin1String(ref), Cell::Amount, {}, {}, amount};
}

DocumentResult produce(const QString& templateName, const QString& folderName,
                       const QString& fileName, const QVector<Cell>& cells) {
    XlsxWorkbook book;
    if (!book.open(ProgramFolder::file(templateName)) || !book.selectSheet(kSheet)) {
        DocumentResult result;
        result.error = book.errorString();
        return result;
    }
    for (const Cell& cell : cells) {
        switch (cell.kind) {
        case Cell::Date:
            book.setDate(cell.ref, cell.date);
            break;
        case Cell::Amount:
            if (cell.amount == 0)
                book.setEmpty(cell.ref);
            else
                book.setNumber(cell.ref, double(cell.amount));
            break;
        case Cell::Typed:
            book.setTyped(cell.ref, cell.text);
            break;
        }
    }
    return save(book, folderName, fileName);
}

} // namespace

DocumentResult save(XlsxWorkbook& book, const QString& folderName, const QString& fileName) {
    DocumentResult result;
    if (fileName.contains('/') || fileName.contains('\\')) {
        result.error =
            QStringLiteral("No se puede guardar un documento con el nombre \"%1\".").arg(fileName);
        return result;
    }
    const QString folder = ProgramFolder::file(folderName);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        result.error =
            QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString path = QDir(folder).filePath(fileName);
    if (!book.saveAs(path)) {
        result.error = book.errorString();
        return result;
    }
    result.path = path;
    return result;
}

QString plainAmount(qint64 amount) {
    return Amounts::plain(amount);
}

DocumentResult export_factura(const DocumentValues& v) {
    return produce(kInvoiceTemplate, kInvoiceFolder,
                   QStringLiteral("FACTURA_") + v.number + QStringLiteral(".XLSX"),
                   {
                       dated("H4", v.date),
                       typed("N3", v.number),
                       dated("H6", v.deliveryDate),
                       typed("M5", QStringLiteral("N/A")),
                       typed("M6", QStringLiteral("Efectivo")),
                       typed("C7", v.clientName),
                       typed("M7", v.clientDocument),
                       typed("C8", v.clientAddress),
                       typed("H8", v.clientPhone),
                       typed("M8", QStringLiteral("Bogotá")),
                       typed("B11", v.description),
                       money("L11", v.subtotal),
                       money("N11", v.subtotal),
                       money("N22", v.subtotal),
                       money("N24", v.iva),
                       money("N25", v.total),
                       money("N27", v.deposit),
                       money("N28", v.balance),
                   });
}

DocumentResult export_CCobro(const DocumentValues& v) {
    return produce(kCollectionTemplate, kCollectionFolder,
                   QStringLiteral("C_Cobro_") + v.number + QStringLiteral("_N1") +
                       QStringLiteral(".XLSX"),
                   {
                       dated("B7", v.date),
                       typed("H7", v.number + QStringLiteral("_01")),
                       typed("A10", v.clientName),
                       typed("A11", v.clientDocument),
                       typed("A12", v.clientPhone),
                       money("G18", v.total),
                       typed("A21", v.description),
                   });
}

DocumentResult export_cotizacion(const DocumentValues& v) {
    return produce(kQuotationTemplate, kQuotationFolder,
                   QStringLiteral("COTIZACION_") + v.number + QStringLiteral(".XLSX"),
                   {
                       dated("B7", v.date),
                       typed("H7", v.number),
                       typed("E30", v.days),
                       typed("A10", QStringLiteral("Sr(es). ") + v.clientName),
                       typed("A15", v.description),
                       money("G23", v.total),
                       typed("A26", v.requiresIva ? kIvaIncluded : kIvaNotIncluded),
                   });
}

} // namespace SaleDocuments
