/*
 * Fills a document's spreadsheet template in memory, saves it in the document's sub-folder of the
 * program folder, then draws the PDF beside it from the same values. cellsOf turns the values into
 * typed Cells, which write() puts into the workbook. layoutOf names, for each template, the cells
 * that FilledTemplate::texts reads back after that writing, so the PDF prints what the workbook
 * now holds, texts the workshop edited included. produce runs the steps in order (open and fill,
 * save the workbook, write the PDF) and stops at the first failure, and writeProject chains
 * produce over a project's documents.
 */
#include "WorkbookDocuments.h"

#include "DocumentPages.h"
#include "ProgramFolder.h"
#include "WorkshopLogo.h"
#include "XlsxWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QVector>

namespace Documents {

namespace {

// One cell of a document: a text exactly as given, a date value, an amount, or a whole number.
struct Cell {
    // Kind picks which field write() uses: `text` for Text, `date` for Date, and `number` for both
    // Amount and Number.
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
    // A missing value becomes an empty Text cell, which write() clears; a present zero is still
    // written as 0, unlike a zero Amount.
    return value ? Cell{QLatin1String(ref), Cell::Number, {}, {}, *value}
                 : Cell{QLatin1String(ref), Cell::Text, {}, {}, 0};
}

void write(XlsxWorkbook& book, const Cell& cell) {
    switch (cell.kind) {
    case Cell::Date:
        book.setDate(cell.ref, cell.date);
        break;
    case Cell::Amount:
        if (cell.number == 0)
            book.setEmpty(cell.ref);
        else
            book.setInteger(cell.ref, cell.number);
        break;
    case Cell::Number:
        book.setInteger(cell.ref, cell.number);
        break;
    case Cell::Text:
        // An empty text clears the cell, so a placeholder the template held there does not remain.
        if (cell.text.isEmpty())
            book.setEmpty(cell.ref);
        else
            book.setText(cell.ref, cell.text);
        break;
    }
}

// Where each template keeps what the PDF reads back from it.
struct Layout {
    // These are cell references in the template; a null pointer means the template has no such
    // text, and texts() reads an empty one for it.
    const char* heading[4]; // name, NIT and regime, address and city, phone and e-mail
    const char* title;
    const char* city;
    const char* greeting;
    const char* creditor;
    QVector<const char*> notes;
    const char* signatures[2];
};

const Layout& layoutOf(DocumentKind kind) {
    // The invoice's city cell M8 is one that cellsOf also writes, so its PDF reads back the
    // workshop's city or the default; the collection account's creditor cell A15 is filled the
    // same way when the workshop has details.
    static const Layout invoice{{"B1", "B2", "B3", "B4"}, "L1",          "M8", nullptr, nullptr,
                                {"B23", "B26"},           {"B32", "I32"}};
    static const Layout collection{
        {"A1", "A2", "A3", "A4"}, "A5", nullptr, nullptr, "A15", {"A27"}, {"A32", "F32"}};
    static const Layout quotation{{"A1", "A2", "A3", "A4"}, "A5",          nullptr, "A13", nullptr,
                                  {"A26", "A28"},           {"A33", "F33"}};
    // The quotation, and any value outside the three named ones, fall through to the quotation
    // layout, so a layout is always returned.
    switch (kind) {
    case DocumentKind::Invoice:
        return invoice;
    case DocumentKind::CollectionAccount:
        return collection;
    case DocumentKind::Quotation:
        break;
    }
    return quotation;
}

bool hasAny(const WorkshopDetails& d) {
    // Any one of these eight fields holding more than spaces counts, the payment terms included;
    // the four heading cells are then all written, empty ones too.
    for (const QString* field : {&d.name, &d.nit, &d.address, &d.city, &d.phone, &d.email,
                                 &d.taxRegime, &d.paymentTerms}) {
        if (!field->trimmed().isEmpty())
            return true;
    }
    return false;
}

QString joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts) {
        // Parts are trimmed and blank ones dropped before joining, so {"NIT 9", ""} gives "NIT 9"
        // with no trailing separator.
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(QStringLiteral(" · "));
}

// The IVA caption with the rate applied: "IVA 19 %".
QString ivaCaption(const DocumentValues& v) {
    // A project stored before the rate was kept gets the bare caption; otherwise the text
    // Amounts::text gives for the rate fills the %1.
    if (!v.ivaRate)
        return QStringLiteral("IVA");
    return QStringLiteral("IVA %1 %").arg(Amounts::text(*v.ivaRate));
}

// The cells the program writes into a document's template: the project's values and, where
// the workshop has given them, its own details over the template's placeholders.
QVector<Cell> cellsOf(DocumentKind kind, const DocumentValues& v) {
    const WorkshopDetails& w = v.workshop;
    // A city of only spaces counts as none, so the default city is written.
    const QString city = w.city.trimmed().isEmpty() ? QStringLiteral("Bogotá") : w.city.trimmed();
    QVector<Cell> cells;
    switch (kind) {
    case DocumentKind::Invoice:
        // The subtotal goes into L11, N11 and N22; N24 takes the IVA, which is 0, and so an empty
        // cell, when the client does not require IVA.
        cells = {
            dated("H4", v.date),
            number("N3", v.number),
            dated("H6", v.deliveryDate),
            text("M5", QStringLiteral("N/A")),
            text("M6", QStringLiteral("Efectivo")),
            text("C7", v.clientName),
            text("M7", v.clientDocument),
            text("C8", v.clientAddress),
            text("H8", v.clientPhone),
            text("M8", city),
            text("B11", v.description),
            money("L11", v.subtotal),
            money("N11", v.subtotal),
            money("N22", v.subtotal),
            money("N24", v.iva),
            money("N25", v.total),
            money("N27", v.deposit),
            money("N28", v.balance),
        };
        // Without a stored rate, L24 keeps whatever caption the template has there.
        if (v.ivaRate)
            cells.append(text("L24", ivaCaption(v)));
        break;
    case DocumentKind::CollectionAccount:
        cells = {
            dated("B7", v.date),        text("H7", QStringLiteral("%1_01").arg(v.number)),
            text("A10", v.clientName),  text("A11", v.clientDocument),
            text("A12", v.clientPhone), money("G18", v.total),
            text("A21", v.description),
        };
        // A15 is the collection template's creditor line; with details it holds the name and "NIT
        // " plus the NIT, joined with blanks dropped.
        if (hasAny(w))
            cells.append(
                text("A15", joined({w.name, w.nit.isEmpty() ? QString() : "NIT " + w.nit})));
        break;
    case DocumentKind::Quotation:
        cells = {
            dated("B7", v.date),
            number("H7", v.number),
            number("E30", v.days),
            text("A10", QStringLiteral("Sr(es). ") + v.clientName),
            text("A15", v.description),
            money("G23", v.total),
            text("A26", v.requiresIva ? kIvaIncluded : kIvaNotIncluded),
        };
        // A28 is also a note cell of the quotation layout, so the payment terms reach the PDF by
        // being read back from it.
        if (!w.paymentTerms.trimmed().isEmpty())
            cells.append(text("A28", w.paymentTerms.trimmed()));
        break;
    }
    // Without any details the template's own heading stays; with them, the four headingLines go to
    // the layout's heading cells, and an empty line clears its cell.
    if (hasAny(w)) {
        const QStringList lines = headingLines(w);
        const Layout& layout = layoutOf(kind);
        for (int i = 0; i < 4; ++i)
            cells.append(text(layout.heading[i], lines.value(i)));
    }
    return cells;
}

DocumentResult failed(const QString& error) {
    DocumentResult result;
    result.error = error;
    return result;
}

// The folder of a document, created on first use; empty with `error` set when it cannot be.
QString documentFolder(const QString& folderName, QString* error) {
    const QString folder = ProgramFolder::file(folderName);
    // mkpath is tried only when the folder is not already a directory.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        *error =
            QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    return folder;
}

// The PDF is drawn only after the workbook is saved, from the texts read back from it; if the PDF
// fails, the saved workbook stays and the PDF's error is returned. On success the result names the
// workbook, not the PDF.
DocumentResult produce(DocumentKind kind, const DocumentValues& values) {
    FilledTemplate filled(kind, values);
    if (!filled.ok())
        return failed(filled.error());
    const DocumentResult book = filled.save();
    if (!book.ok())
        return book;
    const DocumentResult drawn =
        writePdf(kind, values, filled.texts(), pdfPath(kind, values.number));
    if (!drawn.ok())
        return drawn;
    return book;
}

} // namespace

