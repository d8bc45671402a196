/*
 * Prices a draft and turns it into what is stored and printed. InvoiceMath reads the billing
 * values and derives every amount from a materials value. InvoiceDraft sums its live lines into
 * that value and asks InvoiceMath for the rest on each call, so nothing is cached between
 * additions and deletions. InvoiceSave builds the stored header, the stored lines and the document
 * values from that same totals(). store() refuses a draft whose totals, or whose invoice balance,
 * are out of range before anything is written.
 */
#include "InvoiceDraft.h"

#include "Amounts.h"
#include "C_OperativeVal.h"
#include "C_Workshop.h"
#include "Messages.h"

namespace InvoiceMath {

std::optional<BillingValues> readBillingValues() {
    const std::optional<RecordArray> row = C_OperativeVal().SearchValuesOperatives();
    if (!row || row->isEmpty())
        return std::nullopt; // reported by the read
    const std::optional<Amounts::Decimal> iva = Amounts::decimal(row->text(1, 0));
    const std::optional<Amounts::Decimal> winner = Amounts::decimal(row->text(2, 0));
    const std::optional<Amounts::Decimal> labor = Amounts::decimal(row->text(3, 0));
    // One value that is not an exact decimal refuses all three, so pricing never runs on a partial
    // set of billing values.
    if (!iva || !winner || !labor) {
        Messages::show(QStringLiteral("Los valores de facturación guardados no son números de "
                                      "hasta %1 decimales; corríjalos en la administración de "
                                      "valores.")
                           .arg(Amounts::kDecimals),
                       Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Información!"));
        return std::nullopt;
    }
    // The stored columns come as IVA, profit, labour, while BillingValues is built as IVA, labour,
    // profit, hence the reordering here.
    return BillingValues{*iva, *labor, *winner};
}

std::optional<InvoiceTotals> compute(qint64 neto, const BillingValues& values, bool requiresIva) {
    // The materials value is checked before it is multiplied, so times() only ever sees in-limit
    // input. Example: neto 1000 with labour 0.5, profit 0.3 and IVA 19 gives labour 500, profit
    // 300, subtotal 1800, IVA 342, total 2142 and a suggested deposit of 1071.
    if (!Amounts::withinLimit(neto))
        return std::nullopt;
    InvoiceTotals totals;
    totals.neto = neto;
    totals.ivaApplied = requiresIva;
    const std::optional<qint64> labor = Amounts::times(neto, values.labor);
    const std::optional<qint64> winner = Amounts::times(neto, values.winner);
    if (!labor || !winner)
        return std::nullopt;
    totals.labor = *labor;
    totals.winner = *winner;
    totals.subtotal = neto + *labor + *winner;
    if (!Amounts::withinLimit(totals.subtotal))
        return std::nullopt;
    // Without IVA the IVA amount stays 0, so the total equals the subtotal, and ivaApplied records
    // the choice for the documents.
    if (requiresIva) {
        const std::optional<qint64> iva = Amounts::percentOf(totals.subtotal, values.iva);
        if (!iva)
            return std::nullopt;
        totals.iva = *iva;
    }
    totals.total = totals.subtotal + totals.iva;
    if (!Amounts::withinLimit(totals.total))
        return std::nullopt;
    totals.suggestedDeposit = Amounts::divided(totals.total, 2);
    return totals;
}

std::optional<qint64> lineTotal(qint64 quantity, qint64 unitPrice) {
    qint64 product = 0;
    // Negative inputs are refused first. The builtin catches a product that wraps qint64, which
    // the limit test alone could not detect. Example: 3 x 2500 gives 7500.
    if (quantity < 0 || unitPrice < 0 || __builtin_mul_overflow(quantity, unitPrice, &product) ||
        !Amounts::withinLimit(product))
        return std::nullopt;
    return product;
}

} // namespace InvoiceMath

// Deleted lines stay in the vector so grid rows keep their positions, which is why they are
// skipped in this count.
int InvoiceDraft::liveLines() const {
    int live = 0;
    for (const InvoiceLine& line : lines)
        live += line.deleted ? 0 : 1;
    return live;
}

// Returns nullopt as soon as a partial sum passes the limit; deleted lines add nothing to the sum.
std::optional<qint64> InvoiceDraft::materials() const {
    qint64 sum = 0;
    for (const InvoiceLine& line : lines) {
        if (line.deleted)
            continue;
        sum += line.total; // each line is within the limit, so the running sum cannot wrap
        if (!Amounts::withinLimit(sum))
            return std::nullopt;
    }
    return sum;
}

std::optional<InvoiceTotals> InvoiceDraft::totals() const {
    const std::optional<qint64> neto = materials();
    if (!neto)
        return std::nullopt;
    return InvoiceMath::compute(*neto, values, requiresIva);
}

std::optional<qint64> InvoiceDraft::balance() const {
    const std::optional<InvoiceTotals> amounts = totals();
    // A negative deposit, or one above the total, gives no balance. With a total of 2142 and a
    // deposit of 1000, the balance is 1142.
    if (!amounts || deposit < 0 || deposit > amounts->total)
        return std::nullopt;
    return amounts->total - deposit;
}

namespace InvoiceSave {

C_Project::Header header(const InvoiceDraft& draft, qint64 userId) {
    // Totals past the limit fall back to zeros here. store() checks totals() first, so a stored
    // header always carries the real amounts.
    const InvoiceTotals totals = draft.totals().value_or(InvoiceTotals{});
    C_Project::Header header;
    header.CampoType_Operator = draft.kind;
    header.Id_Client = draft.client.id;
    header.Description = draft.description;
    header.CreateDate = draft.date;
    header.TimeOfManufacture = draft.days;
    header.VR_Inputs = totals.neto;
    header.VR_Labor = totals.labor;
    header.VR_Winner = totals.winner;
    header.VR_Subtotal = totals.subtotal;
    header.VR_Iva = totals.iva;
    header.VR_Total = totals.total;
    // A quotation stores 0 for deposit and balance, whatever the clerk typed.
    header.VR_Abono = draft.isInvoice() ? draft.deposit : 0;
    header.VR_Saldo = draft.isInvoice() ? draft.balance().value_or(0) : 0;
    header.Id_User = userId;
    return header;
}

QVector<C_Project::Line> lines(const InvoiceDraft& draft) {
    QVector<C_Project::Line> out;
    for (const InvoiceLine& line : draft.lines) {
        // Stored lines keep grid order and their price-list entry, which reprice() later uses to
        // look up today's price.
        if (!line.deleted)
            out.append({line.description, line.measure, line.quantity, line.unitPrice, line.total,
                        line.priceListId});
    }
    return out;
}

std::optional<C_Project::Saved> store(const InvoiceDraft& draft, qint64 userId) {
    // An invoice also needs a balance, and there is none while the deposit is negative or above
    // the total.
    if (!draft.totals() || (draft.isInvoice() && !draft.balance())) {
        Messages::show(QStringLiteral("Los valores de la %1 no son válidos; no se guardó.")
                           .arg(draft.kind.toLower()),
                       Messages::Icon::Warning, Messages::Buttons::Ok, QStringLiteral("Error"));
        return std::nullopt;
    }
    std::optional<C_Project::FromQuotation> from;
    // Only an invoice linked to a quotation passes that link, together with whether its lines were
    // priced again.
    if (draft.isInvoice() && draft.quotationId != 0)
        from = C_Project::FromQuotation{draft.quotationId, draft.repriced};
    return C_Project().Save_Project(header(draft, userId), lines(draft), from);
}

Documents::DocumentValues documentValues(const InvoiceDraft& draft, qint64 number) {
    const InvoiceTotals totals = draft.totals().value_or(InvoiceTotals{});
    Documents::DocumentValues values;
    values.number = number;
    values.date = draft.date;
    values.deliveryDate = draft.deliveryDate;
    values.clientName = draft.client.name;
    values.clientDocument = draft.client.document;
    values.clientAddress = draft.client.address;
    values.clientPhone = draft.client.phone;
    values.description = draft.description;
    values.subtotal = totals.subtotal;
    values.iva = totals.iva;
    values.total = totals.total;
    values.deposit = draft.isInvoice() ? draft.deposit : 0;
    values.balance = draft.isInvoice() ? draft.balance().value_or(0) : 0;
    values.days = draft.days;
    values.requiresIva = totals.ivaApplied;
    values.kind = draft.isInvoice() ? Documents::DocumentValues::Kind::Invoice
                                    : Documents::DocumentValues::Kind::Quotation;
    for (const InvoiceLine& line : draft.lines) {
        if (!line.deleted)
            values.lines.append(
                {line.description, line.measure, line.quantity, line.unitPrice, line.total});
    }
    values.materials = totals.neto;
    // This labour figure is the subtotal less the materials, so it includes the profit amount as
    // well.
    values.labour = totals.subtotal - totals.neto;
    // Without IVA the rate printed is a zero decimal rather than the billing value, the same as
    // ProjectDocuments::ivaRateOf gives for a stored project without IVA.
    values.ivaRate = totals.ivaApplied ? draft.values.iva : Amounts::Decimal{};
    // A failed workshop search prints empty workshop details rather than stopping the documents.
    values.workshop = C_Workshop().SearchWorkshop().value_or(WorkshopDetails{});
    return values;
}

QString writeDocuments(const InvoiceDraft& draft, qint64 number,
                       const std::function<void(const QString&)>& progress) {
    return Documents::writeProject(documentValues(draft, number), progress);
}

} // namespace InvoiceSave
