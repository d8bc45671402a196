/*
 * Writes cell values into one sheet of an .xlsx workbook held wholly in memory. The workbook is
 * either read from a template by open() or built fresh by create(). Both go through loadPackage(),
 * which finds the workbook, its styles and its shared-string table. Cell writes and reads act on
 * the sheet that selectSheet() loaded. Each setter decides how its value is stored: numbers as
 * plain values, dates as serial numbers under a date style, text as a shared or inline string.
 * saveAs() puts every edited XML document back into its part and writes the archive in one go.
 */
#include "XlsxWorkbook.h"

#include "XlsxPackage.h"
#include "XlsxSheetCells.h"
#include "XlsxStyles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

using namespace Xlsx;

// The workbook writer in three concerns: the package and its relationships, the cells of the
// chosen sheet, and the styles with the shared strings.
struct XlsxWorkbook::Impl {
    Package package;
    SheetCells cells;
    Styles styles;
};

// d exists from construction, so every method can reach Impl even before open() or create().
XlsxWorkbook::XlsxWorkbook()
    : d(std::make_unique<Impl>()) {
}

XlsxWorkbook::~XlsxWorkbook() = default;

namespace {

// The workbook, its relationships, styles and shared strings found among the parts read.
bool loadPackage(Package& package, Styles& styles) {
    if (!package.loadWorkbook())
        return false;
    for (pugi::xml_node rel : package.workbookRels.doc.document_element().children()) {
        if (!isNamed(rel, "Relationship"))
            continue;
        // Each target is resolved against the workbook part, not the package root.
        const QString target = resolveTarget(package.workbook.name, attr(rel, "Target"));
        if (typeEndsWith(rel, "/styles")) {
            if (!package.load(styles.styles, target))
                return false;
            styles.hasStyles = true;
        } else if (typeEndsWith(rel, "/sharedStrings")) {
            if (!package.load(styles.sharedStrings, target))
                return false;
            styles.hasSharedStrings = true;
            // Indexing right after loading lets sharedString() reuse the template's own entries
            // instead of adding duplicates.
            styles.indexSharedStrings();
        }
    }
    // A workbook without a styles or shared-strings part is still accepted: dates then keep the
    // cell's style and text is written inline.
    return true;
}

} // namespace

