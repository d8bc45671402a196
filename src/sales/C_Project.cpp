#include "C_Project.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "IdList.h"
#include "Messages.h"
#include "Session.h"

#include <QLocale>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace {

const QString kNoEntry = QStringLiteral("El insumo NO existe!!!");
const QString kNoReceipt = QStringLiteral("El recibo ingresado NO existe!!!");
const QString kAll = QStringLiteral("All");

QString data() {
    return C_Connections().StringConnect_Access();
}
QString consult() {
    return C_Connections().StringConnect_Access_consult();
}

std::optional<RecordArray> fetch(const QString& sql, const QVariantList& values) {
    return Db::rowFetch(data(), {sql, values}, {kNoEntry});
}

qint64 count(const QString& sql, const QVariantList& values) {
    return Db::valueFetch(consult(), {sql, values}, {kNoReceipt});
}

// An open invoice. The index Project_Kind_State_Number serves the open invoices in the order
// of their numbers.
const QString kOpenInvoice =
    QStringLiteral("Project.CampoType_Operator = 'Factura' AND Project.State_Project = 'inicial'");
const QString kOpenInvoices = QStringLiteral(" WHERE ") + kOpenInvoice;
const QString kOpenInvoicesOrder = QStringLiteral(" ORDER BY Project.Id_Operator, Project.Id");

// The client's name as the open invoices show it: a project whose client row is gone is still
// listed, with a mark for the name (bound as a value).
const QString kClientShown =
    QStringLiteral("CASE WHEN Client.Id IS NULL THEN ? ELSE Client.Name END");
const QString kOpenInvoicesFrom =
    QStringLiteral(" FROM Project LEFT JOIN Client ON Client.Id = Project.Id_Client");
const QString kOpenInvoiceFields = QStringLiteral("SELECT Project.Id_Operator, ") + kClientShown +
                                   QStringLiteral(", Project.VR_Total, Project.Id") +
                                   kOpenInvoicesFrom;

// The highest number stored for a kind, answered by the (kind, number) index.
const QString kHighestStored = QStringLiteral(
    "(SELECT coalesce(max(Id_Operator), 0) FROM Project WHERE CampoType_Operator = ?)");

const QString kClientProjects = QStringLiteral(" FROM Project WHERE Project.Id_Client = ?");
const QString kOfKind = QStringLiteral(" AND Project.CampoType_Operator = ?");

Db::Statement insertProject(const C_Project::Header& header) {
    return {QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                           "Id_Client, Description, CreateDate, TimeOfManufacture, VR_Inputs, "
                           "VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, "
                           "VR_Saldo, Id_User) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {header.CampoType_Operator, C_Project::stateForKind(header.CampoType_Operator),
             header.Id_Operator, header.Id_Client, header.Description,
             Dates::toStored(header.CreateDate), header.TimeOfManufacture, header.VR_Inputs,
             header.VR_Labor, header.VR_Winner, header.VR_Subtotal, header.VR_Iva, header.VR_Total,
             header.VR_Abono, header.VR_Saldo, header.Id_User}};
}

Db::Statement insertLine(qint64 Id_Project, const QString& kind, const C_Project::Line& line) {
    return {QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, "
                           "Measure, Quantity, VR_Unit, VR_Total, Id_Price_List) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {Id_Project, kind, line.Description, line.Measure, line.Quantity, line.VR_Unit,
             line.VR_Total,
             line.Id_Price_List ? QVariant(*line.Id_Price_List)
                                : QVariant(QMetaType::fromType<qint64>())}};
}

// An amount past the program's one limit is never stored.
bool refuseBeyondLimit(const C_Project::Header& h, const QVector<C_Project::Line>& lines) {
    if (Amounts::refuseBeyondLimit({h.VR_Inputs, h.VR_Labor, h.VR_Winner, h.VR_Subtotal, h.VR_Iva,
                                    h.VR_Total, h.VR_Abono, h.VR_Saldo}))
        return true;
    for (const C_Project::Line& line : lines) {
        if (Amounts::refuseBeyondLimit({line.Quantity, line.VR_Unit, line.VR_Total}))
            return true;
    }
    return false;
}

// A project without a readable date would never expire nor show its day: it is not stored.
bool refuseInvalidDate(const QDate& date) {
    if (date.isValid())
        return false;
    Messages::show(QStringLiteral("La fecha del proyecto no es válida; no se guardó."),
                   Messages::Icon::Warning, Messages::Buttons::Ok, QStringLiteral("Error"));
    return true;
}

