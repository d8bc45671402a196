#pragma once

#include "DocumentValues.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;

namespace Documents {

// A document drawn by the program, page after page, onto any paged device: a PDF file or a
// printer. A4 portrait; the layout takes the device's own measures, so the pages it counts are
// the pages it paints. Long texts wrap; lines that do not fit go on to the next page under the
// table's heading again, and every page says which of how many it is.
class DocumentPages {
public:
    DocumentPages(DocumentKind kind, const DocumentValues& values, const TemplateTexts& texts,
                  const QImage& logo);

    // A project's document as its PDF draws it: its template filled in memory for the texts
    // the template adds, and the workshop's logo.
    static DocumentPages of(DocumentKind kind, const DocumentValues& values);

    // Puts the device on an A4 portrait page without margins of its own: the document keeps
    // its own margins.
    static void setUpPage(QPagedPaintDevice& device);

    int pageCount(QPagedPaintDevice& device) const;
    // Paints every page onto a device set up by setUpPage; false when it cannot be painted on.
    bool paint(QPagedPaintDevice& device) const;

    // The document as a person names it: "Factura de venta N° 12".
    QString title() const;
    // The document's number as it prints: "12", or "12_01" for a collection account.
    QString number() const;

private:
    DocumentKind m_kind;
    DocumentValues m_values;
    TemplateTexts m_texts;
    QImage m_logo;
};

} // namespace Documents
