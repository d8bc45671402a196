#pragma once

#include "Amounts.h"
#include "DocumentValues.h"

#include <QString>
#include <optional>

// A stored quotation or invoice read back for its documents, so that the documents written
// again, printed or opened later are made from the values the save gave them.
namespace ProjectDocuments {

// What the documents of the stored project (its own Project.Id) show, read in one read
// transaction: the project row and its lines, its client, the workshop's details and the IVA
// percentage of the billing values. Three values are not stored with a project and are
// worked out as the save made them:
//   - the delivery day is the project's day plus its manufacturing days (the day the screen
//     proposes; a day picked on its calendar instead is not kept);
//   - IVA was required when the project stores an IVA amount;
//   - the IVA rate printed: see ivaRateOf.
// The client and the workshop are as they are stored now. nullopt when there are no documents
// to make: `refusal` then says why for the clerk (not a quotation or an invoice, no longer
// stored, its client row gone), or stays empty after the store reported a failed read.
std::optional<Documents::DocumentValues> load(qint64 projectId, QString* refusal);

// The IVA rate a stored project's documents print. Without IVA, 0, as the save prints it. With
// IVA, the billing values' percentage `current` when applied to the stored subtotal it gives the
// stored IVA amount (the rate of the save, unless it changed since to a rate that rounds alike);
// none when it does not (the rate changed since the save): the documents then print the amount
// without a rate rather than a rate that was not applied.
std::optional<Amounts::Decimal> ivaRateOf(qint64 subtotal, qint64 iva,
                                          const std::optional<Amounts::Decimal>& current);

// How the clerk reads the name of the project known by that document: "la Factura N° 12",
// "la Cotización N° 3".
QString named(Documents::DocumentKind document, qint64 number);

} // namespace ProjectDocuments
