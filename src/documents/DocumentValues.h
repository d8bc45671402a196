#pragma once

#include "Amounts.h"
#include "WorkshopDetails.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace Documents {

// The documents a project gives: an invoice gives the invoice and its collection account, a
// quotation the quotation.
enum class DocumentKind { Invoice, CollectionAccount, Quotation };

// One material line of a quotation or an invoice.
struct DocumentLine {
    QString description;
    QString measure;
    qint64 quantity = 0;
    qint64 unitPrice = 0;
    qint64 total = 0;
};

// Everything a project's documents show, whether it comes from the sales screen that just
// stored the project or from the stored rows. Every cell and every printed text is made from
// these values alone, the same whatever the locale of the machine: texts as they are stored (a
// phone "0312345678" keeps its zero, a document number "1.020.304" stays text), amounts as
// whole numbers, dates as dates.
struct DocumentValues {
    enum class Kind { Invoice, Quotation };
    Kind kind = Kind::Invoice;
    qint64 number = 0;  // the project number of its kind
    QDate date;         // the day the project was made
    QDate deliveryDate; // the promised delivery day
    QString clientName;
    QString clientDocument;
    QString clientAddress;
    QString clientPhone;
    QString description;
    QVector<DocumentLine> lines; // in the order they were added
    qint64 materials = 0;        // the sum of the lines
    qint64 labour = 0;           // labour and profit: what the job adds to the materials
    qint64 subtotal = 0;
    qint64 iva = 0; // 0 when the client does not require IVA
    qint64 total = 0;
    qint64 deposit = 0;
    qint64 balance = 0;
    // The IVA percentage applied (0 when the client does not require IVA); none for a project
    // stored before the rate was kept with it.
    std::optional<Amounts::Decimal> ivaRate;
    std::optional<qint64> days; // the manufacturing days
    bool requiresIva = false;
    WorkshopDetails workshop;

    bool isInvoice() const { return kind == Kind::Invoice; }
    // The document the project is known by: the invoice, or the quotation.
    DocumentKind document() const {
        return isInvoice() ? DocumentKind::Invoice : DocumentKind::Quotation;
    }
};

// What a document prints from its template beside the values: the workshop's heading, the
// title, the fixed sentences and notes, and the captions under the signature lines. They are
// read back from the filled template, so that a template the workshop edited prints its own
// texts in the PDF too.
struct TemplateTexts {
    QStringList heading; // the workshop's name first; empty lines are left out
    QString title;       // "FACTURA DE VENTA"
    QString city;        // the invoice's city
    QString greeting;    // the quotation's opening sentence
    QString creditor;    // the collection account's "DEBE A:" line
    QStringList notes;
    QStringList signatures; // the workshop's caption, then the client's
};

} // namespace Documents