QString templateName(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Invoice:
        return kInvoiceTemplate;
    case DocumentKind::CollectionAccount:
        return kCollectionTemplate;
    case DocumentKind::Quotation:
        break;
    }
    return kQuotationTemplate;
}

QString folderName(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Invoice:
        return kInvoiceFolder;
    case DocumentKind::CollectionAccount:
        return kCollectionFolder;
    case DocumentKind::Quotation:
        break;
    }
    return kQuotationFolder;
}

QString baseName(DocumentKind kind, qint64 number) {
    switch (kind) {
    case DocumentKind::Invoice:
        return QStringLiteral("FACTURA_%1").arg(number);
    case DocumentKind::CollectionAccount:
        return QStringLiteral("C_Cobro_%1_N1").arg(number);
    case DocumentKind::Quotation:
        break;
    }
    return QStringLiteral("COTIZACION_%1").arg(number);
}

namespace {

// This only builds the path; the folder is created by save(), which produce runs before the PDF is
// written there.
QString documentPath(DocumentKind kind, qint64 number, const QString& extension) {
    return QDir(ProgramFolder::file(folderName(kind))).filePath(baseName(kind, number) + extension);
}

} // namespace

QString workbookPath(DocumentKind kind, qint64 number) {
    return documentPath(kind, number, QStringLiteral(".XLSX"));
}

QString pdfPath(DocumentKind kind, qint64 number) {
    return documentPath(kind, number, QStringLiteral(".pdf"));
}

QVector<DocumentKind> documentsOf(const DocumentValues& values) {
    if (values.isInvoice())
        return {DocumentKind::Invoice, DocumentKind::CollectionAccount};
    return {DocumentKind::Quotation};
}

