#include "C_Profitability.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "C_Project.h"
#include "Database.h"
#include "Dates.h"
#include "Dialect.h"
#include "MaterialMonthSums.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace {

const QString kNoEntry = QStringLiteral("El insumo NO existe!!!");

// A line's real value: the provider's invoice when the reconciliation stored one, else what
// the line was invoiced at. Amounts are whole-number columns; a line not reconciled holds none.
const QString kLineReal =
    QStringLiteral("COALESCE(Project_Detail.Vr_FactProvider, Project_Detail.VR_Total)");

// The closed invoices of the range, two bound dates. The partial index Project_Closed_By_Date
// serves it (its terms are the index's own, as written).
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
    return entries<C_Profitability::Job>(read.select(C_Profitability::jobsStatement(from, to)),
                                         [](const RecordArray& rows, qint64 row) {
                                             C_Profitability::Job job;
                                             job.Id_Operator = rows.number(0, row);
                                             job.client = rows.text(1, row);
                                             job.date = Dates::fromStored(rows.text(2, row));
                                             job.amounts = amountsAt(rows, row, 3);
                                             return job;
                                         });
}

// One material's sums (its texts as stored) added to the group of the same texts but for case,
// as the report groups them on either engine; each group shows the least of its texts.
void addMaterial(QHash<QString, C_Profitability::Material>& groups, const QString& description,
                 const QString& measure, qint64 lines, qint64 invoiced, qint64 real) {
    if (lines <= 0)
        return;
    C_Profitability::Material& group =
        groups[description.toCaseFolded() + QChar(0) + measure.toCaseFolded()];
    if (group.lines == 0 || description < group.description)
        group.description = description;
    if (group.lines == 0 || measure < group.measure)
        group.measure = measure;
    group.lines += lines;
    group.invoiced += invoiced;
    group.real += real;
}

// The materials' rows of a select (description, measure, lines, invoiced, real) added to their
// groups.
void addMaterials(QHash<QString, C_Profitability::Material>& groups, const RecordArray& rows) {
    for (qint64 row = 0; row < rows.rowCount(); ++row)
        addMaterial(groups, rows.text(0, row), rows.text(1, row), rows.number(2, row),
                    rows.number(3, row), rows.number(4, row));
}

// The kept sums of the months `first` to `last` ("yyyy-MM"), added to their groups: the rows
// of the months are read by material number in the order of the index and summed here, and
// the numbers' texts read once.
bool addKeptMonths(Db::ReadTransaction& read, QHash<QString, C_Profitability::Material>& groups,
                   const QString& first, const QString& last) {
    const std::optional<RecordArray> kept = read.select(
        {QStringLiteral("SELECT Material, Lines, VR_Invoiced, VR_Real FROM ") +
             Db::dialect(consult()).throughIndex(MaterialMonthSums::kTable,
                                                 QStringLiteral("Material_Month_Sums_Month")) +
             QStringLiteral(" WHERE Month BETWEEN ? AND ? AND Lines > 0"),
         {first, last}});
    if (!kept)
        return false;
    struct Sums {
        qint64 lines = 0;
        qint64 invoiced = 0;
        qint64 real = 0;
    };
    QHash<qint64, Sums> byKey;
    for (qint64 row = 0; row < kept->rowCount(); ++row) {
        Sums& sums = byKey[kept->number(0, row)];
        sums.lines += kept->number(1, row);
        sums.invoiced += kept->number(2, row);
        sums.real += kept->number(3, row);
    }
    if (byKey.isEmpty())
        return true;
    const std::optional<RecordArray> keys = read.select(
        {QStringLiteral("SELECT Id, Description, Measure FROM ") + MaterialMonthSums::kKeys, {}});
    if (!keys)
        return false;
    for (qint64 row = 0; row < keys->rowCount(); ++row) {
        const auto sums = byKey.constFind(keys->number(0, row));
        if (sums != byKey.constEnd())
            addMaterial(groups, keys->text(1, row), keys->text(2, row), sums->lines, sums->invoiced,
                        sums->real);
    }
    return true;
}

// A difference times a count of lines: past 64 bits for the largest amounts.
__extension__ typedef __int128 Wide;

