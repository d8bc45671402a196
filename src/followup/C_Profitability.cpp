#include "C_Profitability.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "C_Project.h"
#include "Database.h"
#include "Dates.h"

#include <QMap>

namespace {

const QString kNoEntry = QStringLiteral("El insumo NO existe!!!");

// A line's real value: the provider's invoice when the reconciliation stored one, else what
// the line was invoiced at. Amounts are whole-number columns; a line not reconciled holds none.
const QString kLineReal =
    QStringLiteral("COALESCE(Project_Detail.Vr_FactProvider, Project_Detail.VR_Total)");

// The closed invoices of the range, two bound dates. The index Project_Kind_State_Date serves
// it.
const QString kClosedInRange = QStringLiteral(" WHERE Project.CampoType_Operator = 'Factura'"
                                              " AND Project.State_Project = 'Cancelado'"
                                              " AND Project.CreateDate BETWEEN ? AND ?");

QString consult() {
    return C_Connections().StringConnect_Access_consult();
}

Db::ReadReport readReport() {
    Db::ReadReport report{kNoEntry};
    report.silentNoRow = true;
    return report;
}

// Turns each row into an entry; nullopt when the select failed.
template <typename Entry, typename Read>
std::optional<QVector<Entry>> entries(const std::optional<RecordArray>& rows, Read read) {
    if (!rows)
        return std::nullopt;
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

std::optional<QVector<C_Profitability::Job>> readJobs(Db::ReadTransaction& read, const QDate& from,
                                                      const QDate& to) {
    // Each closed invoice with the sum of its lines, read through the lines' index of their
    // invoice: once per invoice, not once per view, and without grouping every line joined. A
    // job whose client row is missing still counts, marked in place of the client's name.
    const QString sql =
        QStringLiteral("SELECT Project.Id_Operator,"
                       " CASE WHEN Client.Id IS NULL THEN ? ELSE Client.Name END,"
                       " Project.CreateDate, Project.VR_Inputs,"
                       " (SELECT COALESCE(SUM(") +
        kLineReal +
        QStringLiteral("), 0) FROM Project_Detail"
                       " WHERE Project_Detail.Id_Project = Project.Id),"
                       " Project.VR_Labor, Project.VR_Winner, Project.VR_Subtotal"
                       " FROM Project"
                       " LEFT JOIN Client ON Client.Id = Project.Id_Client") +
        kClosedInRange +
        QStringLiteral(" ORDER BY Project.CreateDate, Project.Id_Operator, Project.Id");
    return entries<C_Profitability::Job>(
        read.select({sql, {C_Project::kMissingClient, Dates::toStored(from), Dates::toStored(to)}}),
        [](const RecordArray& rows, qint64 row) {
            C_Profitability::Job job;
            job.Id_Operator = rows.number(0, row);
            job.client = rows.text(1, row);
            job.date = Dates::fromStored(rows.text(2, row));
            job.amounts = amountsAt(rows, row, 3);
            return job;
        });
}

std::optional<QVector<C_Profitability::Material>>
readMaterials(Db::ReadTransaction& read, const QDate& from, const QDate& to) {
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
    return entries<C_Profitability::Material>(
        read.select({sql, {Dates::toStored(from), Dates::toStored(to)}}),
        [](const RecordArray& rows, qint64 row) {
            C_Profitability::Material material;
            material.description = rows.text(0, row);
            material.measure = rows.text(1, row);
            material.lines = rows.number(2, row);
            material.invoiced = rows.number(3, row);
            material.real = rows.number(4, row);
            return material;
        });
}

// One view read in a read transaction of its own.
template <typename View, typename Read> std::optional<View> readAlone(Read read) {
    Db::ReadTransaction transaction(consult());
    std::optional<View> view = read(transaction);
    if (!transaction.finish(readReport()))
        return std::nullopt;
    return view;
}

} // namespace

std::optional<qint64> C_Profitability::Amounts::realMarginTenths() const {
    if (subtotal <= 0)
        return std::nullopt;
    return ::Amounts::divided(realProfit() * 1000, subtotal);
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
    return readAlone<QVector<Job>>(
        [&](Db::ReadTransaction& read) { return readJobs(read, from, to); });
}

std::optional<QVector<C_Profitability::Month>>
C_Profitability::Charge_Months(const QDate& from, const QDate& to) const {
    const std::optional<QVector<Job>> jobs = Charge_Jobs(from, to);
    if (!jobs)
        return std::nullopt;
    return monthsOf(*jobs);
}

std::optional<QVector<C_Profitability::Material>>
C_Profitability::Charge_Materials(const QDate& from, const QDate& to) const {
    return readAlone<QVector<Material>>(
        [&](Db::ReadTransaction& read) { return readMaterials(read, from, to); });
}

QVector<C_Profitability::Month> C_Profitability::monthsOf(const QVector<Job>& jobs) {
    QMap<QDate, Month> byMonth;
    for (const Job& job : jobs) {
        const QDate first =
            job.date.isValid() ? QDate(job.date.year(), job.date.month(), 1) : QDate();
        Month& month = byMonth[first];
        month.month = first;
        ++month.jobs;
        month.amounts.add(job.amounts);
    }
    return byMonth.values().toVector();
}

std::optional<C_Profitability::Report>
C_Profitability::Charge_Report(const QDate& from, const QDate& to,
                               const std::function<void()>& afterJobs,
                               QList<Messages::Box>* heldBoxes) const {
    Report report;
    report.from = from;
    report.to = to;
    Db::ReadTransaction read(consult());
    std::optional<QVector<Job>> jobs = readJobs(read, from, to);
    if (afterJobs)
        afterJobs();
    // Nothing closed in the range: the other views are empty too.
    std::optional<QVector<Material>> materials =
        jobs && jobs->isEmpty() ? QVector<Material>{} : readMaterials(read, from, to);
    Db::ReadReport failures = readReport();
    failures.heldBoxes = heldBoxes;
    if (!read.finish(failures) || !jobs || !materials)
        return std::nullopt;
    report.jobs = std::move(*jobs);
    report.months = monthsOf(report.jobs);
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