QStringList headingLines(const WorkshopDetails& d) {
    return {
        d.name.trimmed(),
        joined({d.nit.trimmed().isEmpty() ? QString() : "NIT " + d.nit.trimmed(), d.taxRegime}),
        joined({d.address, d.city}),
        joined({d.phone.trimmed().isEmpty() ? QString() : "Tel. " + d.phone.trimmed(), d.email})};
}

// `values` is kept by reference in m_values and read again by texts() and save(), so it must
// outlive this object.
FilledTemplate::FilledTemplate(DocumentKind kind, const DocumentValues& values)
    : m_kind(kind)
    , m_values(values)
    , m_book(std::make_unique<XlsxWorkbook>()) {
    // When the template cannot be opened or has no sheet named kSheet, m_error takes the
    // workbook's error text and no cell is written.
    if (!m_book->open(ProgramFolder::file(templateName(kind))) || !m_book->selectSheet(kSheet)) {
        m_error = m_book->errorString();
        return;
    }
    for (const Cell& cell : cellsOf(kind, values))
        write(*m_book, cell);
}

FilledTemplate::~FilledTemplate() = default;

TemplateTexts FilledTemplate::texts() const {
    const Layout& layout = layoutOf(m_kind);
    TemplateTexts texts;
    // A template that failed to open gives only the heading made from the details, and every other
    // text empty.
    if (!ok()) {
        texts.heading = headingLines(m_values.workshop);
        return texts;
    }
    // A null reference gives an empty text without touching the workbook.
    auto cell = [this](const char* ref) {
        return ref ? m_book->text(QLatin1String(ref)) : QString();
    };
    for (const char* ref : layout.heading)
        texts.heading << cell(ref);
    texts.title = cell(layout.title);
    texts.city = cell(layout.city);
    texts.greeting = cell(layout.greeting);
    texts.creditor = cell(layout.creditor);
    for (const char* ref : layout.notes)
        texts.notes << cell(ref);
    for (const char* ref : layout.signatures)
        texts.signatures << cell(ref);
    return texts;
}

DocumentResult FilledTemplate::save() {
    if (!ok())
        return failed(m_error);
    // The name is the base name plus the same upper-case ".XLSX" that workbookPath uses, in the
    // same folder, so both name one file.
    return Documents::save(*m_book, folderName(m_kind),
                           baseName(m_kind, m_values.number) + QStringLiteral(".XLSX"));
}

DocumentResult save(XlsxWorkbook& book, const QString& folderName, const QString& fileName) {
    // A path separator would put the file outside the document's folder, so such a name is refused
    // before any folder is made.
    if (fileName.contains('/') || fileName.contains('\\'))
        return failed(
            QStringLiteral("No se puede guardar un documento con el nombre \"%1\".").arg(fileName));
    QString error;
    const QString folder = documentFolder(folderName, &error);
    if (folder.isEmpty())
        return failed(error);
    const QString path = QDir(folder).filePath(fileName);
    if (!book.saveAs(path))
        return failed(book.errorString());
    DocumentResult result;
    result.path = path;
    return result;
}

DocumentResult writePdf(DocumentKind kind, const DocumentValues& values, const TemplateTexts& texts,
                        const QString& path) {
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed drawing
    // leaves an earlier PDF in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("No se pudo escribir el documento %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The pages take the texts read back from the filled template, so the PDF prints the
    // template's own wording.
    const DocumentPages pages(kind, values, texts, WorkshopLogo::picture(values.workshop.logo));
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(pages.title());
        writer.setCreator(QStringLiteral("POS Tarvelo"));
        DocumentPages::setUpPage(writer);
        drawn = pages.paint(writer);
    }
    if (!drawn || !file.commit())
        return failed(QStringLiteral("No se pudo escribir el documento %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    DocumentResult result;
    result.path = path;
    return result;
}

DocumentResult export_factura(const DocumentValues& values) {
    return produce(DocumentKind::Invoice, values);
}

DocumentResult export_CCobro(const DocumentValues& values) {
    return produce(DocumentKind::CollectionAccount, values);
}

DocumentResult export_cotizacion(const DocumentValues& values) {
    return produce(DocumentKind::Quotation, values);
}

DocumentResult writeDocument(DocumentKind kind, const DocumentValues& values) {
    return produce(kind, values);
}

QString writeProject(const DocumentValues& values,
                     const std::function<void(const QString&)>& progress) {
    auto tell = [&progress](const QString& text) {
        if (progress)
            progress(text);
    };
    // A quotation is a single document and sends no progress text.
    if (!values.isInvoice())
        return export_cotizacion(values).error;
    tell(kGeneratingInvoice);
    const DocumentResult invoice = export_factura(values);
    // When the invoice fails, the collection account is not attempted and the invoice's error is
    // returned.
    if (!invoice.ok())
        return invoice.error;
    tell(kGeneratingCollection);
    // The collection account's error, empty when it was written, is the project's result.
    return export_CCobro(values).error;
}

} // namespace Documents