// Marks the quotation invoiced by the invoice `invoiceId` inside the invoice's save. The
// update itself is the guard: it changes the quotation only while no invoice has it (and, when
// its lines were not priced again, while it has not expired), so of two counters invoicing it
// at once the second finds it taken once the first commits. Empty when marked, else why not
// (the transaction is then left uncommitted). After a failed statement the commit reports it.
QString markInvoiced(Db::WriteTransaction& transaction, const C_Project::FromQuotation& from,
                     qint64 invoiceId) {
    const QDate today = QDate::currentDate();
    const QString notExpired =
        from.repriced ? QString()
                      : QStringLiteral(" AND Project.State_Project IS DISTINCT FROM 'Expiro'"
                                       " AND Project.CreateDate >= ?");
    QVariantList values{invoiceId, from.Id};
    if (!from.repriced)
        values << Dates::toStored(today.addDays(-C_Project::kQuotationValidDays));
    const std::optional<RecordArray> marked =
        transaction.select({QStringLiteral("UPDATE Project SET Id_Invoice = ? WHERE Project.Id = ?"
                                           " AND Project.CampoType_Operator = 'Cotización'"
                                           " AND Project.Id_Invoice IS NULL") +
                                notExpired + QStringLiteral(" RETURNING Project.Id"),
                            values});
    if (!marked || !marked->isEmpty())
        return {};
    const std::optional<RecordArray> quotation = transaction.select(
        {QStringLiteral("SELECT Quotation.Id_Operator, Invoice.Id_Operator"
                        " FROM Project Quotation LEFT JOIN Project Invoice"
                        " ON Invoice.Id = Quotation.Id_Invoice WHERE Quotation.Id = ?"
                        " AND Quotation.CampoType_Operator = 'Cotización'"),
         {from.Id}});
    if (!quotation || quotation->isEmpty())
        return QStringLiteral("La cotización ya no está en la base de datos; no se guardó nada.");
    const qint64 number = quotation->number(0, 0);
    if (!quotation->value(1, 0).isNull())
        return C_Project::invoicedText(number, quotation->number(1, 0)) +
               QStringLiteral(" No se guardó nada.");
    return C_Project::expiredText(number);
}

} // namespace

const QString C_Project::kMissingClient = QStringLiteral("(cliente eliminado)");
const QString C_Project::kClientGone =
    QStringLiteral("El cliente ya no existe: fue eliminado después de buscarlo. El proyecto no se "
                   "guardó; busque el cliente de nuevo.");
const QString C_Project::kNotOpen =
    QStringLiteral("La factura ya no está abierta: otra conciliación la cerró. No se guardó nada.");

bool C_Project::quotationExpired(const QString& state, const QDate& stored, const QDate& today) {
    return state == QStringLiteral("Expiro") || !stored.isValid() ||
           stored < today.addDays(-kQuotationValidDays);
}

QString C_Project::invoicedText(qint64 quotation, qint64 invoice) {
    return QStringLiteral("La cotización N° %1 ya fue facturada en la factura N° %2.")
        .arg(quotation)
        .arg(invoice);
}

QString C_Project::expiredText(qint64 quotation) {
    return QStringLiteral("La cotización N° %1 expiró: factúrela a PRECIOS DE HOY o recotícela.")
        .arg(quotation);
}

QString C_Project::stateForKind(const QString& kind) {
    if (kind == QStringLiteral("Factura"))
        return QStringLiteral("inicial");
    if (kind == QStringLiteral("Cotización"))
        return QStringLiteral("valida");
    if (kind == QStringLiteral("Venta"))
        return QStringLiteral("Cancelado");
    return QStringLiteral("");
}