// The materials that fell shortest (lowest average difference, compared exactly) first; then
// by their texts without case, then as stored.
QVector<C_Profitability::Material>
shortestFirst(const QHash<QString, C_Profitability::Material>& groups) {
    QVector<C_Profitability::Material> out = groups.values().toVector();
    std::sort(out.begin(), out.end(),
              [](const C_Profitability::Material& a, const C_Profitability::Material& b) {
                  const Wide left = Wide(a.invoiced - a.real) * b.lines;
                  const Wide right = Wide(b.invoiced - b.real) * a.lines;
                  if (left != right)
                      return left < right;
                  const int description = a.description.compare(b.description, Qt::CaseInsensitive);
                  if (description != 0)
                      return description < 0;
                  const int measure = a.measure.compare(b.measure, Qt::CaseInsensitive);
                  if (measure != 0)
                      return measure < 0;
                  return std::tie(a.description, a.measure) < std::tie(b.description, b.measure);
              });
    return out;
}

QString monthKey(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM"));
}

// The reconciled lines of the closed invoices dated from `from` to `to` and narrowed by `where`
// (with its values), per material as stored.
std::optional<RecordArray> linesPerMaterial(Db::ReadTransaction& read, const QDate& from,
                                            const QDate& to, const QString& where,
                                            const QVariantList& whereValues) {
    const QString sql =
        QStringLiteral("SELECT Description, Measure, count(*), coalesce(sum(VR_Total), 0),"
                       " sum(VR_Real) FROM ") +
        MaterialMonthSums::closedLines(
            Db::dialect(consult()), QStringLiteral("Project.CreateDate BETWEEN ? AND ?") + where) +
        QStringLiteral(" GROUP BY Description, Measure");
    return read.select(
        {sql, QVariantList{Dates::toStored(from), Dates::toStored(to)} + whereValues});
}

// The months of the range whose closed invoices all lie inside it (every month but, at times,
// the first and the last), as the first and the last of them; none when the range holds no
// whole month or one in its middle is not whole (a date that is no ISO day).
std::optional<std::pair<QString, QString>> wholeMonths(Db::ReadTransaction& read, const QDate& from,
                                                       const QDate& to, bool* failed) {
    QStringList months;
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1))
        months << monthKey(month);
    const QDate afterLast = QDate(to.year(), to.month(), 1).addMonths(1);
    // A date of a month starts with its "yyyy-MM": from the first month's key up to the key of
    // the month after the last, the closed invoices outside the range, per month.
    const std::optional<RecordArray> outside = read.select(
        {QStringLiteral("SELECT ") +
             MaterialMonthSums::monthOf(QStringLiteral("Project.CreateDate")) +
             QStringLiteral(" FROM Project WHERE Project.CampoType_Operator = 'Factura'"
                            " AND Project.State_Project = 'Cancelado'"
                            " AND Project.CreateDate >= ? AND Project.CreateDate < ?"
                            " AND NOT (Project.CreateDate BETWEEN ? AND ?) GROUP BY 1"),
         {months.constFirst(), monthKey(afterLast), Dates::toStored(from), Dates::toStored(to)}});
    if (!outside) {
        *failed = true;
        return std::nullopt;
    }
    QSet<QString> broken;
    for (qint64 row = 0; row < outside->rowCount(); ++row)
        broken.insert(outside->text(0, row));
    int first = 0, last = int(months.size()) - 1;
    while (first <= last && broken.contains(months.at(first)))
        ++first;
    while (last >= first && broken.contains(months.at(last)))
        --last;
    for (int month = first; month <= last; ++month) {
        if (broken.contains(months.at(month)))
            return std::nullopt;
    }
    if (first > last)
        return std::nullopt;
    return std::make_pair(months.at(first), months.at(last));
}

