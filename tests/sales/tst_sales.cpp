/*
 * Fills copies of the sale templates from a DocumentValues record and checks the resulting xlsx
 * files for invoices, collection accounts and quotations. Each test creates a TestProgram whose
 * folder receives the templates through installTemplates, then calls an export function or drives
 * XlsxWorkbook directly. It reads the output back with XlsxCells and compares cell kinds, values,
 * styles and package parts against the untouched template. Data-driven slots take their rows from
 * the matching _data slot, whose Produce column names the export to run. The failure cases break
 * one thing before exporting and check the error text and what is left on disk; a last test has
 * headless LibreOffice recompute the formulas into CSV.
 */
#include "DocumentSample.h"
#include "SaleDocuments.h"
#include "TestProgram.h"
#include "XlsxCells.h"
#include "XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace SaleDocuments;
using Kind = XlsxCells::Kind;

namespace {

// A cell as the test expects to read it back.
struct Expected {
    // Cell reference as column letters followed by the row number, e.g. "H4"; XlsxCells::cell
    // looks cells up by this text.
    QString ref;
    // compareCell always checks this kind, but checks the value only for Number, Date and Text;
    // other kinds are matched on kind alone.
    Kind kind;
    QVariant value; // double, QDate or QString; nothing for an empty cell
};

using Produce = std::function<DocumentResult(const DocumentValues&)>;

// Returns an empty array when the file cannot be opened, so two missing files compare equal and a
// missing CSV reads as no rows.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; the tests use it to plant a broken
// template, an earlier invoice, or a plain file where a folder should be.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Copies the generated templates into the test's program folder.
void installTemplates(const QString& folder) {
    // An empty string means every template was copied; otherwise the returned text becomes the
    // failure message.
    const QString missing = DocumentSample::copyTemplates(folder);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

DocumentValues sample() {
    return DocumentSample::record();
}

// Prints every field whatever the kind, so a mismatch shows what was actually stored; the number
// uses fixed notation so large amounts are not shown in exponent form.
QString describe(const XlsxCells::Cell& c) {
    return QStringLiteral("kind %1 number %2 date %3 text '%4'")
        .arg(int(c.kind))
        .arg(c.number, 0, 'f')
        .arg(c.date.toString(Qt::ISODate), c.text);
}

// Numbers are compared with exact equality, so expected amounts must be exactly representable
// doubles such as 1234567.0. QVERIFY2 only returns from this helper, which is why callers check
// QTest::currentTestFailed afterwards.
void compareCell(const XlsxCells& book, const Expected& e) {
    const XlsxCells::Cell c = book.cell(e.ref);
    const QString where = e.ref + QStringLiteral(": ") + describe(c);
    QVERIFY2(c.kind == e.kind, qPrintable(where));
    switch (e.kind) {
    case Kind::Number:
        QVERIFY2(c.number == e.value.toDouble(), qPrintable(where));
        break;
    case Kind::Date:
        QVERIFY2(c.date == e.value.toDate(), qPrintable(where));
        break;
    case Kind::Text:
        QVERIFY2(c.text == e.value.toString(), qPrintable(where));
        break;
    default:
        break;
    }
}

// Fills one cell of a copy of the invoice template and reads it back.
XlsxCells::Cell typedInto(const QString& folder, const QString& ref, const QString& text) {
    // Each call opens a fresh template copy and overwrites typed.xlsx, so earlier calls never
    // affect later ones; any open, sheet or save failure returns a default Cell, which the
    // caller's kind check then reports.
    XlsxWorkbook book;
    const QString out = QDir(folder).filePath(QStringLiteral("typed.xlsx"));
    if (!book.open(QDir(folder).filePath(kInvoiceTemplate)) || !book.selectSheet(kSheet))
        return {};
    book.setTyped(ref, text);
    if (!book.saveAs(out))
        return {};
    return XlsxCells(out, kSheet).cell(ref);
}

// A CSV export as rows of fields.
QVector<QStringList> readCsv(const QString& path) {
    // Splits on commas and newlines outside quotes; inside quotes, commas and newlines are kept
    // and a doubled quote is one literal quote. Carriage returns are dropped only outside quotes.
    // Example: a,"b ""c"",d" followed by CRLF gives the row {a, b "c",d}.
    QVector<QStringList> rows;
    const QString text = QString::fromUtf8(fileBytes(path));
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // The bounds check keeps a quote that ends the text from being read past the end.
            if (ch == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row << field;
            field.clear();
        } else if (ch == '\n') {
            // The last field is appended before the row is stored, so a line with n commas yields
            // n + 1 fields.
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    // A last line without a trailing newline still becomes a row; a file that ends with a newline
    // adds no empty row, and an empty file yields no rows at all.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// One headless LibreOffice run on its own profile: whether it ended, its exit code and all it
// printed.
struct OfficeRun {
    // Stays false when the three-minute wait ran out or the process could not be waited on.
    bool finished = false;
    // Overwritten with QProcess::exitCode even when the run did not finish, so it is only
    // meaningful together with finished.
    int exitCode = -1;
    // Standard output and error together, because the channels are merged.
    QByteArray output;
};

// The -env:UserInstallation argument points LibreOffice at the given profile folder as a file URL,
// so the run neither uses nor changes the user's own profile. Merging the channels lets callers
// search one buffer for error texts, whichever stream they are printed on.
OfficeRun runOffice(const QString& office, const QString& profile, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(office, QStringList{QStringLiteral("-env:UserInstallation=") +
                                          QUrl::fromLocalFile(profile).toString(),
                                      QStringLiteral("--headless")} +
                              arguments);
    OfficeRun run;
    // Waits at most 180000 ms, which is three minutes.
    run.finished = process.waitForFinished(180000);
    run.exitCode = process.exitCode();
    run.output = process.readAll();
    return run;
}

// Handles references with exactly one column letter. For "N25": row 25 - 1 = 24, column 'N' - 'A'
// = 13. Rows or columns outside the data come back as an empty string through QVector::value and
// QList::value.
QString csvCell(const QVector<QStringList>& rows, const QString& ref) {
    const int row = ref.mid(1).toInt() - 1;
    const int col = ref.at(0).unicode() - 'A';
    return rows.value(row).value(col);
}

// Keeps only digits, so a recomputed amount compares as "1469135" whatever grouping separators or
// currency signs LibreOffice displays.
QString digits(const QString& text) {
    QString out;
    for (QChar ch : text)
        if (ch.isDigit())
            out += ch;
    return out;
}

} // namespace

// Registering these types lets them be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Produce)
Q_DECLARE_METATYPE(DocumentValues)
Q_DECLARE_METATYPE(QVector<Expected>)

class TestSales : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot supplies the rows for the slot of the same name that follows it.
    void documents_data();
    void documents();
    void sameCellsInEveryLocale_data();
    void sameCellsInEveryLocale();
    void typedValues_data();
    void typedValues();
    void dateStyles();
    void newCellsKeepOrder();
    void sheetFoundThroughRelations();
    void replacesExistingFile();
    void failures_data();
    void failures();
    void openInLibreOffice();
};

void TestSales::documents_data() {
    QTest::addColumn<Produce>("produce");
    QTest::addColumn<DocumentValues>("values");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVector<Expected>>("expected");

    // The expected amounts all come from the sample: subtotal 1234567 plus IVA 234568 gives the
    // total 1469135, and the total minus the 700000 deposit gives the balance 769135.
    const DocumentValues full = sample();
    const QString name = full.clientName;
    const QString description = full.description;
    const QVector<Expected> invoice = {
        {"H4", Kind::Date, QDate(2024, 3, 15)},
        {"N3", Kind::Number, 7.0},
        {"H6", Kind::Date, QDate(2024, 3, 25)},
        {"M5", Kind::Text, QStringLiteral("N/A")},
        {"M6", Kind::Text, QStringLiteral("Efectivo")},
        {"C7", Kind::Text, name},
        {"M7", Kind::Text, full.clientDocument},
        {"C8", Kind::Text, full.clientAddress},
        {"H8", Kind::Text, full.clientPhone},
        {"M8", Kind::Text, QStringLiteral("Bogotá")},
        {"B11", Kind::Text, description},
        {"L11", Kind::Number, 1234567.0},
        {"N11", Kind::Number, 1234567.0},
        {"N22", Kind::Number, 1234567.0},
        {"N24", Kind::Number, 234568.0},
        {"N25", Kind::Number, 1469135.0},
        {"N27", Kind::Number, 700000.0},
        {"N28", Kind::Number, 769135.0},
    };
    // Wrapping the export in Produce lets one column hold any of the three export functions. The
    // file name carries the document number, 7 here.
    QTest::newRow("invoice") << Produce(export_factura) << full << kInvoiceTemplate
                             << QStringLiteral("FACTURAS/FACTURA_7.XLSX") << invoice;

    // Without IVA and paid in full: the zero amounts are empty texts, so empty cells.
    DocumentValues paid = full;
    // The new number changes both the output file name and the value expected in N3.
    paid.number = 12;
    paid.iva = 0;
    paid.total = paid.subtotal;
    paid.deposit = paid.total;
    paid.balance = 0;
    paid.requiresIva = false;
    QVector<Expected> paidCells = invoice;
    // In the copied expectations, N24 (IVA) and N28 (balance) become empty, while N25 (total) and
    // N27 (deposit) both equal the subtotal 1234567.
    for (Expected& e : paidCells) {
        if (e.ref == QLatin1String("N3"))
            e.value = 12.0;
        if (e.ref == QLatin1String("N24") || e.ref == QLatin1String("N28"))
            e = {e.ref, Kind::Empty, {}};
        if (e.ref == QLatin1String("N25") || e.ref == QLatin1String("N27"))
            e.value = 1234567.0;
    }
    QTest::newRow("invoice without IVA, paid in full")
        << Produce(export_factura) << paid << kInvoiceTemplate
        << QStringLiteral("FACTURAS/FACTURA_12.XLSX") << paidCells;

    // H7 holds "7_01", a number with a suffix, which must stay text; G18 holds the total.
    QTest::newRow("collection account") << Produce(export_CCobro) << full << kCollectionTemplate
                                        << QStringLiteral("C_COBROS/C_Cobro_7_N1.XLSX")
                                        << QVector<Expected>{
                                               {"B7", Kind::Date, QDate(2024, 3, 15)},
                                               {"H7", Kind::Text, QStringLiteral("7_01")},
                                               {"A10", Kind::Text, name},
                                               {"A11", Kind::Text, full.clientDocument},
                                               {"A12", Kind::Text, full.clientPhone},
                                               {"G18", Kind::Number, 1469135.0},
                                               {"A21", Kind::Text, description},
                                           };

    // E30 holds the days, 10 in the sample, and A26 holds the IVA note chosen from requiresIva.
    const QVector<Expected> quotation = {
        {"B7", Kind::Date, QDate(2024, 3, 15)},
        {"H7", Kind::Number, 7.0},
        {"E30", Kind::Number, 10.0},
        {"A10", Kind::Text, QStringLiteral("Sr(es). ") + name},
        {"A15", Kind::Text, description},
        {"G23", Kind::Number, 1469135.0},
        {"A26", Kind::Text, kIvaIncluded},
    };
    QTest::newRow("quotation with IVA")
        << Produce(export_cotizacion) << full << kQuotationTemplate
        << QStringLiteral("COTIZACIONES/COTIZACION_7.XLSX") << quotation;

    DocumentValues noIva = full;
    noIva.requiresIva = false;
    noIva.days = std::nullopt;
    QVector<Expected> noIvaCells = quotation;
    // These replace the entries by index, 2 for E30 and 6 for A26, so reordering the quotation
    // list above would make them overwrite the wrong cells.
    noIvaCells[2] = {"E30", Kind::Empty, {}};
    noIvaCells[6] = {"A26", Kind::Text, kIvaNotIncluded};
    QTest::newRow("quotation without IVA nor days")
        << Produce(export_cotizacion) << noIva << kQuotationTemplate
        << QStringLiteral("COTIZACIONES/COTIZACION_7.XLSX") << noIvaCells;
}

void TestSales::documents() {
    QFETCH(Produce, produce);
    QFETCH(DocumentValues, values);
    QFETCH(QString, templateName);
    QFETCH(QString, file);
    QFETCH(QVector<Expected>, expected);

    TestProgram program;
    installTemplates(program.folder());
    const QString templatePath = QDir(program.folder()).filePath(templateName);
    const QByteArray templateBefore = fileBytes(templatePath);
    // The first path segment, e.g. "FACTURAS"; it must not exist yet, so the export itself has to
    // create it.
    const QString folder = QDir(program.folder()).filePath(file.section('/', 0, 0));
    QVERIFY(!QFileInfo::exists(folder));

    const DocumentResult result = produce(values);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.path, QDir(program.folder()).filePath(file));
    QVERIFY(QFileInfo(folder).isDir());
    // The new folder holds only the document, so no temporary or backup file is left next to it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{file.section('/', 1)});
    // The export must read the template without changing a single byte.
    QCOMPARE(fileBytes(templatePath), templateBefore);

    const XlsxCells out(result.path, kSheet);
    const XlsxCells original(templatePath, kSheet);
    QVERIFY2(out.isValid(), qPrintable(out.error()));
    // Cells must stay in row and column order for the file to be well formed.
    QVERIFY(out.inOrder());
    for (const Expected& e : expected) {
        compareCell(out, e);
        // Stops at the first wrong cell, because failures inside compareCell only return from that
        // helper and the style checks below would otherwise pile on.
        if (QTest::currentTestFailed())
            return;
        // A written cell keeps its template look; a date cell may only change its number format.
        const int before = original.cell(e.ref).style;
        const int after = out.cell(e.ref).style;
        // Writing a date may swap in a date number format, so only the rest of the format is
        // compared; every other written cell keeps the exact style index.
        if (e.kind == Kind::Date)
            QCOMPARE(out.formatWithoutNumber(after), original.formatWithoutNumber(before));
        else
            QCOMPARE(after, before);
    }

    // Every other cell is the template's, formulas included, but without a stored result.
    QStringList written;
    for (const Expected& e : expected)
        written << e.ref;
    bool sawFormula = false;
    // Every template cell not in the expected list must come through with the same kind, text,
    // number and style.
    for (const QString& ref : original.references()) {
        if (written.contains(ref))
            continue;
        const XlsxCells::Cell a = original.cell(ref);
        const XlsxCells::Cell b = out.cell(ref);
        QVERIFY2(a.kind == b.kind && a.text == b.text && a.number == b.number && a.style == b.style,
                 qPrintable(ref + QStringLiteral(": ") + describe(b)));
        if (b.kind == Kind::Formula) {
            sawFormula = true;
            // A formula must not keep a stored result, or a spreadsheet could show the template's
            // stale value instead of one computed from the new cells.
            QVERIFY2(!b.cached, qPrintable(ref));
        }
    }
    // The collection template has no formulas, while the other two must have at least one, so the
    // cached-result check above is known to have run for them.
    QCOMPARE(sawFormula, templateName != kCollectionTemplate);
    // Forces a spreadsheet to recompute every formula when it opens the file, which stands in for
    // the dropped stored results.
    QVERIFY(out.fullCalcOnLoad());
    QCOMPARE(out.mergedRanges(), original.mergedRanges());
    // Without this, two empty lists would also pass the comparison above.
    QVERIFY(!out.mergedRanges().isEmpty());
    QCOMPARE(out.columns(), original.columns());
    QCOMPARE(out.partNames(), original.partNames());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSales::sameCellsInEveryLocale_data() {
    QTest::addColumn<Produce>("produce");
    QTest::addColumn<QVector<Expected>>("expected");
    // "1.020.304" and "1.500" read as numbers in es_CO and as texts in en_US, "0312345678"
    // would lose its zero as a number: each stays the text it is.
    const DocumentValues v = sample();
    // The amounts and date are taken from the sample rather than written as literals, so only the
    // text-versus-number decision is under test here.
    QTest::newRow("invoice") << Produce(export_factura)
                             << QVector<Expected>{
                                    {"N3", Kind::Number, 7.0},
                                    {"M7", Kind::Text, QStringLiteral("1.020.304")},
                                    {"H8", Kind::Text, QStringLiteral("0312345678")},
                                    {"B11", Kind::Text, QStringLiteral("1.500")},
                                    {"L11", Kind::Number, double(v.subtotal)},
                                    {"N25", Kind::Number, double(v.total)},
                                    {"N28", Kind::Number, double(v.balance)},
                                    {"H4", Kind::Date, v.date},
                                };
    QTest::newRow("collection account") << Produce(export_CCobro)
                                        << QVector<Expected>{
                                               {"A11", Kind::Text, QStringLiteral("1.020.304")},
                                               {"A12", Kind::Text, QStringLiteral("0312345678")},
                                               {"A21", Kind::Text, QStringLiteral("1.500")},
                                               {"G18", Kind::Number, double(v.total)},
                                           };
    QTest::newRow("quotation") << Produce(export_cotizacion)
                               << QVector<Expected>{
                                      {"A15", Kind::Text, QStringLiteral("1.500")},
                                      {"E30", Kind::Number, 10.0},
                                      {"G23", Kind::Number, double(v.total)},
                                  };
}

// The same document written on a machine in en_US and on one in es_CO: every cell the same.
void TestSales::sameCellsInEveryLocale() {
    QFETCH(Produce, produce);
    QFETCH(QVector<Expected>, expected);
    TestProgram program;
    installTemplates(program.folder());
    DocumentValues values = sample();
    // A description that one locale would read as a number, to show it still stays text.
    values.description = QStringLiteral("1.500");

    QVector<QStringList> cellsByLocale;
    for (const char* locale : {"en_US", "es_CO"}) {
        // The default locale is process-wide, so each export runs as if on a machine set to that
        // locale; both runs write and then read the same output path.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const DocumentResult result = produce(values);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const XlsxCells book(result.path, kSheet);
        QVERIFY2(book.isValid(), qPrintable(book.error()));
        for (const Expected& e : expected) {
            compareCell(book, e);
            if (QTest::currentTestFailed())
                return;
        }
        QStringList cells;
        // Every cell, not just the expected ones, is flattened to a line with its kind, values and
        // style, and the lines are sorted so the two runs compare as whole lists.
        for (const QString& ref : book.references())
            cells << ref + QStringLiteral(" ") + describe(book.cell(ref)) +
                         QStringLiteral(" style %1").arg(book.cell(ref).style);
        cells.sort();
        cellsByLocale << cells;
    }
    // Puts the default locale back to Spanish (Colombia) so the slots that follow do not run under
    // en_US.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    QCOMPARE(cellsByLocale.at(0), cellsByLocale.at(1));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSales::typedValues_data() {
    QTest::addColumn<QString>("text");
    // The kind travels as an int, so the Kind enum needs no metatype declaration of its own.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("whole number") << "1500" << int(Kind::Number) << QVariant(1500.0);
    // Numbers group with dots and use a comma for decimals, so "1.234.567" is 1234567 and "12,5"
    // is 12.5.
    QTest::newRow("grouped number") << "1.234.567" << int(Kind::Number) << QVariant(1234567.0);
    QTest::newRow("decimal comma") << "12,5" << int(Kind::Number) << QVariant(12.5);
    QTest::newRow("negative") << "-42" << int(Kind::Number) << QVariant(-42.0);
    QTest::newRow("leading zeros and blanks") << " 007 " << int(Kind::Number) << QVariant(7.0);
    QTest::newRow("short date") << "15/03/24" << int(Kind::Date) << QVariant(QDate(2024, 3, 15));
    QTest::newRow("short date, four-digit year")
        << "5/01/2025" << int(Kind::Date) << QVariant(QDate(2025, 1, 5));
    // These two rows fix the two-digit-year split: 29 reads as 2029 and 30 as 1930.
    QTest::newRow("year 29 is 2029") << "1/02/29" << int(Kind::Date) << QVariant(QDate(2029, 2, 1));
    QTest::newRow("year 30 is 1930") << "1/02/30" << int(Kind::Date) << QVariant(QDate(1930, 2, 1));
    // An impossible day or a date in another layout stays the text that was typed.
    QTest::newRow("impossible date") << "31/02/24" << int(Kind::Text) << QVariant("31/02/24");
    QTest::newRow("ISO date is text") << "2024-03-15" << int(Kind::Text) << QVariant("2024-03-15");
    QTest::newRow("number with suffix") << "7_01" << int(Kind::Text) << QVariant("7_01");
    QTest::newRow("infinity") << "inf" << int(Kind::Text) << QVariant("inf");
    QTest::newRow("blanks kept") << "  borde  " << int(Kind::Text) << QVariant("  borde  ");
    // Must come back as the literal characters, not as the character that the _xHHHH_ escape form
    // of the file format would encode.
    QTest::newRow("escape look-alike") << "_x0041_" << int(Kind::Text) << QVariant("_x0041_");
    QTest::newRow("control character")
        << QStringLiteral("a\x01z") << int(Kind::Text) << QVariant(QStringLiteral("a\x01z"));
    QTest::newRow("markup characters")
        << "<a & \"b\">" << int(Kind::Text) << QVariant("<a & \"b\">");
    // Typed into a spreadsheet this would become a formula; a client's text never does.
    QTest::newRow("formula-like text") << "=1+1" << int(Kind::Text) << QVariant("=1+1");
    QTest::newRow("empty") << "" << int(Kind::Empty) << QVariant();
}

void TestSales::typedValues() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QVariant, value);

