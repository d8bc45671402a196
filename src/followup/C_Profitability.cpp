#include "C_Profitability.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"

namespace {

const QString kNoEntry = QStringLiteral("El insumo NO existe!!!");

// A line's real value: the provider's invoice when the reconciliation stored one, else what
// the line was invoiced at. Amounts are whole-number columns; a line not reconciled holds none.
const QString kLineReal =
    QStringLiteral("COALESCE(Project_Detail.Vr_FactProvider, Project_Detail.VR_Total)");

// The closed invoices of the range. The index Project_Kind_State_Date serves it.
const QString kClosedInRange = QStringLiteral(" WHERE Project.CampoType_Operator = 'Factura'"
                                              " AND Project.State_Project = 'Cancelado'"
                                              " AND Project.CreateDate BETWEEN ? AND ?");

// What the materials of one project really cost, found through Project_Detail_Project.
QString realMaterialsOfProject() {
    return QStringLiteral("(SELECT COALESCE(SUM(") + kLineReal +
           QStringLiteral(
               "), 0) FROM Project_Detail WHERE Project_Detail.Id_Project = Project.Id)");
}

std::optional<RecordArray> fetch(const QString& sql, const QDate& from, const QDate& to,
                                 bool* none) {
    Db::ReadReport report{kNoEntry};
    report.silentNoRow = true;
    report.noRowSeen = none;
    return Db::rowFetch(C_Connections().StringConnect_Access_consult(),
                        {sql, {Dates::toStored(from), Dates::toStored(to)}}, report);
}

// Runs a view's statement and turns each row into an entry; an empty view when no row
// matched, nullopt when the statement failed.
template <typename Entry, typename Read>
std::optional<QVector<Entry>> view(const QString& sql, const QDate& from, const QDate& to,
                                   Read read) {
    bool none = false;
    const std::optional<RecordArray> rows = fetch(sql, from, to, &none);
    if (!rows) {
        if (none)
            return QVector<Entry>{};
        return std::nullopt;
    }
    QVector<Entry> out;
    out.reserve(int(rows->rowCount()));
    for (qint64 row = 0; row < rows->rowCount(); ++row)
        out.append(read(*rows, row));
    return out;
}

// Fields first..first+4: invoiced materials, real materials, labour, profit, subtotal.
C_Profitability::Amounts amountsAt(const RecordArray& rows, qint64 row, int first) {
    C_Profitability::Amounts amounts;
    amounts.invoicedMaterials = rows.number(first, row);
    amounts.realMaterials = rows.number(first + 1, row);
    amounts.labour = rows.number(first + 2, row);
    amounts.profit = rows.number(first + 3, row);
    amounts.subtotal = rows.number(first + 4, row);
    return amounts;
}

} // namespace

std::optional<double> C_Profitability::Amounts::realMargin() const {
    if (subtotal <= 0)
        return std::nullopt;
    return double(realProfit()) * 100.0 / double(subtotal);
}

void C_Profitability::Amounts::add(const Amounts& other) {
    invoicedMaterials += other.invoicedMaterials;
    realMaterials += other.realMaterials;
    labour += other.labour;
    profit += other.profit;
    subtotal += other.subtotal;
}

qint64 C_Profitability::Material::averageDifference() const {
    return lines > 0 ? ::Amounts::divided(invoiced - real, lines) : 0;
}

std::optional<QVector<C_Profitability::Job>> C_Profitability::Charge_Jobs(const QDate& from,
                                                                          const QDate& to) const {
    // A job whose client row is missing still counts in the totals.
    const QString sql =
        QStringLiteral("SELECT Project.Id_Operator, Client.Name, Project.CreateDate,"
                       " Project.VR_Inputs, ") +
        realMaterialsOfProject() +
        QStringLiteral(", Project.VR_Labor, Project.VR_Winner, Project.VR_Subtotal"
                       " FROM Project LEFT JOIN Client ON Client.Id = Project.Id_Client") +
        kClosedInRange +
        QStringLiteral(" ORDER BY Project.CreateDate, Project.Id_Operator, Project.Id");
    return view<Job>(sql, from, to, [](const RecordArray& rows, qint64 row) {
        Job job;
        job.Id_Operator = rows.number(0, row);
        job.client = rows.text(1, row);
        job.date = Dates::fromStored(rows.text(2, row));
        job.amounts = amountsAt(rows, row, 3);
        return job;
    });
}

