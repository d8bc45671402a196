/*
 * Generates the SQL through which the database keeps Material_Month_Sums and
 * Project.VR_Real_Inputs current. lineShare adds or takes away one Project_Detail row's share, and
 * projectShares does the same for every line of one project, grouped by description and measure.
 * Both upsert through addedOnTop, so a share lands on top of an existing row. realInputsOf
 * recomputes one project's VR_Real_Inputs. create() makes the table, its unique index, the column
 * and the triggers, then empties and refills the table from closedLines, so stored rows match what
 * the triggers would have built. addMaterialKeys() adds a column to that table and a trigger on
 * it, so it needs create() to have run.
 */
#include "MaterialMonthSums.h"

#include "Database.h"
#include "Dialect.h"
#include "RecordArray.h"
#include "SchemaSteps.h"

#include <QStringList>

namespace MaterialMonthSums {

namespace {

// The order here must match every SELECT list that feeds these INSERTs: month, the two texts, the
// count, then the two amounts.
const QString kColumns =
    QStringLiteral(" (Month, Description, Measure, Lines, VR_Invoiced, VR_Real) ");

// A row already there takes the new share on top of its sums.
QString addedOnTop() {
    return QStringLiteral(" ON CONFLICT (Month, Description, Measure) DO UPDATE SET"
                          " Lines = %1.Lines + excluded.Lines,"
                          " VR_Invoiced = %1.VR_Invoiced + excluded.VR_Invoiced,"
                          " VR_Real = %1.VR_Real + excluded.VR_Real")
        .arg(kTable);
}

// A closed invoice, as the report picks them (the columns' own collation).
const QString kClosedProject = QStringLiteral(
    "Project.CampoType_Operator = 'Factura' AND Project.State_Project = 'Cancelado'");

// The same test on a trigger's OLD or NEW project row, compared as its columns compare.
QString closedRow(const Db::Dialect& sql, const QString& row) {
    // kClosedProject reads Project through the query's own FROM, while this tests the trigger's
    // OLD or NEW row directly, with each column wrapped in the dialect's caseBlind.
    return QStringLiteral("(%1 = 'Factura' AND %2 = 'Cancelado')")
        .arg(sql.caseBlind(row + QStringLiteral(".CampoType_Operator")),
             sql.caseBlind(row + QStringLiteral(".State_Project")));
}

// One line's share (OLD or NEW), added (sign "") or taken away (sign "-"); none while its
// project is not a closed invoice.
QString lineShare(const QString& row, const QString& sign) {
    // The month comes from the line's project, found through Id_Project. When that project is not
    // a closed invoice, or the line has no Vr_FactProvider, the SELECT yields no row and nothing
    // is inserted. With sign "-" the count, VR_Total and Vr_FactProvider go in negated.
    return QStringLiteral("INSERT INTO ") + kTable + kColumns + QStringLiteral("SELECT ") +
           monthOf(QStringLiteral("Project.CreateDate")) +
           QStringLiteral(", coalesce(%1.Description, ''), coalesce(%1.Measure, ''), %2 1,"
                          " %2 coalesce(%1.VR_Total, 0), %2 %1.Vr_FactProvider"
                          " FROM Project WHERE Project.Id = %1.Id_Project AND ")
               .arg(row, sign) +
           kClosedProject + QStringLiteral(" AND %1.Vr_FactProvider IS NOT NULL").arg(row) +
           addedOnTop();
}

// A line's texts compared exactly, and its two amounts, as the columns Description, Measure,
// VR_Total and VR_Real.
QString lineColumns(const Db::Dialect& sql) {
    // A null text becomes '', so the key columns, which are NOT NULL, always get a value, and
    // exact keeps texts that differ only in case as separate rows.
    return sql.exact(QStringLiteral("coalesce(Project_Detail.Description, '')")) +
           QStringLiteral(" AS Description, ") +
           sql.exact(QStringLiteral("coalesce(Project_Detail.Measure, '')")) +
           QStringLiteral(" AS Measure, Project_Detail.VR_Total,"
                          " Project_Detail.Vr_FactProvider AS VR_Real");
}

// The shares of every line of a project row (OLD or NEW), under that row's month, added or
// taken away while the row is a closed invoice.
QString projectShares(const Db::Dialect& sql, const QString& row, const QString& sign) {
    // The inner SELECT lists the project's reconciled lines, and the outer one groups them, so two
    // lines with the same description and measure become one upsert with count 2. closedRow sits
    // in the inner WHERE, so a project that is not closed contributes nothing.
    return QStringLiteral("INSERT INTO ") + kTable + kColumns +
           QStringLiteral("SELECT %1, Description, Measure, %2 count(*),"
                          " %2 coalesce(sum(VR_Total), 0), %2 sum(VR_Real) FROM (SELECT ")
               .arg(monthOf(row + QStringLiteral(".CreateDate")), sign) +
           lineColumns(sql) +
           QStringLiteral(" FROM Project_Detail WHERE Project_Detail.Id_Project = %1.Id"
                          " AND Project_Detail.Vr_FactProvider IS NOT NULL AND ")
               .arg(row) +
           closedRow(sql, row) + QStringLiteral(") project_lines GROUP BY Description, Measure") +
           addedOnTop();
}

// The sum of the real values of a project's lines (a line without a provider's value at what it
// was invoiced at), kept on the project while it is a closed invoice.
QString realInputsOf(const QString& projectId) {
    // A line without Vr_FactProvider counts at its VR_Total: a line with provider's value 80 and
    // one without a provider's value but with total 50 give 130, and a project with no lines gives
    // 0. The outer WHERE writes only closed invoices.
    return QStringLiteral("UPDATE Project SET VR_Real_Inputs = (SELECT coalesce(sum(coalesce("
                          "Project_Detail.Vr_FactProvider, Project_Detail.VR_Total)), 0)"
                          " FROM Project_Detail WHERE Project_Detail.Id_Project = %1)"
                          " WHERE Project.Id = %1 AND ")
               .arg(projectId) +
           kClosedProject;
}

// Rebuilds every row from all closed lines at once, with no extra filter, grouped the same way the
// triggers key their upserts.
QString fill(const Db::Dialect& sql) {
    return QStringLiteral("INSERT INTO ") + kTable + kColumns +
           QStringLiteral("SELECT Month, Description, Measure, count(*),"
                          " coalesce(sum(VR_Total), 0), sum(VR_Real) FROM ") +
           closedLines(sql, {}) + QStringLiteral(" GROUP BY Month, Description, Measure");
}

} // namespace

// A null date becomes '', so lines of an undated project group under the month ''; a value
// starting yyyy-MM-dd yields its first seven characters.
QString monthOf(const QString& expression) {
    return QStringLiteral("substr(coalesce(%1, ''), 1, 7)").arg(expression);
}

// An empty where adds nothing. The closing alias closed_lines lets the whole text stand as a FROM
// item.
QString closedLines(const Db::Dialect& sql, const QString& where) {
    return QStringLiteral("(SELECT ") + monthOf(QStringLiteral("Project.CreateDate")) +
           QStringLiteral(" AS Month, ") + lineColumns(sql) +
           QStringLiteral(" FROM Project INNER JOIN Project_Detail"
                          " ON Project_Detail.Id_Project = Project.Id WHERE ") +
           kClosedProject + QStringLiteral(" AND Project_Detail.Vr_FactProvider IS NOT NULL") +
           (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where) +
           QStringLiteral(") closed_lines");
}

// Reads trigger names from sqlite_master, so it applies to SQLite files. When the select gives no
// result, the loop does not run.
void dropTriggersOfFile(Db::WriteTransaction& transaction) {
    const std::optional<RecordArray> triggers = transaction.select(
        {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"
                        " AND (name LIKE 'Material_Sums_%' OR name LIKE 'Real_Inputs_%')"),
         {}});
    for (qint64 row = 0; triggers && row < triggers->rowCount(); ++row)
        transaction.exec({QStringLiteral("DROP TRIGGER ") + triggers->text(0, row), {}});
}

