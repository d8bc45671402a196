/*
 * Rebuilds the document values of a stored quotation or invoice from the database rather than from
 * a draft. load() reads the project with its client, its lines, the workshop and the current IVA
 * percentage in one read transaction. It refuses with a reason for the clerk when no documents can
 * be made, and derives the values the project row does not store. ivaRateOf() decides whether the
 * current percentage can be printed as the rate the save used.
 */
#include "ProjectDocuments.h"

#include "C_Connections.h"
#include "C_Project.h"
#include "C_Workshop.h"
#include "Database.h"
#include "Dates.h"

namespace ProjectDocuments {

namespace {

const QString kInvoice = QStringLiteral("Factura");
const QString kQuotation = QStringLiteral("Cotización");

// The project row with its client's (the client's Id is empty when its row is gone).
enum Field {
    // These are indexes into the columns of kProjectRow; their order must stay the same as its
    // SELECT list.
    Kind,
    Number,
    CreateDate,
    Days,
    Description,
    Inputs,
    Subtotal,
    Iva,
    Total,
    Deposit,
    Balance,
    ClientId,
    ClientName,
    ClientDocument,
    ClientAddress,
    ClientPhone,
};

const QString kProjectRow = QStringLiteral(
    "SELECT Project.CampoType_Operator, Project.Id_Operator, Project.CreateDate,"
    " Project.TimeOfManufacture, Project.Description, Project.VR_Inputs, Project.VR_Subtotal,"
    " Project.VR_Iva, Project.VR_Total, Project.VR_Abono, Project.VR_Saldo, Client.Id,"
    " Client.Name, Client.Documents, Client.StreetAddress, Client.Phone"
    " FROM Project LEFT JOIN Client ON Client.Id = Project.Id_Client WHERE Project.Id = ?");

// Reads only the billing row with Id 1. An empty result leaves the current rate unknown, and no
// rate is printed for a project with IVA.
const QString kIvaPercent = QStringLiteral("SELECT IVA FROM TC_OperatingValues WHERE Id = 1");

} // namespace

std::optional<Amounts::Decimal> ivaRateOf(qint64 subtotal, qint64 iva,
                                          const std::optional<Amounts::Decimal>& current) {
    // A project with no IVA amount prints a zero rate, whatever the current percentage is.
    if (iva == 0)
        return Amounts::Decimal{};
    // Example: subtotal 1800, stored IVA 342 and a current 19 percent give 342, so 19 is printed.
    // A current 16 percent gives 288, so no rate is printed.
    if (current && Amounts::percentOf(subtotal, *current) == iva)
        return current;
    return std::nullopt;
}

QString named(Documents::DocumentKind document, qint64 number) {
    return QStringLiteral("la %1 N° %2")
        .arg(document == Documents::DocumentKind::Quotation ? kQuotation : kInvoice)
        .arg(number);
}

std::optional<Documents::DocumentValues> load(qint64 projectId, QString* refusal) {
    refusal->clear();
    Db::ReadTransaction read(C_Connections().StringConnect_Access_consult());
    const std::optional<RecordArray> project = read.select({kProjectRow, {projectId}});
    const std::optional<RecordArray> lines = read.select(C_Project::detailsStatement(projectId));
    const std::optional<RecordArray> workshop = read.select(C_Workshop::searchStatement());
    const std::optional<RecordArray> billing = read.select({kIvaPercent, {}});
    // Any failed read returns with an empty refusal, since the read has already reported the
    // failure.
    if (!read.finish() || !project || !lines || !workshop || !billing)
        return std::nullopt;

    if (project->isEmpty()) {
        *refusal = QStringLiteral("El proyecto ya no está en la base de datos.");
        return std::nullopt;
    }
    const QString kind = project->text(Kind, 0);
    // Other kinds of project kept in the same table have no documents.
    if (kind != kInvoice && kind != kQuotation) {
        *refusal = QStringLiteral("Solo las cotizaciones y las facturas tienen documentos.");
        return std::nullopt;
    }
    Documents::DocumentValues v;
    v.kind = kind == kInvoice ? Documents::DocumentValues::Kind::Invoice
                              : Documents::DocumentValues::Kind::Quotation;
    v.number = project->number(Number, 0);
    if (project->value(ClientId, 0).isNull()) {
        *refusal = QStringLiteral("El cliente de %1 ya no está en la base de datos; sin sus "
                                  "datos no se pueden hacer sus documentos.")
                       .arg(named(v.document(), v.number));
        return std::nullopt;
    }
    v.date = Dates::fromStored(project->text(CreateDate, 0));
    // A null manufacturing time leaves days unset, so the delivery day below equals the project's
    // own day.
    if (!project->value(Days, 0).isNull())
        v.days = project->number(Days, 0);
    v.deliveryDate = v.date.addDays(v.days.value_or(0));
    v.clientName = project->text(ClientName, 0);
    v.clientDocument = project->text(ClientDocument, 0);
    v.clientAddress = project->text(ClientAddress, 0);
    v.clientPhone = project->text(ClientPhone, 0);
    v.description = project->text(Description, 0);
    for (qint64 r = 0; r < lines->rowCount(); ++r)
        v.lines.append({lines->text(0, r), lines->text(1, r), lines->number(2, r),
                        lines->number(3, r), lines->number(4, r)});
    v.materials = project->number(Inputs, 0);
    v.subtotal = project->number(Subtotal, 0);
    // Labour is derived the same way the draft derives it, so it includes the profit amount.
    v.labour = v.subtotal - v.materials;
    v.iva = project->number(Iva, 0);
    v.total = project->number(Total, 0);
    v.deposit = project->number(Deposit, 0);
    v.balance = project->number(Balance, 0);
    // Whether IVA was required is not stored; a nonzero IVA amount stands for it.
    v.requiresIva = v.iva != 0;
    const std::optional<Amounts::Decimal> current =
        billing->isEmpty() ? std::nullopt : Amounts::decimal(billing->text(0, 0));
    v.ivaRate = ivaRateOf(v.subtotal, v.iva, current);
    v.workshop = workshop->isEmpty() ? WorkshopDetails{} : C_Workshop::detailsAt(*workshop, 0);
    return v;
}

} // namespace ProjectDocuments