std::optional<QVector<C_Profitability::Material>>
readMaterials(Db::ReadTransaction& read, const QDate& from, const QDate& to,
              C_Profitability::MaterialsFrom source) {
    QHash<QString, C_Profitability::Material> groups;
    bool failed = false;
    const std::optional<std::pair<QString, QString>> whole =
        source == C_Profitability::MaterialsFrom::KeptSums ? wholeMonths(read, from, to, &failed)
                                                           : std::nullopt;
    if (failed)
        return std::nullopt;
    if (!whole) {
        const std::optional<RecordArray> lines = linesPerMaterial(read, from, to, {}, {});
        if (!lines)
            return std::nullopt;
        addMaterials(groups, *lines);
        return shortestFirst(groups);
    }
    // The whole months from their kept sums; the days of the range before and after them from
    // their lines.
    if (!addKeptMonths(read, groups, whole->first, whole->second))
        return std::nullopt;
    const QDate firstWhole = Dates::fromStored(whole->first + QStringLiteral("-01"));
    const QDate lastWhole = Dates::fromStored(whole->second + QStringLiteral("-01"));
    const std::optional<RecordArray> before =
        from < firstWhole
            ? linesPerMaterial(read, from, to, QStringLiteral(" AND Project.CreateDate < ?"),
                               {whole->first})
            : RecordArray();
    const QDate afterWhole = lastWhole.addMonths(1);
    const std::optional<RecordArray> after =
        to >= afterWhole
            ? linesPerMaterial(read, from, to, QStringLiteral(" AND Project.CreateDate >= ?"),
                               {monthKey(afterWhole)})
            : RecordArray();
    if (!before || !after)
        return std::nullopt;
    for (const RecordArray* rows : {&*before, &*after})
        addMaterials(groups, *rows);
    return shortestFirst(groups);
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

Db::Statement C_Profitability::jobsStatement(const QDate& from, const QDate& to) {
    // Each closed invoice with the sum of its lines as the database keeps it on the invoice
    // (summed from the lines only where it holds none). A job whose client row is missing still
    // counts, marked in place of the client's name.
    const QString sql =
        QStringLiteral("SELECT Project.Id_Operator,"
                       " CASE WHEN Client.Id IS NULL THEN ? ELSE Client.Name END,"
                       " Project.CreateDate, Project.VR_Inputs,"
                       " COALESCE(Project.VR_Real_Inputs, (SELECT COALESCE(SUM(") +
        kLineReal +
        QStringLiteral("), 0) FROM Project_Detail"
                       " WHERE Project_Detail.Id_Project = Project.Id)),"
                       " Project.VR_Labor, Project.VR_Winner, Project.VR_Subtotal FROM ") +
        // The file's planner, without statistics, would rather take the index on kind, state
        // and date and then visit every row and sort them.
        Db::dialect(consult()).throughIndex(QStringLiteral("Project"),
                                            QStringLiteral("Project_Closed_By_Date")) +
        QStringLiteral(" LEFT JOIN Client ON Client.Id = Project.Id_Client") + kClosedInRange +
        QStringLiteral(" ORDER BY Project.CreateDate, Project.Id_Operator, Project.Id");
    return {sql, {C_Project::kMissingClient, Dates::toStored(from), Dates::toStored(to)}};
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
C_Profitability::Charge_Materials(const QDate& from, const QDate& to, MaterialsFrom source) const {
    return readAlone<QVector<Material>>(
        [&](Db::ReadTransaction& read) { return readMaterials(read, from, to, source); });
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
                               const std::function<void(const Report& jobsSoFar)>& afterJobs,
                               QList<Messages::Box>* heldBoxes) const {
    Report report;
    report.from = from;
    report.to = to;
    Db::ReadTransaction read(consult());
    std::optional<QVector<Job>> jobs = readJobs(read, from, to);
    if (jobs) {
        report.jobs = std::move(*jobs);
        report.months = monthsOf(report.jobs);
        for (const Job& job : report.jobs)
            report.totals.add(job.amounts);
        if (afterJobs)
            afterJobs(report);
    }
    // Nothing closed in the range: the other views are empty too.
    std::optional<QVector<Material>> materials =
        jobs && report.jobs.isEmpty() ? QVector<Material>{}
                                      : readMaterials(read, from, to, MaterialsFrom::KeptSums);
    Db::ReadReport failures = readReport();
    failures.heldBoxes = heldBoxes;
    if (!read.finish(failures) || !jobs || !materials)
        return std::nullopt;
    report.materials = std::move(*materials);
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
