/*
 * Reads a stored quotation back and turns it into an invoice draft or a new quotation.
 * idOfNumber() maps a quotation's printed number to its Project.Id. load() reads the quotation,
 * its client and its lines in one read transaction, and invoiceDraft() lays them into a draft
 * dated today with the current billing values. reprice() replaces the line prices with those now
 * on the price list. requote() runs load, the billing values, invoiceDraft, reprice, store and
 * writeDocuments in that order to save a fresh quotation.
 */
#include "QuotationInvoicing.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "IdList.h"

#include <QHash>

namespace QuotationInvoicing {

namespace {

const QString kQuotation = QStringLiteral("Cotización");

// These are column indexes of kQuotationRow, in the order of its SELECT list.
enum Field {
    Kind,
    Number,
    CreateDate,
    Days,
    Description,
    Iva,
    State,
    InvoiceNumber,
    ClientId,
    ClientName,
    ClientType,
    ClientDocument,
    ClientAddress,
    ClientPhone,
    ClientEmail,
    ClientObservations,
};

// The quotation with the number of its invoice and its client (the client's fields are empty
// when its row is gone).
const QString kQuotationRow = QStringLiteral(
    "SELECT Project.CampoType_Operator, Project.Id_Operator, Project.CreateDate,"
    " Project.TimeOfManufacture, Project.Description, Project.VR_Iva, Project.State_Project,"
    " (SELECT Invoice.Id_Operator FROM Project Invoice WHERE Invoice.Id = Project.Id_Invoice),"
    " Client.Id, Client.Name, TC_Document.Description, Client.Documents, Client.StreetAddress,"
    " Client.Phone, Client.Email, Client.Observations"
    " FROM Project LEFT JOIN Client ON Client.Id = Project.Id_Client"
    " LEFT JOIN TC_Document ON TC_Document.Id = Client.IdDocument WHERE Project.Id = ?");

// Ordered by detail Id, so the lines come back in the order they were stored.
const QString kLines = QStringLiteral(
    "SELECT Project_Detail.Description, Project_Detail.Measure, Project_Detail.Quantity,"
    " Project_Detail.VR_Unit, Project_Detail.VR_Total, Project_Detail.Id_Price_List"
    " FROM Project_Detail WHERE Project_Detail.Id_Project = ? ORDER BY Project_Detail.Id");

QString named(qint64 number) {
    return QStringLiteral("La cotización N° %1").arg(number);
}

} // namespace

std::optional<qint64> idOfNumber(qint64 number, QString* refusal) {
    refusal->clear();
    Db::ReadTransaction read(C_Connections().StringConnect_Access_consult());
    // When several quotations share a number, the one with the lowest Project.Id is taken.
    const std::optional<RecordArray> found = read.select(
        {QStringLiteral("SELECT Project.Id FROM Project WHERE Project.CampoType_Operator = ?"
                        " AND Project.Id_Operator = ? ORDER BY Project.Id"),
         {kQuotation, number}});
    if (!read.finish() || !found)
        return std::nullopt;
    if (found->isEmpty()) {
        *refusal = QStringLiteral("No hay una cotización con el número %1.").arg(number);
        return std::nullopt;
    }
    return found->number(0, 0);
}

std::optional<Quotation> load(qint64 projectId, QString* refusal) {
    refusal->clear();
    Db::ReadTransaction read(C_Connections().StringConnect_Access_consult());
    const std::optional<RecordArray> row = read.select({kQuotationRow, {projectId}});
    const std::optional<RecordArray> lines = read.select({kLines, {projectId}});
    if (!read.finish() || !row || !lines)
        return std::nullopt;
    // A project that exists but is not a quotation gets the same refusal as one that is no longer
    // stored.
    if (row->isEmpty() || row->text(Kind, 0) != kQuotation) {
        *refusal = QStringLiteral("La cotización ya no está en la base de datos.");
        return std::nullopt;
    }
    Quotation q;
    q.id = projectId;
    q.number = row->number(Number, 0);
    // A quotation whose client row is gone is refused, since the draft needs that client's data.
    if (row->value(ClientId, 0).isNull()) {
        *refusal = named(q.number) + QStringLiteral(" es de un cliente que ya no está en la base "
                                                    "de datos.");
        return std::nullopt;
    }
    q.client.id = row->number(ClientId, 0);
    q.client.name = row->text(ClientName, 0);
    q.client.typeName = row->text(ClientType, 0);
    q.client.document = row->text(ClientDocument, 0);
    q.client.address = row->text(ClientAddress, 0);
    q.client.phone = row->text(ClientPhone, 0);
    q.client.email = row->text(ClientEmail, 0);
    q.client.observations = row->text(ClientObservations, 0);
    q.description = row->text(Description, 0);
    q.date = Dates::fromStored(row->text(CreateDate, 0));
    q.days = row->number(Days, 0);
    q.state = row->text(State, 0);
    // Only the IVA choice comes from the quotation; the IVA amount is computed again with today's
    // billing values.
    q.requiresIva = row->number(Iva, 0) != 0;
    // A quotation not yet invoiced has no invoice row, and 0 stands for none.
    q.invoiceNumber = row->value(InvoiceNumber, 0).isNull() ? 0 : row->number(InvoiceNumber, 0);
    for (qint64 r = 0; r < lines->rowCount(); ++r) {
        InvoiceLine line;
        line.description = lines->text(0, r);
        line.measure = lines->text(1, r);
        line.quantity = lines->number(2, r);
        line.unitPrice = lines->number(3, r);
        line.total = lines->number(4, r);
        // Lines stored without a price-list entry leave priceListId empty, and reprice() then
        // treats them as gone.
        if (!lines->value(5, r).isNull())
            line.priceListId = lines->number(5, r);
        q.lines.append(line);
    }
    return q;
}

std::optional<int> reprice(QVector<InvoiceLine>& lines, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    QVector<qint64> ids;
    for (const InvoiceLine& line : lines) {
        // Each entry is queried only once, even when several lines share it.
        if (line.priceListId && !ids.contains(*line.priceListId))
            ids.append(*line.priceListId);
    }
    // Each entry's price as it stands now; an entry whose price could not be read as a whole
    // number (set aside by an upgrade) has none.
    QHash<qint64, qint64> prices;
    Db::ReadTransaction read(C_Connections().StringConnect_Access_consult());
    // Ids are sent in batches of at most kMostPerStatement placeholders each. If that limit were
    // 100, for example, 250 ids would take three statements of 100, 100 and 50.
    for (int from = 0; from < ids.size(); from += IdList::kMostPerStatement) {
        const QVector<qint64> some = ids.mid(from, IdList::kMostPerStatement);
        const std::optional<RecordArray> found = read.select(
            {QStringLiteral("SELECT Suppliers_List_Prices.Id, Suppliers_List_Prices.Price"
                            " FROM Suppliers_List_Prices WHERE Suppliers_List_Prices.Id IN (") +
                 IdList::placeholders(int(some.size())) + QStringLiteral(")"),
             IdList::values(some)});
        if (!found)
            break; // reported by finish()
        for (qint64 r = 0; r < found->rowCount(); ++r) {
            if (!found->value(1, r).isNull())
                prices.insert(found->number(0, r), found->number(1, r));
        }
    }
    if (!read.finish())
        return std::nullopt;
    // The work is done on a copy, so a failed read or an oversize line leaves the caller's lines
    // as they were.
    QVector<InvoiceLine> priced = lines;
    int gone = 0;
    for (InvoiceLine& line : priced) {
        const auto price =
            line.priceListId ? prices.constFind(*line.priceListId) : prices.constEnd();
        // A line without an entry, or whose entry is missing or has a null price, keeps its quoted
        // price and is flagged.
        line.entryGone = price == prices.constEnd();
        if (line.entryGone) {
            // Only live lines count toward the returned number of gone entries.
            gone += line.deleted ? 0 : 1;
            continue;
        }
        // Deleted lines are priced too, so a deleted line can also stop the whole repricing as too
        // large.
        const std::optional<qint64> total = InvoiceMath::lineTotal(line.quantity, *price);
        if (!total) {
            if (tooLarge)
                *tooLarge = true;
            return std::nullopt;
        }
        line.unitPrice = *price;
        line.total = *total;
    }
    lines = priced;
    return gone;
}

InvoiceDraft invoiceDraft(const Quotation& quotation, const BillingValues& values,
                          const QDate& today) {
    InvoiceDraft draft;
    draft.kind = QStringLiteral("Factura");
    draft.client = quotation.client;
    draft.description = quotation.description;
    draft.date = today;
    draft.days = quotation.days;
    draft.daysText = QString::number(quotation.days);
    // The delivery day counts the quotation's days from today, not from the quotation's own date.
    draft.deliveryDate = today.addDays(quotation.days);
    draft.lines = quotation.lines;
    // The deposit starts at 0 and repriced starts false; pricing the lines again is left to the
    // caller.
    draft.values = values;
    draft.requiresIva = quotation.requiresIva;
    draft.quotationId = quotation.id;
    draft.quotationNumber = quotation.number;
    draft.quotationExpired = quotation.expired(today);
    return draft;
}

std::optional<Requoted> requote(qint64 quotationId, qint64 userId, QString* refusal) {
    const std::optional<Quotation> quotation = load(quotationId, refusal);
    if (!quotation)
        return std::nullopt;
    const std::optional<BillingValues> values = InvoiceMath::readBillingValues();
    // readBillingValues has already shown its message, so the refusal stays empty.
    if (!values)
        return std::nullopt;
    const QDate today = QDate::currentDate();
    InvoiceDraft draft = invoiceDraft(*quotation, *values, today);
    // Retyped after invoiceDraft, so store() saves this draft with no deposit, no balance and no
    // quotation link.
    draft.kind = kQuotation;
    draft.quotationId = 0; // a new quotation, not an invoice of the old one
    draft.quotationNumber = 0;
    bool tooLarge = false;
    const std::optional<int> gone = reprice(draft.lines, &tooLarge);
    // Only an oversize line gets a refusal text; a failed read leaves the refusal empty.
    if (!gone) {
        if (tooLarge)
            *refusal = Amounts::tooLargeText();
        return std::nullopt;
    }
    draft.repriced = true;
    const std::optional<C_Project::Saved> saved = InvoiceSave::store(draft, userId);
    if (!saved)
        return std::nullopt;
    // Documents are written after the save, under the number the save assigned. The stored
    // quotation stays even when a document fails; the writer's text is returned alongside it.
    return Requoted{*saved, *gone, InvoiceSave::writeDocuments(draft, saved->Id_Operator)};
}

} // namespace QuotationInvoicing
