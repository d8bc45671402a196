#include "InvoiceDraft.h"

#include "Amounts.h"
#include "C_OperativeVal.h"
#include "Messages.h"

#include <cmath>

namespace InvoiceMath {

namespace {

// A computed amount, rounded; nullopt past the limit (checked before the conversion, which
// would be undefined for a double beyond 64 bits).
std::optional<qint64> whole(double value) {
    if (!std::isfinite(value) || std::fabs(value) > double(kMaxAmount))
        return std::nullopt;
    return Amounts::roundHalfEven(value);
}

} // namespace

std::optional<BillingValues> readBillingValues() {
    const std::optional<RecordArray> row = C_OperativeVal().SearchValuesOperatives();
    if (!row || row->isEmpty())
        return std::nullopt; // reported by the read
    const std::optional<double> iva = C_OperativeVal::number(row->text(1, 0));
    const std::optional<double> winner = C_OperativeVal::number(row->text(2, 0));
    const std::optional<double> labor = C_OperativeVal::number(row->text(3, 0));
    if (!iva || !winner || !labor) {
        Messages::show(QStringLiteral("Los valores de facturación guardados no son números; "
                                      "corríjalos en la administración de valores."),
                       Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Información!"));
        return std::nullopt;
    }
    return BillingValues{*iva, *labor, *winner};
}

std::optional<InvoiceTotals> compute(qint64 neto, const BillingValues& values, bool requiresIva) {
    InvoiceTotals totals;
    totals.neto = neto;
    totals.ivaApplied = requiresIva;
    const std::optional<qint64> labor = whole(double(neto) * values.labor);
    const std::optional<qint64> winner = whole(double(neto) * values.winner);
    if (std::llabs(neto) > kMaxAmount || !labor || !winner)
        return std::nullopt;
    totals.labor = *labor;
    totals.winner = *winner;
    totals.subtotal = neto + *labor + *winner;
    if (requiresIva) {
        const std::optional<qint64> iva = whole(double(totals.subtotal) * values.iva / 100.0);
        if (!iva)
            return std::nullopt;
        totals.iva = *iva;
    }
    totals.total = totals.subtotal + totals.iva;
    if (std::llabs(totals.subtotal) > kMaxAmount || std::llabs(totals.total) > kMaxAmount)
        return std::nullopt;
    totals.suggestedDeposit = Amounts::roundHalfEven(double(totals.total) / 2.0);
    return totals;
}

std::optional<qint64> lineTotal(qint64 quantity, qint64 unitPrice) {
    qint64 product = 0;
    if (quantity < 0 || unitPrice < 0 || __builtin_mul_overflow(quantity, unitPrice, &product) ||
        product > kMaxAmount)
        return std::nullopt;
    return product;
}

} // namespace InvoiceMath

int InvoiceDraft::liveLines() const {
    int live = 0;
    for (const InvoiceLine& line : lines)
        live += line.deleted ? 0 : 1;
    return live;
}

namespace InvoiceSave {

C_Project::Header header(const InvoiceDraft& draft, qint64 userId) {
    C_Project::Header header;
    header.CampoType_Operator = draft.kind;
    header.Id_Client = draft.client.id;
    header.Description = draft.description;
    header.CreateDate = draft.date;
    header.TimeOfManufacture = draft.days;
    header.VR_Inputs = draft.totals.neto;
    header.VR_Labor = draft.totals.labor;
    header.VR_Winner = draft.totals.winner;
    header.VR_Subtotal = draft.totals.subtotal;
    header.VR_Iva = draft.totals.iva;
    header.VR_Total = draft.totals.total;
    header.VR_Abono = draft.isInvoice() ? draft.deposit : 0;
    header.VR_Saldo = draft.isInvoice() ? draft.balance : 0;
    header.Id_User = userId;
    return header;
}

QVector<C_Project::Line> lines(const InvoiceDraft& draft) {
    QVector<C_Project::Line> out;
    for (const InvoiceLine& line : draft.lines) {
        if (!line.deleted)
            out.append({line.description, line.measure, QString::number(line.quantity),
                        QString::number(line.unitPrice), QString::number(line.total)});
    }
    return out;
}

std::optional<C_Project::Saved> store(const InvoiceDraft& draft, qint64 userId) {
    return C_Project().Save_Project(header(draft, userId), lines(draft));
}

SaleDocuments::DocumentValues documentValues(const InvoiceDraft& draft, qint64 number) {
    SaleDocuments::DocumentValues values;
    values.number = QString::number(number);
    values.date = draft.date;
    values.deliveryDate = draft.deliveryDate;
    values.clientName = draft.client.name;
    values.clientDocument = draft.client.document;
    values.clientAddress = draft.client.address;
    values.clientPhone = draft.client.phone;
    values.description = draft.description;
    values.subtotal = draft.totals.subtotal;
    values.iva = draft.totals.iva;
    values.total = draft.totals.total;
    values.deposit = draft.isInvoice() ? draft.deposit : 0;
    values.balance = draft.isInvoice() ? draft.balance : 0;
    values.days = draft.daysText;
    values.requiresIva = draft.totals.ivaApplied;
    return values;
}

QString writeDocuments(const InvoiceDraft& draft, qint64 number,
                       const std::function<void(const QString&)>& progress) {
    const SaleDocuments::DocumentValues values = documentValues(draft, number);
    auto tell = [&progress](const QString& text) {
        if (progress)
            progress(text);
    };
    if (!draft.isInvoice())
        return SaleDocuments::export_cotizacion(values).error;
    tell(SaleDocuments::kGeneratingInvoice);
    const SaleDocuments::DocumentResult invoice = SaleDocuments::export_factura(values);
    if (!invoice.ok())
        return invoice.error;
    tell(SaleDocuments::kGeneratingCollection);
    return SaleDocuments::export_CCobro(values).error;
}

} // namespace InvoiceSave
