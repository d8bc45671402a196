#pragma once

#include "C_Project.h"
#include "InvoiceDraft.h"
#include "SaleClient.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

// A stored quotation taken up again: read back to be invoiced (the invoice screen loads it),
// its lines priced again from the price list as it stands now, or quoted anew as a new
// quotation. No widgets.
namespace QuotationInvoicing {

// A stored quotation as the invoice screen loads it.
struct Quotation {
    qint64 id = 0;     // its own Project.Id
    qint64 number = 0; // its number among the quotations
    SaleClient client;
    QString description;
    QDate date;
    qint64 days = 0;
    QString state;
    bool requiresIva = false; // it stores an IVA amount
    qint64 invoiceNumber = 0; // the invoice that has it; 0 while not invoiced
    QVector<InvoiceLine> lines;

    bool expired(const QDate& today) const {
        return C_Project::quotationExpired(state, date, today);
    }
};

// The Project.Id of the quotation with that number; nullopt with `refusal` saying why for the
// clerk (no such quotation), or empty after a failed read that the store reported.
std::optional<qint64> idOfNumber(qint64 number, QString* refusal);

// The stored quotation, its client and its lines, read in one read transaction; nullopt with
// `refusal` saying why (not a stored quotation, its client row gone), or empty after a failed
// read.
std::optional<Quotation> load(qint64 projectId, QString* refusal);

// Prices every line from its price-list entry as it stands now: its unit price and total
// change, and a line whose entry is gone (or has no valid price, or that never had one) keeps
// its price and is marked `entryGone`. The number of lines so marked; nullopt after a failed
// read (reported), or when a new total passes the limit (`tooLarge` set; the lines are then
// left as they were).
std::optional<int> reprice(QVector<InvoiceLine>& lines, bool* tooLarge = nullptr);

// An invoice being prepared from the quotation: its client, description, days and lines,
// dated today, with the billing values given.
InvoiceDraft invoiceDraft(const Quotation& quotation, const BillingValues& values,
                          const QDate& today);

// What a new quotation from an old one came to.
struct Requoted {
    C_Project::Saved saved;
    int entriesGone = 0;   // lines that kept their old price: their entry is gone
    QString documentError; // the documents that could not be written; the quotation is stored
};

// A new quotation from the stored one: the same client, description, days and lines priced
// at today's prices and billing values, today's date, a number of its own; its documents
// written. The old quotation is left as it is. nullopt when nothing was stored, with
// `refusal` saying why, or empty after a message shown.
std::optional<Requoted> requote(qint64 quotationId, qint64 userId, QString* refusal);

} // namespace QuotationInvoicing