std::optional<QVector<C_Profitability::Month>>
C_Profitability::Charge_Months(const QDate& from, const QDate& to) const {
    const QString sql = QStringLiteral("SELECT substr(Project.CreateDate, 1, 7) AS Month, count(*),"
                                       " SUM(Project.VR_Inputs), SUM(") +
                        realMaterialsOfProject() +
                        QStringLiteral("), SUM(Project.VR_Labor), SUM(Project.VR_Winner),"
                                       " SUM(Project.VR_Subtotal) FROM Project") +
                        kClosedInRange + QStringLiteral(" GROUP BY Month ORDER BY Month");
    return view<Month>(sql, from, to, [](const RecordArray& rows, qint64 row) {
        Month month;
        month.month = Dates::fromStored(rows.text(0, row) + QStringLiteral("-01"));
        month.jobs = rows.number(1, row);
        month.amounts = amountsAt(rows, row, 2);
        return month;
    });
}

std::optional<QVector<C_Profitability::Material>>
C_Profitability::Charge_Materials(const QDate& from, const QDate& to) const {
    const QString invoiced = QStringLiteral("SUM(Project_Detail.VR_Total)");
    const QString real = QStringLiteral("SUM(Project_Detail.Vr_FactProvider)");
    const QString sql =
        QStringLiteral("SELECT Project_Detail.Description, Project_Detail.Measure, count(*), ") +
        invoiced + QStringLiteral(", ") + real +
        QStringLiteral(" FROM Project INNER JOIN Project_Detail"
                       " ON Project_Detail.Id_Project = Project.Id") +
        kClosedInRange +
        QStringLiteral(" AND Project_Detail.Vr_FactProvider IS NOT NULL"
                       " GROUP BY Project_Detail.Description, Project_Detail.Measure"
                       " ORDER BY (") +
        invoiced + QStringLiteral(" - ") + real +
        QStringLiteral(") * 1.0 / count(*), Project_Detail.Description, Project_Detail.Measure");
    return view<Material>(sql, from, to, [](const RecordArray& rows, qint64 row) {
        Material material;
        material.description = rows.text(0, row);
        material.measure = rows.text(1, row);
        material.lines = rows.number(2, row);
        material.invoiced = rows.number(3, row);
        material.real = rows.number(4, row);
        return material;
    });
}

std::optional<C_Profitability::Report> C_Profitability::Charge_Report(const QDate& from,
                                                                      const QDate& to) const {
    Report report;
    report.from = from;
    report.to = to;
    std::optional<QVector<Job>> jobs = Charge_Jobs(from, to);
    if (!jobs)
        return std::nullopt;
    report.jobs = std::move(*jobs);
    if (report.jobs.isEmpty())
        return report; // nothing closed in the range: the other views are empty too
    std::optional<QVector<Month>> months = Charge_Months(from, to);
    std::optional<QVector<Material>> materials = months ? Charge_Materials(from, to) : std::nullopt;
    if (!months || !materials)
        return std::nullopt;
    report.months = std::move(*months);
    report.materials = std::move(*materials);
    for (const Job& job : report.jobs)
        report.totals.add(job.amounts);
    return report;
}

QStringList C_Profitability::jobColumns() {
    return {QStringLiteral("N° de Factura"),
            QStringLiteral("Cliente"),
            QStringLiteral("Fecha"),
            QStringLiteral("Materiales Facturados"),
            QStringLiteral("Materiales Reales"),
            QStringLiteral("Mano de Obra"),
            QStringLiteral("Utilidad Presupuestada"),
            QStringLiteral("Utilidad Real"),
            QStringLiteral("Margen Real %")};
}

QStringList C_Profitability::monthColumns() {
    return {QStringLiteral("Mes"),
            QStringLiteral("Facturas"),
            QStringLiteral("Materiales Facturados"),
            QStringLiteral("Materiales Reales"),
            QStringLiteral("Mano de Obra"),
            QStringLiteral("Utilidad Presupuestada"),
            QStringLiteral("Utilidad Real"),
            QStringLiteral("Margen Real %")};
}

QStringList C_Profitability::materialColumns() {
    return {QStringLiteral("Material"),           QStringLiteral("Medida"),
            QStringLiteral("Líneas Conciliadas"), QStringLiteral("Total Facturado"),
            QStringLiteral("Total Real"),         QStringLiteral("Diferencia Promedio")};
}
