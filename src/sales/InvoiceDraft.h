#pragma once

#include "Amounts.h"
#include "C_Project.h"
#include "SaleClient.h"
#include "WorkbookDocuments.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// A quotation or an invoice while the clerk prepares it: the client the last search loaded, the
// job, the material lines with the totals they give, the deposit. It holds no widgets: the
// screen shows it, the save stores it and the documents print it, all from these values.

struct InvoiceLine {
    QString description;
    QString measure;
    qint64 unitPrice = 0;
    qint64 quantity = 0;
    qint64 total = 0;
    bool deleted = false; // its grid row stays, emptied; it is never stored
    // The price-list entry it was priced from; none for a line read from an older version.
    std::optional<qint64> priceListId = std::nullopt;
    // Priced again from a quotation while its entry was gone: it keeps its quoted price.
    bool entryGone = false;
};

// The three billing values as exact decimals: IVA in percent, labour and profit as factors of
// the materials value.
struct BillingValues {
    Amounts::Decimal iva;
    Amounts::Decimal labor;
    Amounts::Decimal winner;
};

struct InvoiceTotals {
    qint64 neto = 0; // the materials value
    qint64 labor = 0;
    qint64 winner = 0;
    qint64 subtotal = 0;
    qint64 iva = 0;
    qint64 total = 0;
    qint64 suggestedDeposit = 0;
    bool ivaApplied = false; // whether the total includes IVA
};

namespace InvoiceMath {

// The billing values as stored now, read afresh; nullopt after a message when the row is
// missing or a value is no decimal the pricing can read exactly.
std::optional<BillingValues> readBillingValues();

// Every amount from the materials value: labour and profit are the value times their factors,
// IVA the subtotal times its percentage over 100, the suggested deposit half the total, each
// rounded once, half to even. nullopt when an amount would pass Amounts::kLimit.
std::optional<InvoiceTotals> compute(qint64 neto, const BillingValues& values, bool requiresIva);

// quantity x unitPrice; nullopt when it would pass Amounts::kLimit (or is negative).
std::optional<qint64> lineTotal(qint64 quantity, qint64 unitPrice);

} // namespace InvoiceMath

// A quotation or invoice being prepared. Its amounts are never kept up to date by additions
// and deletions: they are computed from the live lines each time they are asked for, with the
// billing values and the IVA choice taken when a line was last added or deleted.
struct InvoiceDraft {
    QString kind; // "Factura" or "Cotización"
    SaleClient client;
    QString description;
    QDate date;       // the day the screen was opened
    QString daysText; // the manufacturing days as typed
    qint64 days = 0;
    QDate deliveryDate;
    QVector<InvoiceLine> lines; // grid order, deleted ones included
    BillingValues values;
    bool requiresIva = false;
    qint64 deposit = 0;
    // An invoice made from a stored quotation: the quotation's Project.Id and number (0 for
    // none), whether it had expired when it was loaded, and whether its lines were priced again.
    qint64 quotationId = 0;
    qint64 quotationNumber = 0;
    bool quotationExpired = false;
    bool repriced = false;

    bool isInvoice() const { return kind == QStringLiteral("Factura"); }
    // Lines that were not deleted.
    int liveLines() const;
    // The sum of the live lines' totals; nullopt past Amounts::kLimit.
    std::optional<qint64> materials() const;
    // Every amount from the live lines; nullopt past Amounts::kLimit.
    std::optional<InvoiceTotals> totals() const;
    // The total less the deposit; nullopt while the deposit is above the total, since the
    // balance is never negative.
    std::optional<qint64> balance() const;
};

// Storing a prepared quotation or invoice and writing its documents.
namespace InvoiceSave {

// The project row and its lines as stored: a quotation stores no deposit and no balance;
// deleted lines are left out. The draft's totals must be within the limit (the screen never
// keeps a line that would pass it).
C_Project::Header header(const InvoiceDraft& draft, qint64 userId);
QVector<C_Project::Line> lines(const InvoiceDraft& draft);

// Stores the project and its lines in one transaction (the number is assigned there);
// nullopt after a report when nothing was stored. An invoice whose deposit is above its total
// is not stored. An invoice made from a quotation marks the quotation invoiced in the same
// transaction (see C_Project::Save_Project).
std::optional<C_Project::Saved> store(const InvoiceDraft& draft, qint64 userId);

// What the documents print: the draft under the number the save gave.
Documents::DocumentValues documentValues(const InvoiceDraft& draft, qint64 number);

// Writes the kind's documents (an invoice and its collection account, or a quotation),
// telling `progress` what is being written. The writer's text for the first document that
// could not be written, else empty.
QString writeDocuments(const InvoiceDraft& draft, qint64 number,
                       const std::function<void(const QString&)>& progress = {});

} // namespace InvoiceSave