bool XlsxWorkbook::open(const QString& path) {
    // Each open or create starts from a new Impl, so no sheet, shared-string index or date-style
    // mapping from an earlier workbook survives.
    d = std::make_unique<Impl>();
    Package& package = d->package;
    package.path = path;
    if (!QFileInfo(path).isFile()) {
        package.error =
            QStringLiteral("No se encontró la plantilla %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return package.readArchive(path) && loadPackage(package, d->styles);
}

bool XlsxWorkbook::create(const QStringList& sheetNames) {
    d = std::make_unique<Impl>();
    QStringList seen;
    for (const QString& name : sheetNames) {
        static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
        // For example, "Ventas" after "ventas" is refused, and so is "Q1/Q2".
        if (name.isEmpty() || name.size() > 31 || name.contains(forbidden) ||
            seen.contains(name, Qt::CaseInsensitive)) {
            d->package.error =
                QStringLiteral("Un libro no puede tener una hoja llamada \"%1\".").arg(name);
            return false;
        }
        seen << name;
    }
    if (seen.isEmpty()) {
        d->package.error = QStringLiteral("Un libro necesita al menos una hoja.");
        return false;
    }
    d->package.parts = newWorkbookParts(seen);
    // A new workbook is loaded the same way as a template, so the writes that follow treat both
    // alike.
    return loadPackage(d->package, d->styles);
}

QString XlsxWorkbook::cellName(int column, int row) {
    return columnName(column) + QString::number(row);
}

bool XlsxWorkbook::selectSheet(const QString& name) {
    Package& package = d->package;
    const QString target = package.sheetPart(name);
    if (target.isEmpty()) {
        package.error = QStringLiteral("La plantilla %1 no tiene la hoja \"%2\".")
                            .arg(QDir::toNativeSeparators(package.path), name);
        return false;
    }
    SheetCells& cells = d->cells;
    // Loading overwrites cells.sheet, so a sheet edited earlier is first put back into its part,
    // or its changes would be lost.
    if (cells.sheet.changed)
        package.store(cells.sheet);
    if (!package.load(cells.sheet, target))
        return false;
    if (!cells.sheetData()) {
        package.error = QStringLiteral("La hoja \"%1\" de la plantilla %2 está dañada.")
                            .arg(name, QDir::toNativeSeparators(package.path));
        return false;
    }
    cells.makeReferencesExplicit();
    cells.dropCachedResults();
    return true;
}

QDate XlsxWorkbook::typedDate(const QString& text) {
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QString trimmed = text.trimmed();
    // A short format holding "yyyy" takes the year as typed; any other format is treated as a
    // two-digit-year format.
    const bool shortYear = !format.contains(QLatin1String("yyyy"));
    QDate date = QDate::fromString(trimmed, format);
    if (date.isValid() && shortYear) {
        // Two-digit years as the spreadsheet applications read them: 00-29 are 2000-2029.
        const int yy = date.year() % 100;
        date = QDate(yy < 30 ? 2000 + yy : 1900 + yy, date.month(), date.day());
    }
    // A four-digit year does not fit a two-digit format, so the format is tried again with "yyyy":
    // "d/M/yy" becomes "d/M/yyyy" and "5/3/2024" reads.
    if (!date.isValid() && shortYear) {
        QString longFormat = format;
        longFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        date = QDate::fromString(trimmed, longFormat);
    }
    return date;
}

double XlsxWorkbook::dateSerial(const QDate& date) {
    // For example, 1900-03-01 gives 61 and 2024-01-01 gives 45292.
    return double(QDate(1899, 12, 30).daysTo(date));
}

void XlsxWorkbook::setTyped(const QString& cell, const QString& text) {
    // Only a truly empty text empties the cell. Spaces alone read as neither number nor date, so
    // they are stored as text.
    if (text.isEmpty()) {
        setEmpty(cell);
        return;
    }
    bool isNumber = false;
    // The text is parsed with the current locale's separators, and isfinite keeps "inf" or "nan"
    // from being stored as numbers.
    const double number = QLocale().toDouble(text.trimmed(), &isNumber);
    if (isNumber && std::isfinite(number)) {
        setNumber(cell, number);
        return;
    }
    const QDate date = typedDate(text);
    // Spreadsheet applications count a 29 February 1900 that never existed, so serials below 61
    // would show the wrong day; earlier dates are kept as text.
    if (date.isValid() && date >= QDate(1900, 3, 1)) {
        setDate(cell, date);
        return;
    }
    setText(cell, text);
}

void XlsxWorkbook::setNumber(const QString& cell, double value) {
    pugi::xml_node c = d->cells.emptiedCell(cell);
    if (c)
        d->cells.setValue(c, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void XlsxWorkbook::setInteger(const QString& cell, qint64 value) {
    pugi::xml_node c = d->cells.emptiedCell(cell);
    if (c)
        d->cells.setValue(c, QString::number(value));
}

void XlsxWorkbook::setDecimal(const QString& cell, qint64 scaled, int decimals) {
    pugi::xml_node c = d->cells.emptiedCell(cell);
    if (!c)
        return;
    // The magnitude is padded to at least decimals + 1 digits so a leading zero stays: (5, 2)
    // gives "005", then "0.05", and (-95, 1) gives "95", then "9.5", then "-9.5".
    QString digits = QString::number(scaled < 0 ? -scaled : scaled)
                         .rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals > 0)
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    d->cells.setValue(c, (scaled < 0 ? QStringLiteral("-") : QString()) + digits);
}

void XlsxWorkbook::setDate(const QString& cell, const QDate& date) {
    pugi::xml_node c = d->cells.emptiedCell(cell);
    if (!c || !date.isValid())
        return;
    // The cell keeps its look through its current style or a date-showing copy of it. Style 0 is
    // the default and is not written.
    const int style = d->styles.dateStyle(c.attribute("s").as_int());
    if (style != 0)
        setAttr(c, "s", QString::number(style));
    // Whole days only: 'f' with no decimals.
    d->cells.setValue(c, QString::number(dateSerial(date), 'f', 0));
}

void XlsxWorkbook::setText(const QString& cell, const QString& text) {
    pugi::xml_node c = d->cells.emptiedCell(cell);
    if (!c)
        return;
    // Without a shared-string table, the text is written inline in the cell.
    if (d->styles.hasSharedStrings) {
        setAttr(c, "t", QStringLiteral("s"));
        d->cells.setValue(c, QString::number(d->styles.sharedString(text)));
    } else {
        setAttr(c, "t", QStringLiteral("inlineStr"));
        setTextNode(appendNamed(appendNamed(c, "is"), "t"), text);
    }
}

void XlsxWorkbook::setEmpty(const QString& cell) {
    pugi::xml_node c = d->cells.emptiedCell(cell);
    // A styled cell stays as an empty formatted cell so its look remains; only an unstyled cell is
    // removed.
    if (c && !c.attribute("s"))
        c.parent().remove_child(c);
}

QString XlsxWorkbook::text(const QString& cell) const {
    const pugi::xml_node c = d->cells.existingCell(cell);
    if (!c)
        return {};
    const QString type = attr(c, "t");
    if (type == QLatin1String("s"))
        return d->styles.sharedText(childNamed(c, "v").text().as_int(-1));
    if (type == QLatin1String("inlineStr")) {
        QString text;
        for (pugi::xml_node part : childNamed(c, "is").children()) {
            if (isNamed(part, "t"))
                text += QString::fromUtf8(part.text().get());
            else if (isNamed(part, "r"))
                text += QString::fromUtf8(childNamed(part, "t").text().get());
        }
        return text;
    }
    // "str" is a formula's text result. Number, boolean and other cells give an empty text.
    if (type == QLatin1String("str"))
        return QString::fromUtf8(childNamed(c, "v").text().get());
    return {};
}

bool XlsxWorkbook::saveAs(const QString& path) {
    Package& package = d->package;
    package.recalculateOnLoad();
    for (Xml* xml : {&d->cells.sheet, &package.workbook, &package.workbookRels,
                     &package.contentTypes, &d->styles.styles, &d->styles.sharedStrings})
        package.store(*xml);
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray bytes = package.buildArchive();
    if (bytes.isEmpty()) {
        package.error =
            QStringLiteral("No se pudo guardar el documento %1: %2").arg(shown, package.error);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        package.error =
            QStringLiteral("No se pudo guardar el documento %1: %2").arg(shown, file.errorString());
        // cancelWriting drops the temporary file, so the file at path stays as it was.
        file.cancelWriting();
        return false;
    }
    return true;
}

QString XlsxWorkbook::errorString() const {
    return d->package.error;
}