void create(Db::WriteTransaction& transaction) {
    const Db::Dialect& sql = transaction.dialect();
    const QString number = sql.wholeNumber();
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kTable +
            QStringLiteral(" (Month TEXT NOT NULL, Description TEXT NOT NULL,"
                           " Measure TEXT NOT NULL, Lines %1 NOT NULL, VR_Invoiced %1 NOT NULL,"
                           " VR_Real %1 NOT NULL)")
                .arg(number),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS Material_Month_Sums_Key ON ") + kTable +
            QStringLiteral(" (Month, Description, Measure)"),
    };
    // The Material_Sums update triggers fire only when one of these columns is set, so changes to
    // other columns leave the sums alone.
    const QString lineChanged =
        QStringLiteral("Id_Project, Description, Measure, VR_Total, Vr_FactProvider");
    const QString projectChanged =
        QStringLiteral("Id, CampoType_Operator, State_Project, CreateDate");
    // The column must exist before the triggers and the final statement, since realInputsOf writes
    // to it.
    SchemaSteps::addColumn(transaction, QStringLiteral("Project"), QStringLiteral("VR_Real_Inputs"),
                           number);
    const QString oldClosed = closedRow(sql, QStringLiteral("OLD"));
    const QString newClosed = closedRow(sql, QStringLiteral("NEW"));
    const QString minus = QStringLiteral("-");
    // The WHEN condition skips lines without a provider's value; lineShare repeats that test in
    // its own WHERE.
    statements += sql.afterRowTrigger(QStringLiteral("Material_Sums_Line_Added"),
                                      QStringLiteral("INSERT"), QStringLiteral("Project_Detail"),
                                      QStringLiteral("NEW.Vr_FactProvider IS NOT NULL"),
                                      {lineShare(QStringLiteral("NEW"), {})});
    statements += sql.afterRowTrigger(QStringLiteral("Material_Sums_Line_Removed"),
                                      QStringLiteral("DELETE"), QStringLiteral("Project_Detail"),
                                      QStringLiteral("OLD.Vr_FactProvider IS NOT NULL"),
                                      {lineShare(QStringLiteral("OLD"), minus)});
    // The old share is taken away before the new one is added, so a line that moves between
    // projects, months or texts moves its share. A Vr_FactProvider going from 100 to 120 on the
    // same row gives -100 and then +120.
    statements += sql.afterRowTrigger(
        QStringLiteral("Material_Sums_Line_Changed"), QStringLiteral("UPDATE OF ") + lineChanged,
        QStringLiteral("Project_Detail"),
        QStringLiteral("OLD.Vr_FactProvider IS NOT NULL OR NEW.Vr_FactProvider IS NOT NULL"),
        {lineShare(QStringLiteral("OLD"), minus), lineShare(QStringLiteral("NEW"), {})});
    statements += sql.afterRowTrigger(
        QStringLiteral("Material_Sums_Project_Added"), QStringLiteral("INSERT"),
        QStringLiteral("Project"), newClosed,
        {projectShares(sql, QStringLiteral("NEW"), {}), realInputsOf(QStringLiteral("NEW.Id"))});
    // A closed project that is deleted takes its lines' shares with it. VR_Real_Inputs is not
    // recomputed, because the row is gone.
    statements += sql.afterRowTrigger(
        QStringLiteral("Material_Sums_Project_Removed"), QStringLiteral("DELETE"),
        QStringLiteral("Project"), oldClosed, {projectShares(sql, QStringLiteral("OLD"), minus)});
    // Fires when the project was closed before the change or is closed after it, so closing or
    // reopening an invoice moves all of its lines at once.
    statements += sql.afterRowTrigger(
        QStringLiteral("Material_Sums_Project_Changed"),
        QStringLiteral("UPDATE OF ") + projectChanged, QStringLiteral("Project"),
        oldClosed + QStringLiteral(" OR ") + newClosed,
        {projectShares(sql, QStringLiteral("OLD"), minus),
         projectShares(sql, QStringLiteral("NEW"), {}), realInputsOf(QStringLiteral("NEW.Id"))});
    // Any line of a closed invoice that comes, goes or changes its amounts.
    statements +=
        sql.afterRowTrigger(QStringLiteral("Real_Inputs_Line_Added"), QStringLiteral("INSERT"),
                            QStringLiteral("Project_Detail"), QStringLiteral("true"),
                            {realInputsOf(QStringLiteral("NEW.Id_Project"))});
    statements +=
        sql.afterRowTrigger(QStringLiteral("Real_Inputs_Line_Removed"), QStringLiteral("DELETE"),
                            QStringLiteral("Project_Detail"), QStringLiteral("true"),
                            {realInputsOf(QStringLiteral("OLD.Id_Project"))});
    // Both projects are recomputed, in case a line moved from one to the other; realInputsOf
    // writes only the one that is a closed invoice.
    statements +=
        sql.afterRowTrigger(QStringLiteral("Real_Inputs_Line_Changed"),
                            QStringLiteral("UPDATE OF Id_Project, VR_Total, Vr_FactProvider"),
                            QStringLiteral("Project_Detail"), QStringLiteral("true"),
                            {realInputsOf(QStringLiteral("OLD.Id_Project")),
                             realInputsOf(QStringLiteral("NEW.Id_Project"))});
    // Every closed invoice's real materials: each row is its own project.
    statements << QStringLiteral("DELETE FROM ") + kTable << fill(sql)
               << realInputsOf(QStringLiteral("Project.Id"));
    // Runs in list order: the table and index, then the triggers, then DELETE before the refill,
    // so running create() again does not double the sums. The final UPDATE sets only
    // VR_Real_Inputs, a column outside projectChanged, so it fires no trigger.
    for (const QString& statement : statements)
        transaction.exec({statement, {}});
}

