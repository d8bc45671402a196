/*
 * Fills the three sales documents from their templates. Each export routine lists the cells to
 * write, keyed by cell reference and tagged by kind, and hands them to produce. produce opens the
 * template from the program folder, selects kSheet, writes each cell by its kind and passes the
 * workbook to save. save writes the workbook into the document's sub-folder under a name built
 * from the project number. Any failure stops at once with a text in DocumentResult::error and no
 * path.
 */
#include "SaleDocuments.h"

#include "ProgramFolder.h"
#include "XlsxWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

namespace SaleDocuments {

namespace {

// One cell of a document: a text exactly as given, a date value, an amount, or a whole number.
struct Cell {
    // The kind decides which of text, date or number produce reads; the other fields are left at
    // their defaults.
    enum Kind { Text, Date, Amount, Number };
    QString ref;
    Kind kind = Text;
    QString text;
    QDate date;
    qint64 number = 0;
};

Cell text(const char* ref, const QString& value) {
    return {QLatin1String(ref), Cell::Text, value, {}, 0};
}

Cell dated(const char* ref, const QDate& date) {
    return {QLatin1String(ref), Cell::Date, {}, date, 0};
}

// An amount goes in as the number it is; zero leaves the cell empty, as the plain format
// writes it.
Cell money(const char* ref, qint64 amount) {
    return {QLatin1String(ref), Cell::Amount, {}, {}, amount};
}

// A count (a project number, days) as a number; none leaves the cell empty.
Cell number(const char* ref, std::optional<qint64> value) {
    // A missing value becomes an empty Text cell, which produce writes as an empty cell; a present
    // 0 is written as the number 0, unlike an amount of 0.
    return value ? Cell{QLatin1String(ref), Cell::Number, {}, {}, *value}
                 : Cell{QLatin1String(ref), Cell::Text, {}, {}, 0};
}

DocumentResult produce(const QString& templateName, const QString& folderName,
                       const QString& fileName, const QVector<Cell>& cells) {
    XlsxWorkbook book;
    // Without the template or its sheet nothing is saved; the workbook's own error text is passed
    // on.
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
            // For example, money("N24", 0) for a client without IVA leaves N24 empty instead of
            // showing 0.
            if (cell.number == 0)
                book.setEmpty(cell.ref);
            else
                book.setInteger(cell.ref, cell.number);
            break;
        case Cell::Number:
            book.setInteger(cell.ref, cell.number);
            break;
        case Cell::Text:
            // An empty text is written as an empty cell rather than as an empty string.
            if (cell.text.isEmpty())
                book.setEmpty(cell.ref);
            else
                book.setText(cell.ref, cell.text);
            break;
        }
    }
    return save(book, folderName, fileName);
}

} // namespace

DocumentResult save(XlsxWorkbook& book, const QString& folderName, const QString& fileName) {
    DocumentResult result;
    // A name holding a path separator is refused before any folder is touched, so a file can only
    // land directly in its own sub-folder.
    if (fileName.contains('/') || fileName.contains('\\')) {
        result.error =
            QStringLiteral("No se puede guardar un documento con el nombre \"%1\".").arg(fileName);
        return result;
    }
    const QString folder = ProgramFolder::file(folderName);
    // The folder is created only when it is not already a directory; mkpath also creates any
    // missing parent folders.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        result.error =
            QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString path = QDir(folder).filePath(fileName);
    // On a failed save the path stays empty, so ok() is false and the workbook's error text is
    // what the user sees.
    if (!book.saveAs(path)) {
        result.error = book.errorString();
        return result;
    }
    result.path = path;
    return result;
}

DocumentResult export_factura(const DocumentValues& v) {
    // For project number 57 this writes FACTURA_57.XLSX in FACTURAS; the subtotal goes into L11,
    // N11 and N22, and M5, M6 and M8 always get the same fixed texts.
    return produce(kInvoiceTemplate, kInvoiceFolder,
                   QStringLiteral("FACTURA_%1.XLSX").arg(v.number),
                   {
                       dated("H4", v.date),
                       number("N3", v.number),
                       dated("H6", v.deliveryDate),
                       text("M5", QStringLiteral("N/A")),
                       text("M6", QStringLiteral("Efectivo")),
                       text("C7", v.clientName),
                       text("M7", v.clientDocument),
                       text("C8", v.clientAddress),
                       text("H8", v.clientPhone),
                       text("M8", QStringLiteral("Bogotá")),
                       text("B11", v.description),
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
    // For number 57 the file is C_Cobro_57_N1.XLSX and H7 shows the text "57_01"; only the total
    // is written as an amount.
    return produce(kCollectionTemplate, kCollectionFolder,
                   QStringLiteral("C_Cobro_%1_N1.XLSX").arg(v.number),
                   {
                       dated("B7", v.date),
                       text("H7", QStringLiteral("%1_01").arg(v.number)),
                       text("A10", v.clientName),
                       text("A11", v.clientDocument),
                       text("A12", v.clientPhone),
                       money("G18", v.total),
                       text("A21", v.description),
                   });
}

DocumentResult export_cotizacion(const DocumentValues& v) {
    // E30 is left empty when no days are given, A10 puts "Sr(es). " before the client's name, and
    // A26 takes one of the two IVA notes according to requiresIva.
    return produce(kQuotationTemplate, kQuotationFolder,
                   QStringLiteral("COTIZACION_%1.XLSX").arg(v.number),
                   {
                       dated("B7", v.date),
                       number("H7", v.number),
                       number("E30", v.days),
                       text("A10", QStringLiteral("Sr(es). ") + v.clientName),
                       text("A15", v.description),
                       money("G23", v.total),
                       text("A26", v.requiresIva ? kIvaIncluded : kIvaNotIncluded),
                   });
}

} // namespace SaleDocuments