    TestProgram program;
    installTemplates(program.folder());
    // B11 must start empty in the template, so whatever is read back there afterwards came from
    // setTyped.
    compareCell(XlsxCells(QDir(program.folder()).filePath(kInvoiceTemplate), kSheet),
                {QStringLiteral("B11"), Kind::Empty, {}});
    // B11 is a framed text block, C40 a cell the template does not have.
    for (const char* ref : {"B11", "C40"}) {
        // typedInto starts again from the template for each reference, so B11 and C40 are tested
        // independently: one is styled in the template, the other is created new.
        const XlsxCells::Cell c = typedInto(program.folder(), QLatin1String(ref), text);
        QVERIFY2(c.kind == Kind(kind), qPrintable(QLatin1String(ref) + ' ' + describe(c)));
        if (Kind(kind) == Kind::Number)
            QCOMPARE(c.number, value.toDouble());
        if (Kind(kind) == Kind::Date)
            QCOMPARE(c.date, value.toDate());
        if (Kind(kind) == Kind::Text)
            QCOMPARE(c.text, value.toString());
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSales::dateStyles() {
    TestProgram program;
    installTemplates(program.folder());
    const QString templatePath = QDir(program.folder()).filePath(kInvoiceTemplate);
    const QString out = QDir(program.folder()).filePath(QStringLiteral("dates.xlsx"));
    const XlsxCells original(templatePath, kSheet);

    XlsxWorkbook book;
    QVERIFY(book.open(templatePath));
    QVERIFY(book.selectSheet(kSheet));
    // An invalid date is given to C7 below; the empty C7 checked at the end shows it wrote nothing
    // there.
    book.setDate(QStringLiteral("H4"), QDate(2024, 1, 31));  // already a date cell
    book.setDate(QStringLiteral("N3"), QDate(2024, 1, 31));  // a framed number cell
    book.setDate(QStringLiteral("N27"), QDate(2024, 1, 31)); // a framed amount cell
    book.setTyped(QStringLiteral("N22"), QStringLiteral("31/01/24"));
    book.setDate(QStringLiteral("C7"), QDate());
    QVERIFY(book.saveAs(out));

    const XlsxCells filled(out, kSheet);
    QCOMPARE(filled.cell("H4").style, original.cell("H4").style);
    // 45322 is the day number that 31 January 2024 is stored as in the sheet; H4 already had a
    // date format, so its style index stays the same.
    QCOMPARE(filled.cell("H4").number, 45322.0);
    // Each of these cells gets a new date style that keeps the template's font, border and fill,
    // which is why the style index changes while formatWithoutNumber matches.
    for (const char* ref : {"N3", "N27", "N22"}) {
        const XlsxCells::Cell c = filled.cell(QLatin1String(ref));
        QVERIFY2(c.kind == Kind::Date && c.date == QDate(2024, 1, 31), ref);
        QVERIFY(c.style != original.cell(QLatin1String(ref)).style);
        QCOMPARE(filled.formatWithoutNumber(c.style),
                 original.formatWithoutNumber(original.cell(QLatin1String(ref)).style));
    }
    // The same look gets the same date style once.
    QCOMPARE(filled.cell("N22").style, filled.cell("N27").style);
    QCOMPARE(filled.cell("C7").kind, Kind::Empty);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSales::newCellsKeepOrder() {
    TestProgram program;
    installTemplates(program.folder());
    const QString out = QDir(program.folder()).filePath(QStringLiteral("order.xlsx"));
    XlsxWorkbook book;
    QVERIFY(book.open(QDir(program.folder()).filePath(kInvoiceTemplate)));
    QVERIFY(book.selectSheet(kSheet));
    // Written out of order and including a two-letter column and a new last row, so the writer
    // must insert each cell at its sorted place.
    const QStringList refs = {"P2", "A2", "K7", "A9", "C50", "AB1"};
    for (const QString& ref : refs)
        book.setTyped(ref, ref);
    // A reference that does not parse must be ignored without stopping the save.
    book.setTyped(QStringLiteral("not a cell"), QStringLiteral("x"));
    QVERIFY(book.saveAs(out));

    const XlsxCells filled(out, kSheet);
    QVERIFY(filled.inOrder());
    for (const QString& ref : refs)
        QCOMPARE(filled.cell(ref).text, ref);
    // B2 lies between the new A2 and P2, so this shows the insertions did not disturb existing
    // cells.
    QCOMPARE(filled.cell("B2").text,
             XlsxCells(QDir(program.folder()).filePath(kInvoiceTemplate), kSheet).cell("B2").text);
    // The sheet's dimension grows to cover the new extremes: AB is the widest column and 50 the
    // last row.
    QCOMPARE(filled.dimension(), QStringLiteral("A1:AB50"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A hand-made workbook as other producers write them: prefixed element names, the sheet "Hoja1"
// stored second under an unrelated file name and reached by an absolute target, no shared
// strings, a calculation chain and a formula with a stored result.
void TestSales::sheetFoundThroughRelations() {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.xlsx"));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    // Maps each part name to its bytes; writeZip packs them into the input workbook.
    QMap<QString, QByteArray> parts;
    parts["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/book/wb.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/book/a.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
        ">"
        "<Override PartName=\"/book/b.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
        ">"
        "<Override PartName=\"/book/calcChain.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/"
        ">"
        "</Types>";
    parts["_rels/.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" +
                           pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                           "/officeDocument\" Target=\"book/wb.xml\"/></Relationships>";
    // "Otra" is listed first and "Hoja1" second, linked through the relationship id r2.
    parts["book/wb.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x:workbook xmlns:x=\"" +
                           main + "\" xmlns:rr=\"" + rel +
                           "\"><x:sheets><x:sheet name=\"Otra\" sheetId=\"1\" rr:id=\"r1\"/>"
                           "<x:sheet name=\"Hoja1\" sheetId=\"2\" rr:id=\"r2\"/></x:sheets>"
                           "</x:workbook>";
    // r1 has a target relative to the workbook part, r2 an absolute target starting with a slash,
    // and r3 is the calculation chain.
    parts["book/_rels/wb.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + pkg +
        "\"><Relationship Id=\"r1\" Type=\"" + rel +
        "/worksheet\" Target=\"a.xml\"/><Relationship Id=\"r2\" Type=\"" + rel +
        "/worksheet\" Target=\"/book/b.xml\"/><Relationship Id=\"r3\" Type=\"" + rel +
        "/calcChain\" Target=\"calcChain.xml\"/></Relationships>";
    // Both sheets get identical bytes, so only the relationship can tell which one was written,
    // and the untouched one is checked byte for byte below.
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x:worksheet xmlns:x=\"" +
                             main +
                             "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>2</x:v></x:c>"
                             "<x:c r=\"B1\"><x:f>A1*2</x:f><x:v>4</x:v></x:c></x:row>"
                             "</x:sheetData></x:worksheet>";
    parts["book/a.xml"] = sheet;
    parts["book/b.xml"] = sheet;
    parts["book/calcChain.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><calcChain xmlns=\"" +
                                  main + "\"><c r=\"B1\" i=\"2\"/></calcChain>";
    QVERIFY(writeZip(in, parts));

    XlsxWorkbook book;
    QVERIFY2(book.open(in), qPrintable(book.errorString()));
    // An unknown sheet name fails, and the error text quotes that name.
    QVERIFY(!book.selectSheet(QStringLiteral("Hoja2")));
    QVERIFY(book.errorString().contains(QLatin1String("\"Hoja2\"")));
    QVERIFY(book.selectSheet(QStringLiteral("Hoja1")));
    // Replaces A1 = 2 with 21, so B1's stored 4 no longer matches A1*2 = 42; this is why the
    // stored result must be dropped.
    book.setTyped(QStringLiteral("A1"), QStringLiteral("21"));
    book.setTyped(QStringLiteral("C1"), QStringLiteral("texto"));
    QVERIFY(book.saveAs(out));

    const XlsxCells filled(out, QStringLiteral("Hoja1"));
    QVERIFY2(filled.isValid(), qPrintable(filled.error()));
    // "Hoja1" must resolve through r2 to book/b.xml, not to the first sheet part.
    QCOMPARE(filled.sheetPart(), QStringLiteral("book/b.xml"));
    QCOMPARE(filled.cell("A1").number, 21.0);
    QCOMPARE(filled.cell("C1").text, QStringLiteral("texto"));
    QCOMPARE(filled.cell("B1").kind, Kind::Formula);
    QVERIFY(!filled.cell("B1").cached);
    QVERIFY(filled.fullCalcOnLoad());
    // The calculation chain is removed from the package, the content types and the workbook
    // relationships, so no reference to the removed part remains.
    QVERIFY(!filled.partNames().contains(QStringLiteral("book/calcChain.xml")));
    QVERIFY(!filled.part("[Content_Types].xml").contains("calcChain"));
    QVERIFY(!filled.part("book/_rels/wb.xml.rels").contains("calcChain"));
    QCOMPARE(filled.part("book/a.xml"), sheet);
    // The calculation settings sit where the format expects them, right after the sheets.
    QVERIFY(filled.part("book/wb.xml").contains("</x:sheets><x:calcPr fullCalcOnLoad=\"1\"/>"));
}

void TestSales::replacesExistingFile() {
    TestProgram program;
    installTemplates(program.folder());
    DocumentValues values = sample();
    // The first export creates FACTURA_7.XLSX; the second, with the same number, must replace it.
    QVERIFY(export_factura(values).ok());
    values.clientName = QStringLiteral("SEGUNDA VERSIÓN");
    const DocumentResult again = export_factura(values);
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(XlsxCells(again.path, kSheet).cell("C7").text, values.clientName);
    // Only the one document remains, with no backup or temporary file beside it.
    QCOMPARE(QDir(QFileInfo(again.path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("FACTURA_7.XLSX")});
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestSales::failures_data() {
    // A keyword that failures() turns into one broken condition before exporting.
    QTest::addColumn<QString>("setup");
    // A piece of the Spanish error message that the failed export must contain.
    QTest::addColumn<QString>("errorPart");

    QTest::newRow("missing template") << "missing"
                                      << "No se encontró la plantilla";
    QTest::newRow("template is not a workbook") << "garbage"
                                                << "No se pudo abrir la plantilla";
    QTest::newRow("template without the sheet") << "nosheet"
                                                << "no tiene la hoja \"Hoja1\"";
    QTest::newRow("folder blocked by a file") << "blocked"
                                              << "No se pudo crear la carpeta";
    QTest::newRow("file name taken by a folder") << "taken"
                                                 << "No se pudo guardar el documento";
    QTest::newRow("file name that is a path") << "path"
                                              << "No se puede guardar un documento";
    QTest::newRow("read-only folder") << "readonly"
                                      << "No se pudo guardar el documento";
}

void TestSales::failures() {
    QFETCH(QString, setup);
    QFETCH(QString, errorPart);

    TestProgram program;
    installTemplates(program.folder());
    const QDir root(program.folder());
    const QString templatePath = root.filePath(kInvoiceTemplate);
    const QString folder = root.filePath(kInvoiceFolder);
    const QString target = QDir(folder).filePath(QStringLiteral("FACTURA_7.XLSX"));
    const QByteArray earlier = "an earlier invoice";
    // When the failure leaves the invoice folder usable, an earlier invoice is planted at the
    // target path and must come through the failed export byte for byte.
    bool keepsEarlier = true;

    if (setup == QLatin1String("missing")) {
        QVERIFY(QFile::remove(templatePath));
    } else if (setup == QLatin1String("garbage")) {
        QVERIFY(writeBytes(templatePath, "not a workbook"));
    } else if (setup == QLatin1String("nosheet")) {
        QMap<QString, QByteArray> parts = readZip(templatePath);
        // Renames the only sheet the exporter looks for, keeping the rest of the package valid.
        parts["xl/workbook.xml"].replace("name=\"Hoja1\"", "name=\"Factura\"");
        QVERIFY(writeZip(templatePath, parts));
    } else if (setup == QLatin1String("blocked")) {
        // A plain file takes the folder's name, so the folder cannot be created.
        QVERIFY(writeBytes(folder, "a file"));
        keepsEarlier = false;
    } else if (setup == QLatin1String("taken")) {
        // Creates a directory with the output file's name, so the document cannot be saved there.
        QVERIFY(QDir().mkpath(target));
        keepsEarlier = false;
    } else if (setup == QLatin1String("readonly")) {
        QVERIFY(QDir().mkpath(folder));
        // Owner read and execute only, so creating a file inside should fail.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Some users or file systems ignore these permissions; a probe file that can still be
        // created means the case cannot be tested, so the probe is removed, write permission
        // restored and the row skipped.
        if (QFileInfo(folder).isWritable() ||
            QFile(QDir(folder).filePath("probe")).open(QIODevice::WriteOnly)) {
            QFile::remove(QDir(folder).filePath("probe"));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write into read-only folders");
        }
        keepsEarlier = false;
    }
    if (keepsEarlier) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(target, earlier));
    }
    const QByteArray templateBefore = fileBytes(templatePath);

    DocumentResult result;
    if (setup == QLatin1String("path")) {
        XlsxWorkbook book;
        QVERIFY(book.open(templatePath));
        // Calls save directly with a name that, resolved against the invoice folder, points two
        // levels up; it must be refused rather than written outside the folder.
        result = save(book, kInvoiceFolder, QStringLiteral("../../7.XLSX"));
    } else {
        result = export_factura(sample());
    }
    // Permissions are restored before the checks, because a failing check returns at once and the
    // read-only folder could otherwise not be removed afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result.ok());
    QVERIFY(result.path.isEmpty());
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    QCOMPARE(fileBytes(templatePath), templateBefore);
    if (keepsEarlier) {
        QCOMPARE(fileBytes(target), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("FACTURA_7.XLSX")});
    } else if (QFileInfo(folder).isDir()) {
        // Nothing half-written is left behind.
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("FACTURA_7.XLSX"));
        QCOMPARE(left, QStringList());
        // The target must not have become a regular file.
        QVERIFY(!QFileInfo(target).isFile());
    }
    // Checks that the "path" case left no 7.XLSX in the folder above the program folder.
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("../7.XLSX"))));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The documents open in LibreOffice Calc, which computes the templates' formulas from the
// filled cells. Runs only where LibreOffice is installed.
void TestSales::openInLibreOffice() {
    // Either executable name is accepted, so the test runs wherever one of them is on the PATH.
    QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");

    TestProgram program;
    installTemplates(program.folder());
    const DocumentValues values = sample();
    const DocumentResult invoice = export_factura(values);
    const DocumentResult quotation = export_cotizacion(values);
    QVERIFY(invoice.ok() && quotation.ok());

    // Both temporary folders are deleted when the test ends, the profile included.
    QTemporaryDir out;
    QTemporaryDir profile;
    // LibreOffice makes a new profile at its first start and then starts itself again; a
    // conversion given to that first start may end in "source file could not be loaded". The
    // run's own profile is made first, by a start that does nothing else; should the
    // conversion still meet exactly that failure, it is asked once more.
    const OfficeRun warm =
        runOffice(office, profile.path(), {QStringLiteral("--terminate_after_init")});
    QVERIFY2(warm.finished, warm.output.constData());
    const QStringList convert{QStringLiteral("--convert-to"),
                              QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                              QStringLiteral("--outdir"),
                              out.path(),
                              invoice.path,
                              quotation.path};
    OfficeRun run = runOffice(office, profile.path(), convert);
    // Only this one message leads to a second attempt; any other failure is reported as it is.
    if (run.output.contains("source file could not be loaded"))
        run = runOffice(office, profile.path(), convert);
    QVERIFY2(run.finished, run.output.constData());
    QCOMPARE(run.exitCode, 0);

    // LibreOffice names each CSV after its input file, with the extension replaced.
    const auto inv = readCsv(out.filePath(QStringLiteral("FACTURA_7.csv")));
    QVERIFY2(!inv.isEmpty(), run.output.constData());
    QCOMPARE(csvCell(inv, "N3"), QStringLiteral("7"));
    QCOMPARE(csvCell(inv, "C7"), values.clientName);
    QCOMPARE(csvCell(inv, "M8"), QStringLiteral("Bogotá"));
    // The template's date formats are displayed as day/month/year.
    QCOMPARE(csvCell(inv, "H4"), QStringLiteral("15/03/2024"));
    QCOMPARE(csvCell(inv, "H6"), QStringLiteral("25/03/2024"));
    QCOMPARE(digits(csvCell(inv, "N25")), QStringLiteral("1469135"));
    QCOMPARE(digits(csvCell(inv, "N28")), QStringLiteral("769135"));
    // H4 is 15 March and H6 is 25 March, so the formula gives 10; this shows LibreOffice computed
    // the result from the filled dates, since the file stores no result.
    QCOMPARE(csvCell(inv, "H5"), QStringLiteral("10")); // =H6-H4

    const auto quo = readCsv(out.filePath(QStringLiteral("COTIZACION_7.csv")));
    QCOMPARE(csvCell(quo, "A10"), QStringLiteral("Sr(es). ") + values.clientName);
    // 15 March plus 15 days is 30 March, computed from the filled B7.
    QCOMPARE(csvCell(quo, "B8"), QStringLiteral("30/03/2024")); // =B7+15
    QCOMPARE(csvCell(quo, "A26"), kIvaIncluded);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// QTEST_MAIN supplies main() and runs the private slots in order; because TestSales has Q_OBJECT
// and is declared in this .cpp, the moc output is included at the end.
QTEST_MAIN(TestSales)
#include "tst_sales.moc"
