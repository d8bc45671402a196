#pragma once

#include "DocumentValues.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class XlsxWorkbook;

// The spreadsheet documents of a stored invoice or quotation: the invoice, its collection
// account and the quotation, each filled from its template in the program folder and saved in
// its own sub-folder there. The templates keep their layout; the program writes its cells, and
// the workshop's own details into the heading's cells where it has them.
namespace Documents {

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

// The template a document is filled from, the folder it goes to, and its file name without the
// extension: "FACTURA_12", "C_Cobro_12_N1", "COTIZACION_12".
QString templateName(DocumentKind kind);
QString folderName(DocumentKind kind);
QString baseName(DocumentKind kind, qint64 number);
// Where the document of that number is written: its workbook, and the PDF beside it.
QString workbookPath(DocumentKind kind, qint64 number);
QString pdfPath(DocumentKind kind, qint64 number);
// The documents a project gives, in the order they are written: an invoice and its collection
// account, or a quotation.
QVector<DocumentKind> documentsOf(const DocumentValues& values);

// The four heading lines the workshop's details give: the name; "NIT ... · " the tax regime;
// the address · the city; "Tel. ... · " the e-mail. A line whose details are all empty is empty.
QStringList headingLines(const WorkshopDetails& details);

// One document's template, opened and filled in memory.
class FilledTemplate {
public:
    FilledTemplate(DocumentKind kind, const DocumentValues& values);
    ~FilledTemplate();
    FilledTemplate(const FilledTemplate&) = delete;
    FilledTemplate& operator=(const FilledTemplate&) = delete;

    // Whether the template could be opened; error() says why not.
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // What the filled template holds for the PDF: its heading, title, notes and captions. When
    // the template could not be opened, the workshop's details and the program's own texts.
    TemplateTexts texts() const;
    // Saves the workbook as the document's file in its folder.
    DocumentResult save();

private:
    DocumentKind m_kind;
    const DocumentValues& m_values;
    std::unique_ptr<XlsxWorkbook> m_book;
    QString m_error;
};

// Saves a filled workbook as `fileName` in the program folder's sub-folder `folderName`,
// creating the folder on first use.
DocumentResult save(XlsxWorkbook& book, const QString& folderName, const QString& fileName);

// Each writes one document: the workbook from its template, then the PDF beside it under the
// same base name. The result names the workbook; an error says which of the two failed.
DocumentResult export_factura(const DocumentValues& values);
DocumentResult export_CCobro(const DocumentValues& values);
DocumentResult export_cotizacion(const DocumentValues& values);
// The same for any of the three.
DocumentResult writeDocument(DocumentKind kind, const DocumentValues& values);

// Draws one document as an A4 PDF at `path`, replacing an earlier file only once the new one
// is complete.
DocumentResult writePdf(DocumentKind kind, const DocumentValues& values, const TemplateTexts& texts,
                        const QString& path);

// A project's documents from its values: an invoice and its collection account, or a
// quotation, each as a workbook and a PDF. `progress` hears what is being written. The text of
// the first failure, or empty when all were written.
QString writeProject(const DocumentValues& values,
                     const std::function<void(const QString&)>& progress = {});

} // namespace Documents