QDate C_Project::screenDate(const QString& text) {
    const QLocale locale;
    QDate date = locale.toDate(text.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        return Dates::fromStored(text);
    // A two-digit year reads as 19yy; it belongs to the century around today.
    if (!locale.dateFormat(QLocale::ShortFormat).contains(QStringLiteral("yyyy"))) {
        const int earliest = QDate::currentDate().year() - 80;
        while (date.year() < earliest)
            date = date.addYears(100);
    }
    return date;
}

Db::Statement C_Project::openInvoicesStatement() {
    return {kOpenInvoiceFields + kOpenInvoices + kOpenInvoicesOrder, {kMissingClient}};
}

std::optional<RecordArray> C_Project::Charge_GProject() const {
    const Db::Statement statement = openInvoicesStatement();
    return fetch(statement.sql, statement.values);
}

std::optional<RecordArray> C_Project::OpenInvoiceIds() const {
    return fetch(
        QStringLiteral("SELECT Project.Id FROM Project") + kOpenInvoices + kOpenInvoicesOrder, {});
}

Db::Statement C_Project::widestOpenInvoicesStatement(int field, int most) {
    if (field == 1) {
        // The clients are walked from the longest name down (the index of the names' lengths),
        // each with its open invoices (the index of a client's projects by kind and state),
        // until enough invoices are found; the joined table comes first for that.
        return {QStringLiteral("SELECT Project.Id, length(Client.Name) FROM Client CROSS JOIN "
                               "Project WHERE Project.Id_Client = Client.Id AND ") +
                    kOpenInvoice +
                    QStringLiteral(" ORDER BY length(Client.Name) DESC, Client.Id DESC LIMIT %1")
                        .arg(most),
                {}};
    }
    // Numbers are written as their digits: the greatest is the widest. Both are read through
    // an index that holds the open invoices in that order (equal ones too: the walk stops after
    // `most` rows).
    const QString measure =
        field == 0 ? QStringLiteral("Project.Id_Operator") : QStringLiteral("Project.VR_Total");
    return {QStringLiteral("SELECT Project.Id, ") + measure + QStringLiteral(" FROM Project") +
                kOpenInvoices +
                QStringLiteral(" ORDER BY 2 DESC, Project.Id DESC LIMIT %1").arg(most),
            {}};
}

std::optional<RecordArray> C_Project::WidestOpenInvoiceTexts(int field, int most) const {
    if (field < 0 || field > 2 || most < 1)
        return std::nullopt;
    Db::ReadReport report{kNoEntry};
    report.silentNoRow = true;
    const std::optional<RecordArray> widest =
        Db::rowFetch(data(), widestOpenInvoicesStatement(field, most), report);
    return field == 1 ? withMissingClients(widest, most, report) : widest;
}

std::optional<RecordArray> C_Project::withMissingClients(const std::optional<RecordArray>& named,
                                                         int most,
                                                         const Db::ReadReport& report) const {
    // An invoice whose client is gone shows a mark instead of a name. Its invoices are looked
    // for only when the mark could be among the `most` longest texts, which on a workshop's
    // long names it is not: finding them reads every open invoice.
    const qint64 markLength = kMissingClient.size();
    const qint64 found = named ? named->rowCount() : 0;
    if (found == most && named->number(1, found - 1) > markLength)
        return named;
    const std::optional<RecordArray> orphans = Db::rowFetch(
        data(),
        {QStringLiteral("SELECT Project.Id, %1 FROM Project LEFT JOIN Client ON Client.Id = "
                        "Project.Id_Client WHERE Client.Id IS NULL AND ")
                 .arg(markLength) +
             kOpenInvoice + QStringLiteral(" ORDER BY Project.Id LIMIT %1").arg(most),
         {}},
        report);
    if (!orphans)
        return named;
    if (!named)
        return orphans;
    // Both, the longest first, as one query would have given them.
    QVector<QPair<qint64, qint64>> merged; // minus the length, and the Id
    for (const RecordArray* rows : {&*named, &*orphans}) {
        for (qint64 r = 0; r < rows->rowCount(); ++r)
            merged.append({-rows->number(1, r), rows->number(0, r)});
    }
    std::sort(merged.begin(), merged.end());
    QVector<QVariant> cells;
    for (int r = 0; r < std::min<int>(most, int(merged.size())); ++r)
        cells << merged.at(r).second << -merged.at(r).first;
    return RecordArray(2, std::move(cells));
}

std::optional<RecordArray> C_Project::OpenInvoiceRows(const QVector<qint64>& ids) const {
    if (ids.isEmpty() || ids.size() > IdList::kMostPerStatement)
        return std::nullopt;
    QVariantList values{kMissingClient};
    values += IdList::values(ids);
    Db::ReadReport report{kNoEntry};
    // An invoice closed meanwhile keeps its row; one deleted is simply not there.
    report.silentNoRow = true;
    return Db::rowFetch(
        data(),
        {kOpenInvoiceFields +
             QStringLiteral(" WHERE Project.Id IN (%1)").arg(IdList::placeholders(int(ids.size()))),
         values},
        report);
}

qint64 C_Project::Q_Charge_GProject() const {
    return count(QStringLiteral("SELECT count(*) FROM Project") + kOpenInvoices, {});
}

QString C_Project::Update_Project(qint64 id) const {
    return Db::writeStatement(data(),
                              {QStringLiteral("UPDATE Project SET State_Project = 'Cancelado' "
                                              "WHERE Project.Id = ?"),
                               {id}});
}

Db::Statement C_Project::detailsStatement(qint64 Id_Project) {
    return {QStringLiteral("SELECT Project_Detail.Description, Project_Detail.Measure, "
                           "Project_Detail.Quantity, Project_Detail.VR_Unit, "
                           "Project_Detail.VR_Total FROM Project_Detail "
                           "WHERE Project_Detail.Id_Project = ? ORDER BY Project_Detail.Id"),
            {Id_Project}};
}

std::optional<RecordArray> C_Project::SearchDetailsProject(qint64 Id_Project) const {
    const Db::Statement details = detailsStatement(Id_Project);
    return fetch(details.sql, details.values);
}

std::optional<RecordArray> C_Project::SearchDetailsProject_ID(qint64 Id_Project) const {
    return fetch(QStringLiteral("SELECT Project_Detail.Id FROM Project_Detail "
                                "WHERE Project_Detail.Id_Project = ? ORDER BY Project_Detail.Id"),
                 {Id_Project});
}

qint64 C_Project::Q_SearchDetailsProject(qint64 Id_Project) const {
    return count(QStringLiteral("SELECT count(Project_Detail.Id) FROM Project_Detail "
                                "WHERE Project_Detail.Id_Project = ?"),
                 {Id_Project});
}

std::optional<RecordArray> C_Project::DateProjectDetail(qint64 Id_Project) const {
    return fetch(QStringLiteral("SELECT Project.Description, Project.VR_Total, Project.VR_Saldo"
                                " FROM Project WHERE Project.Id = ?"
                                " AND Project.CampoType_Operator = 'Factura'"),
                 {Id_Project});
}

QString C_Project::Update_DatailProject(qint64 id, const QString& NumberProviderFact,
                                        qint64 Vr_FactProvider, qint64 Winner_Loser) const {
    return Db::writeStatement(data(),
                              {QStringLiteral("UPDATE Project_Detail SET NumberProviderFact = ?, "
                                              "Vr_FactProvider = ?, Winner_Loser = ? "
                                              "WHERE Project_Detail.Id = ?"),
                               {NumberProviderFact, Vr_FactProvider, Winner_Loser, id}});
}

std::optional<RecordArray> C_Project::SearchProjectClient(qint64 Id_Client,
                                                          const QString& TypeOperative,
                                                          const QString& alsoColumn) const {
    const QString columns =
        QStringLiteral("SELECT Project.Description, Project.CreateDate, Project.VR_Total,"
                       " Project.State_Project, Project.Id_Operator, Project.Id,"
                       " (SELECT Invoice.Id_Operator FROM Project Invoice"
                       " WHERE Invoice.Id = Project.Id_Invoice)") +
        (alsoColumn.isEmpty() ? QString() : QStringLiteral(", ") + alsoColumn);
    const QString order = QStringLiteral(" ORDER BY Project.Id");
    if (TypeOperative == kAll)
        return fetch(columns + kClientProjects + order, {Id_Client});
    return fetch(columns + kClientProjects + kOfKind + order, {Id_Client, TypeOperative});
}

qint64 C_Project::Q_SearchProjectClient(qint64 Id_Client, const QString& TypeOperative) const {
    const QString columns = QStringLiteral("SELECT count(Project.Id)");
    if (TypeOperative == kAll)
        return count(columns + kClientProjects, {Id_Client});
    return count(columns + kClientProjects + kOfKind, {Id_Client, TypeOperative});
}

qint64 C_Project::Q_Project(const QString& Type_operator) const {
    return count(QStringLiteral("SELECT count(Project.Id_Operator) FROM Project "
                                "WHERE Project.CampoType_Operator = ?"),
                 {Type_operator});
}

qint64 C_Project::Next_Number(const QString& Type_operator) const {
    const QString counter =
        QStringLiteral("coalesce((SELECT Last FROM Project_Counter WHERE Kind = ?), 0)");
    return count(QStringLiteral("SELECT ") +
                     Db::dialect(consult()).greatest(counter, kHighestStored) +
                     QStringLiteral(" + 1"),
                 {Type_operator, Type_operator});
}

std::optional<C_Project::Saved>
C_Project::Save_Project(const Header& header, const QVector<Line>& lines,
                        const std::optional<FromQuotation>& from) const {
    if (refuseInvalidDate(header.CreateDate) || refuseWithoutUser(header.Id_User) ||
        refuseBeyondLimit(header, lines))
        return std::nullopt;
    bool clientGone = false;
    QString quotationRefused;
    std::optional<qint64> id;
    Header numbered = header;
    QString result;
    {
        Db::WriteTransaction transaction(data());
        // The client the screen searched may have been deleted since. Once read here it can no
        // longer go before the commit (the write lock taken at the start, or the row's own lock).
        const std::optional<RecordArray> client =
            transaction.select({QStringLiteral("SELECT Client.Id FROM Client WHERE Client.Id = ?") +
                                    transaction.dialect().keptUntilCommit(),
                                {header.Id_Client}});
        clientGone = client && client->isEmpty();
        if (!clientGone) {
            // A second counter waits for the write lock until this save is committed or rolled
            // back (and then the number is free again). The counter never falls behind a number
            // already stored (a row written by other means would otherwise make every later save
            // of the kind collide with it).
            const std::optional<RecordArray> taken = transaction.select(
                {QStringLiteral("INSERT INTO Project_Counter (Kind, Last) VALUES (?, ") +
                     kHighestStored +
                     QStringLiteral(" + 1) ON CONFLICT (Kind) DO UPDATE SET Last = ") +
                     transaction.dialect().greatest(QStringLiteral("Project_Counter.Last"),
                                                    kHighestStored) +
                     QStringLiteral(" + 1 RETURNING Last"),
                 {header.CampoType_Operator, header.CampoType_Operator,
                  header.CampoType_Operator}});
            numbered.Id_Operator = taken && taken->rowCount() > 0 ? taken->number(0, 0) : 0;
            id = transaction.insert(insertProject(numbered));
            for (const Line& line : lines)
                transaction.exec(insertLine(id.value_or(0), header.CampoType_Operator, line));
            if (from && id)
                quotationRefused = markInvoiced(transaction, *from, *id);
            if (quotationRefused.isEmpty())
                result = transaction.commit();
        }
    }
    if (!quotationRefused.isEmpty()) {
        Messages::show(quotationRefused, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Error"));
        return std::nullopt;
    }
    if (clientGone) {
        Messages::show(kClientGone, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Error"));
        return std::nullopt;
    }
    if (result != Db::kOk || !id)
        return std::nullopt;
    return Saved{*id, numbered.Id_Operator};
}

QString C_Project::Finish_Reconciliation(qint64 Id_Project, const QVector<Reconciliation>& lines,
                                         bool* notOpen) const {
    for (const Reconciliation& line : lines) {
        if (Amounts::refuseBeyondLimit({line.Vr_FactProvider, line.Winner_Loser}))
            return {};
    }
    bool closed = false;
    bool incomplete = false;
    QString result;
    {
        Db::WriteTransaction transaction(data());
        // Another counter, or an earlier pass of this screen, may have closed the invoice since
        // it was listed: a closed invoice is never reconciled again.
        const std::optional<RecordArray> open = transaction.select(
            {QStringLiteral("SELECT Project.Id FROM Project WHERE Project.Id = ? AND ") +
                 kOpenInvoice,
             {Id_Project}});
        closed = open && open->isEmpty();
        const std::optional<RecordArray> stored =
            closed ? std::nullopt
                   : transaction.select({QStringLiteral("SELECT Project_Detail.Id FROM "
                                                        "Project_Detail WHERE "
                                                        "Project_Detail.Id_Project = ?"),
                                         {Id_Project}});
        if (stored) {
            QSet<qint64> storedIds;
            for (qint64 row = 0; row < stored->rowCount(); ++row)
                storedIds.insert(stored->number(0, row));
            QSet<qint64> givenIds;
            for (const Reconciliation& line : lines)
                givenIds.insert(line.id);
            incomplete = givenIds != storedIds || givenIds.size() != lines.size();
        }
        if (!closed && !incomplete) {
            // After a failed read every step is skipped and the commit reports it.
            for (const Reconciliation& line : lines)
                transaction.exec(
                    {QStringLiteral("UPDATE Project_Detail SET "
                                    "NumberProviderFact = ?, Vr_FactProvider = ?, "
                                    "Winner_Loser = ? WHERE Project_Detail.Id = ?"),
                     {line.NumberProviderFact, line.Vr_FactProvider, line.Winner_Loser, line.id}});
            transaction.exec({QStringLiteral("UPDATE Project SET State_Project = 'Cancelado' "
                                             "WHERE Project.Id = ?"),
                              {Id_Project}});
            result = transaction.commit();
        }
    }
    if (notOpen)
        *notOpen = closed;
    if (closed || incomplete) {
        Messages::show(closed ? kNotOpen
                              : QStringLiteral("La conciliación debe incluir cada línea del "
                                               "proyecto una sola vez; no se guardó."),
                       Messages::Icon::Warning, Messages::Buttons::Ok, QStringLiteral("Error"));
        return {};
    }
    return result;
}