// Numbers each distinct pair of texts once in Material_Keys and writes that number into the sums'
// new Material column, both for rows already stored and, through a trigger, for rows inserted
// later.
void addMaterialKeys(Db::WriteTransaction& transaction) {
    const Db::Dialect& sql = transaction.dialect();
    SchemaSteps::addColumn(transaction, kTable, QStringLiteral("Material"), sql.wholeNumber());
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kKeys + QStringLiteral(" (") +
            sql.idColumn() + QStringLiteral(", Description TEXT NOT NULL, Measure TEXT NOT NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS Material_Keys_Texts ON ") + kKeys +
            QStringLiteral(" (Description, Measure)")};
    // The two table names are left open: %1 is the key table and %2 is the row or table compared
    // with it.
    const QString sameTexts = QStringLiteral(" WHERE %1.Description = %2.Description"
                                             " AND %1.Measure = %2.Measure");
    // This arg fills only the SELECT's table. The placeholders in sameTexts stay open for the
    // later arg, which names NEW in the trigger and the sums table in the backfill.
    const QString keyOf =
        QStringLiteral("(SELECT %1.Id FROM %1").arg(kKeys) + sameTexts + QStringLiteral(")");
    // A new row of the sums takes its material's number, the texts' first row taking a new one.
    statements += sql.afterRowTrigger(
        QStringLiteral("Material_Keys_Given"), QStringLiteral("INSERT"), kTable,
        QStringLiteral("NEW.Material IS NULL"),
        {QStringLiteral("INSERT INTO %1 (Description, Measure) VALUES (NEW.Description,"
                        " NEW.Measure) ON CONFLICT (Description, Measure) DO NOTHING")
             .arg(kKeys),
         QStringLiteral("UPDATE %1 SET Material = ").arg(kTable) +
             keyOf.arg(kKeys, QStringLiteral("NEW")) +
             QStringLiteral(" WHERE %1.Month = NEW.Month").arg(kTable) +
             QStringLiteral(" AND %1.Description = NEW.Description AND %1.Measure = NEW.Measure")
                 .arg(kTable)});
    // The rows already summed, numbered in the order of their texts.
    statements << QStringLiteral("INSERT INTO %1 (Description, Measure) SELECT Description, Measure"
                                 " FROM %2 GROUP BY Description, Measure"
                                 " ORDER BY Description, Measure"
                                 " ON CONFLICT (Description, Measure) DO NOTHING")
                      .arg(kKeys, kTable)
               << QStringLiteral("UPDATE %1 SET Material = ").arg(kTable) +
                      keyOf.arg(kKeys, kTable) + QStringLiteral(" WHERE Material IS NULL")
               // The report reads a range of months as numbers, in the order of the months.
               << QStringLiteral("CREATE INDEX IF NOT EXISTS Material_Month_Sums_Month ON ") +
                      kTable + QStringLiteral(" (Month, Material, Lines, VR_Invoiced, VR_Real)");
    // The index by texts it replaces, which databases made at versions 13 to 15 have.
    const QString byTexts = QStringLiteral("Material_Month_Sums_Material");
    // The index is dropped only when the lookup answers yes.
    if (SchemaSteps::has(transaction, sql.indexLook(byTexts)) == true)
        statements << QStringLiteral("DROP INDEX ") + byTexts;
    // Order matters: the key table and its unique index come before the trigger and the backfill,
    // and the backfill's INSERT comes before the UPDATE that reads its Ids.
    for (const QString& statement : statements)
        transaction.exec({statement, {}});
}

} // namespace MaterialMonthSums
