/*
 * Tests C_Profitability's jobs, months, materials and whole-report views against databases built
 * by TestProgram and the fixture helpers fill, addClient, addProject and addLine. Each test that
 * reads the database creates its own TestProgram, so no rows carry over between tests, and most
 * end by checking that no unexpected message box appeared. Some tests check amounts, order and
 * half-to-even rounding directly. Others apply a change through C_Project, C_ValidateQuote, the
 * schema upgrade or plain SQL, then require the report read from kept sums to match one summed
 * from the lines or from a raw query.
 */
#include "C_Connections.h"
#include "C_Profitability.h"
#include "C_Project.h"
#include "C_ValidateQuote.h"
#include "Database.h"
#include "Dialect.h"
#include "ProfitabilityFixture.h"
#include "ProfitabilityWorkbook.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QtTest>

using namespace ProfitabilityFixture;

// QtTest runs each private slot as a test function; a slot ending in _data only adds rows that
// QFETCH reads in the slot of the same name.
class TestProfitability : public QObject {
    Q_OBJECT

private slots:
    void onlyClosedInvoicesOfTheRangeCount();
    void dearerMaterialsLowerTheRealProfit();
    void monthsSumTheirJobs();
    void materialsAverageTheirReconciledLines();
    void averageDifferenceRoundsHalfToEven_data();
    void averageDifferenceRoundsHalfToEven();
    void emptyRangeGivesEmptyViewsWithoutABox_data();
    void emptyRangeGivesEmptyViewsWithoutABox();
    void largeAmountsStayExact();
    void marginRoundsHalfToEven_data();
    void marginRoundsHalfToEven();
    void viewsAreOneSnapshotBesideAReconciliation();
    void jobOfADeletedClientIsMarked();
    void materialsDifferingOnlyInCaseAreOne();
    void keptSumsFollowEveryChange_data();
    void keptSumsFollowEveryChange();
    void jobsComeFromTheirIndexAlone();
};

namespace {

// A year of closed invoices over several months, with texts that differ only in case (one
// material) or in an accent (two), and the open invoice 4 of the fixture.
void fillYear(TestProgram& program) {
    // fill comes first, so the year sits on top of the base fixture and keeps its open invoice 4
    // and its April 1st invoice 6.
    fill(program);
    const qint64 client = addClient(program, QStringLiteral("MARIA ÑUÑEZ"));
    const QString invoice = QStringLiteral("Factura");
    const QString closed = QStringLiteral("Cancelado");
    // The days straddle month edges (May 31/June 1, November 30/December 1), which the ranges in
    // keptSumsFollowEveryChange cut between.
    const char* const days[] = {"2026-04-03", "2026-05-31", "2026-06-01", "2026-06-15",
                                "2026-08-09", "2026-11-30", "2026-12-01"};
    // Pre-incremented in the loop, so the seven invoices are numbered 101 to 107.
    qint64 number = 100;
    for (const char* day : days) {
        const qint64 id = addProject(program, invoice, closed, ++number, client,
                                     QString::fromLatin1(day), {90000, 72000, 27000});
        // The real value 29000 + number gives 29101..29107, so every invoice's line differs. The
        // text differs from kBoard only in case, and materialsDifferingOnlyInCaseAreOne expects
        // both under one "TABLERO MDF".
        addLine(program, id, QStringLiteral("Tablero Mdf"), QStringLiteral("15 mm 1.83 x 2.44 m"),
                30000, 29000 + number);
        addLine(program, id, kBoard, kBoardMeasure, 20000, 25000);
        // CAÑA and caña differ only in case and must merge into one material with 2 lines and 9000
        // + 12000 = 21000 real per invoice; CANA lacks the accent and stays separate.
        addLine(program, id, QStringLiteral("CAÑA"), QStringLiteral("M"), 10000, 9000);
        addLine(program, id, QStringLiteral("caña"), QStringLiteral("m"), 10000, 12000);
        addLine(program, id, QStringLiteral("CANA"), QStringLiteral("M"), 10000, 10000);
        // An empty real value leaves the hinge never reconciled, so it is left out of the
        // materials views.
        addLine(program, id, kHinge, kHingeMeasure, 20000, {});
    }
}

// Maps an invoice number (Id_Operator) to its Project row Id, looking only at rows of kind
// 'Factura'.
qint64 projectOf(TestProgram& program, qint64 number) {
    return program
        .value(QStringLiteral("SELECT Id FROM Project WHERE Id_Operator = ?"
                              " AND CampoType_Operator = 'Factura'"),
               {number})
        .toLongLong();
}

// The jobs' real materials as the lines give them, in the report's order.
QVector<qint64> realMaterialsFromLines(TestProgram& program, const QDate& from, const QDate& to) {
    // An independent reference for job real materials, computed without C_Profitability. Each line
    // counts its provider value, or its VR_Total when that is NULL. The outer coalesce gives 0 for
    // a closed invoice with no lines. BETWEEN takes both ISO dates inclusively, and the ORDER BY
    // must match the report's job order, because the vectors are compared element by element.
    QVector<qint64> out;
    for (const QVariantList& row : program.rows(
             QStringLiteral("SELECT coalesce((SELECT sum(coalesce(Project_Detail.Vr_FactProvider,"
                            " Project_Detail.VR_Total)) FROM Project_Detail"
                            " WHERE Project_Detail.Id_Project = Project.Id), 0) FROM Project"
                            " WHERE CampoType_Operator = 'Factura' AND State_Project = 'Cancelado'"
                            " AND CreateDate BETWEEN ? AND ?"
                            " ORDER BY CreateDate, Id_Operator, Id"),
             {from.toString(Qt::ISODate), to.toString(Qt::ISODate)}))
        out << row.at(0).toLongLong();
    return out;
}

// Flattens each material into description|measure|lines|invoiced|real, one per line, so a failed
// QCOMPARE prints both lists whole. The order of materials is part of the comparison.
QString described(const QVector<C_Profitability::Material>& materials) {
    QStringList out;
    for (const C_Profitability::Material& m : materials)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(m.description, m.measure)
                   .arg(m.lines)
                   .arg(m.invoiced)
                   .arg(m.real);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// In the fixture, only invoices 1, 2, 3 and 7 are closed invoices dated inside kFrom..kTo. Jobs
// come in date order.
void TestProfitability::onlyClosedInvoicesOfTheRangeCount() {
    TestProgram program;
    fill(program);
    const std::optional<QVector<C_Profitability::Job>> jobs =
        C_Profitability().Charge_Jobs(kFrom, kTo);
    QVERIFY(jobs);
    QStringList numbers;
    for (const C_Profitability::Job& job : *jobs)
        numbers << QString::number(job.Id_Operator);
    // Not the open invoice 4, the quotation, the sale, nor 5 and 6 just outside the range.
    QCOMPARE(numbers, QStringList({"1", "2", "3", "7"}));
    // The client name carries an apostrophe, so it must pass through the query unaltered.
    QCOMPARE(jobs->at(1).client, QStringLiteral("ANA O'BRIEN"));
    QCOMPARE(jobs->at(0).date, QDate(2026, 1, 10));
    QCOMPARE(jobs->at(3).date, QDate(2026, 3, 31));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// realProfit is profit less the overrun of real over invoiced materials. For the first job, 30000
// - (110000 - 100000) = 20000.
void TestProfitability::dearerMaterialsLowerTheRealProfit() {
    TestProgram program;
    fill(program);
    const std::optional<QVector<C_Profitability::Job>> jobs =
        C_Profitability().Charge_Jobs(kFrom, kTo);
    QVERIFY(jobs && jobs->size() == 4);

    const C_Profitability::Amounts first = jobs->at(0).amounts;
    QCOMPARE(first.invoicedMaterials, 100000);
    QCOMPARE(first.realMaterials, 110000);
    QCOMPARE(first.labour, 80000);
    QCOMPARE(first.profit, 30000);
    QCOMPARE(first.realProfit(), 20000);
    // 20000 * 100 / 210000 = 9.5238... %
    QCOMPARE(first.realMarginTenths(), std::optional<qint64>(95));

    // Cheaper than invoiced raises it; far dearer turns the job into a loss.
    QCOMPARE(jobs->at(1).amounts.realProfit(), 20000);
    QCOMPARE(jobs->at(2).amounts.realProfit(), -5000);
    QVERIFY(*jobs->at(2).amounts.realMarginTenths() < 0);
    // A line closed without a real value neither gains nor loses.
    QCOMPARE(jobs->at(3).amounts.realMaterials, 10000);
    QCOMPARE(jobs->at(3).amounts.realProfit(), 3000);

    const std::optional<C_Profitability::Report> report =
        C_Profitability().Charge_Report(kFrom, kTo);
    QVERIFY(report);
    // Totals add the jobs: realProfit 20000 + 20000 - 5000 + 3000 = 38000, profit 54000.
    QCOMPARE(report->totals.profit, 54000);
    QCOMPARE(report->totals.realProfit(), 38000);
    QCOMPARE(report->totals.subtotal, 210000 + 105000 + 42000 + 21000);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Months with jobs appear, each keyed by its first day. February holds the second and third jobs,
// whose real profits 20000 and -5000 sum to 15000.
void TestProfitability::monthsSumTheirJobs() {
    TestProgram program;
    fill(program);
    const std::optional<QVector<C_Profitability::Month>> months =
        C_Profitability().Charge_Months(kFrom, kTo);
    QVERIFY(months);
    QCOMPARE(months->size(), 3);
    QCOMPARE(months->at(0).month, QDate(2026, 1, 1));
    QCOMPARE(months->at(1).month, QDate(2026, 2, 1));
    QCOMPARE(months->at(2).month, QDate(2026, 3, 1));
    const C_Profitability::Month february = months->at(1);
    QCOMPARE(february.jobs, 2);
    QCOMPARE(february.amounts.invoicedMaterials, 70000);
    QCOMPARE(february.amounts.realMaterials, 76000);
    QCOMPARE(february.amounts.labour, 56000);
    QCOMPARE(february.amounts.profit, 21000);
    QCOMPARE(february.amounts.subtotal, 147000);
    QCOMPARE(february.amounts.realProfit(), 15000);
    QCOMPARE(months->at(0).amounts.realProfit(), 20000);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// averageDifference is (invoiced - real) / lines. For the board, (130000 - 146000) / 3 = -5333.3,
// rounded to -5333. Materials are ordered from most negative average upwards.
void TestProfitability::materialsAverageTheirReconciledLines() {
    TestProgram program;
    fill(program);
    const std::optional<QVector<C_Profitability::Material>> materials =
        C_Profitability().Charge_Materials(kFrom, kTo);
    QVERIFY(materials);
    // The never reconciled sandpaper is left out; the board fell shortest and comes first.
    QCOMPARE(materials->size(), 2);
    const C_Profitability::Material board = materials->at(0);
    QCOMPARE(board.description, kBoard);
    QCOMPARE(board.measure, kBoardMeasure);
    QCOMPARE(board.lines, 3);
    QCOMPARE(board.invoiced, 130000);
    QCOMPARE(board.real, 146000);
    QCOMPARE(board.averageDifference(), -5333);
    const C_Profitability::Material hinge = materials->at(1);
    QCOMPARE(hinge.description, kHinge);
    QCOMPARE(hinge.lines, 1);
    QCOMPARE(hinge.averageDifference(), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProfitability::averageDifferenceRoundsHalfToEven_data() {
    QTest::addColumn<qint64>("difference");
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<qint64>("average");
    // Exact halves go to the even neighbour in both signs; other fractions go to the nearest
    // integer.
    QTest::newRow("2.5 to 2") << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("3.5 to 4") << qint64(7) << qint64(2) << qint64(4);
    QTest::newRow("-2.5 to -2") << qint64(-5) << qint64(2) << qint64(-2);
    QTest::newRow("-3.5 to -4") << qint64(-7) << qint64(2) << qint64(-4);
    QTest::newRow("3.33 to 3") << qint64(10) << qint64(3) << qint64(3);
    QTest::newRow("-2.67 to -3") << qint64(-8) << qint64(3) << qint64(-3);
    // Zero lines must give 0 rather than divide by zero.
    QTest::newRow("no lines") << qint64(0) << qint64(0) << qint64(0);
}

void TestProfitability::averageDifferenceRoundsHalfToEven() {
    QFETCH(qint64, difference);
    QFETCH(qint64, lines);
    QFETCH(qint64, average);
    C_Profitability::Material material;
    material.lines = lines;
    // With real fixed at 1000, invoiced - real equals the row's difference, so the row alone
    // drives the average.
    material.invoiced = 1000 + difference;
    material.real = 1000;
    QCOMPARE(material.averageDifference(), average);
}

void TestProfitability::emptyRangeGivesEmptyViewsWithoutABox_data() {
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Three ways to get nothing: no rows at all, a year with no invoices, and a single day whose
    // only invoice is still open.
    QTest::newRow("empty database") << false << kFrom << kTo;
    QTest::newRow("a year without closed invoices")
        << true << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("only the open invoice's day")
        << true << QDate(2026, 1, 15) << QDate(2026, 1, 15);
}

void TestProfitability::emptyRangeGivesEmptyViewsWithoutABox() {
    QFETCH(bool, withData);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestProgram program;
    if (withData)
        fill(program);
    // One const object serves every call below, so the Charge_ methods must work on a const
    // instance.
    const C_Profitability records;
    const std::optional<C_Profitability::Report> report = records.Charge_Report(from, to);
    QVERIFY(report);
    QVERIFY(report->isEmpty());
    QVERIFY(report->months.isEmpty());
    QVERIFY(report->materials.isEmpty());
    QCOMPARE(report->totals.realProfit(), 0);
    // Called twice, each time as a fresh read; both must succeed and be empty.
    QVERIFY(records.Charge_Months(from, to) && records.Charge_Months(from, to)->isEmpty());
    QVERIFY(records.Charge_Materials(from, to) && records.Charge_Materials(from, to)->isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProfitability::largeAmountsStayExact() {
    TestProgram program;
    const qint64 client = addClient(program, QStringLiteral("CONSTRUCTORA"));
    // 3e12 needs 64 bits, and so do the sums built from it.
    const qint64 big = 3'000'000'000'000LL; // far past 32 bits
    const qint64 id = addProject(program, QStringLiteral("Factura"), QStringLiteral("Cancelado"), 1,
                                 client, "2026-02-02", {big, big / 2, big / 4});
    // Real exceeds invoiced by 7, so realProfit is big / 4 - 7, and the single line averages to
    // -7.
    addLine(program, id, kBoard, kBoardMeasure, big, big + 7);
    const std::optional<C_Profitability::Report> report =
        C_Profitability().Charge_Report(kFrom, kTo);
    QVERIFY(report && report->jobs.size() == 1);
    QCOMPARE(report->jobs.at(0).amounts.realMaterials, big + 7);
    QCOMPARE(report->jobs.at(0).amounts.realProfit(), big / 4 - 7);
    QCOMPARE(report->materials.at(0).averageDifference(), -7);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProfitability::viewsAreOneSnapshotBesideAReconciliation() {
    TestProgram program;
    fill(program);
    // With the write-ahead log another counter commits while the report reads.
    // (On the server, always.)
    if (!TestProgram::onServer())
        QCOMPARE(program.value("PRAGMA journal_mode = WAL").toString(), QStringLiteral("wal"));
    const qint64 open =
        program.value("SELECT Id FROM Project WHERE State_Project = 'inicial'").toLongLong();
    const qint64 line =
        program.value("SELECT Id FROM Project_Detail WHERE Id_Project = ?", {open}).toLongLong();

    // Invoice 4 is reconciled and closed between the reading of the jobs and of the materials.
    QString committed;
    C_Profitability::Report jobsSoFar;
    const std::optional<C_Profitability::Report> report =
        C_Profitability().Charge_Report(kFrom, kTo, [&](const C_Profitability::Report& jobs) {
            jobsSoFar = jobs;
            committed = C_Project().Finish_Reconciliation(
                open, {{line, QStringLiteral("FP-9"), 95000, -5000}});
        });
    QCOMPARE(committed, Db::kOk);
    QVERIFY(report);
    // What was handed on before the materials were read is the report's own jobs, months and
    // totals.
    QVERIFY(jobsSoFar.materials.isEmpty());
    QCOMPARE(jobsSoFar.jobs.size(), report->jobs.size());
    QCOMPARE(jobsSoFar.months.size(), report->months.size());
    QCOMPARE(jobsSoFar.totals.realProfit(), report->totals.realProfit());
    QCOMPARE(jobsSoFar.totals.subtotal, report->totals.subtotal);
    // Every view shows the database as it was when the report began: without invoice 4.
    QCOMPARE(report->jobs.size(), 4);
    qint64 monthJobs = 0;
    for (const C_Profitability::Month& month : report->months)
        monthJobs += month.jobs;
    QCOMPARE(monthJobs, 4);
    // The same January figure as in monthsSumTheirJobs, and the same board line count and real
    // value as in materialsAverageTheirReconciledLines.
    QCOMPARE(report->months.at(0).amounts.realProfit(), 20000);
    QCOMPARE(report->materials.at(0).description, kBoard);
    QCOMPARE(report->materials.at(0).lines, 3);
    QCOMPARE(report->materials.at(0).real, 146000);

    // The next report has it in all three.
    const std::optional<C_Profitability::Report> next = C_Profitability().Charge_Report(kFrom, kTo);
    QVERIFY(next);
    // Invoice 4 now counts: a fifth job, a second January job, and a fourth board line.
    QCOMPARE(next->jobs.size(), 5);
    QCOMPARE(next->months.at(0).jobs, 2);
    qint64 boardLines = 0;
    for (const C_Profitability::Material& material : next->materials)
        boardLines += material.description == kBoard ? material.lines : 0;
    QCOMPARE(boardLines, 4);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProfitability::jobOfADeletedClientIsMarked() {
    TestProgram program;
    fill(program);
    // The doubled quote escapes the apostrophe in the SQL literal.
    QVERIFY(program.exec("DELETE FROM Client WHERE Name = 'ANA O''BRIEN'"));
    const std::optional<QVector<C_Profitability::Job>> jobs =
        C_Profitability().Charge_Jobs(kFrom, kTo);
    QVERIFY(jobs);
    // Jobs whose client row is gone stay in the list with C_Project::kMissingClient as the client,
    // here the second and fourth jobs.
    QCOMPARE(jobs->size(), 4);
    QCOMPARE(jobs->at(0).client, QStringLiteral("CARLOS PEREZ"));
    QCOMPARE(jobs->at(1).client, C_Project::kMissingClient);
    QCOMPARE(jobs->at(3).client, C_Project::kMissingClient);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProfitability::marginRoundsHalfToEven_data() {
    QTest::addColumn<qint64>("profit");
    QTest::addColumn<qint64>("subtotal");
    QTest::addColumn<qint64>("tenths");
    // The es_CO locale writes a comma for decimals and a period for thousands.
    QTest::addColumn<QString>("shown"); // es_CO
    // 6.25 % and 18.75 % lie on the half: the even tenth wins, in both signs.
    QTest::newRow("6.25 down to 6.2") << qint64(1) << qint64(16) << qint64(62) << "6,2";
    QTest::newRow("18.75 up to 18.8") << qint64(3) << qint64(16) << qint64(188) << "18,8";
    QTest::newRow("loss -6.25") << qint64(-1) << qint64(16) << qint64(-62) << "-6,2";
    QTest::newRow("below one percent") << qint64(35) << qint64(10000) << qint64(4) << "0,4";
    QTest::newRow("thousands") << qint64(12345) << qint64(10) << qint64(1234500) << "123.450,0";
}

void TestProfitability::marginRoundsHalfToEven() {
    QFETCH(qint64, profit);
    QFETCH(qint64, subtotal);
    QFETCH(qint64, tenths);
    QFETCH(QString, shown);
    // Only profit and subtotal are set, so the margin follows profit.
    C_Profitability::Amounts a;
    a.profit = profit;
    a.subtotal = subtotal;
    QCOMPARE(a.realMarginTenths(), std::optional<qint64>(tenths));
    QCOMPARE(
        ProfitabilityWorkbook::marginText(tenths, QLocale(QLocale::Spanish, QLocale::Colombia)),
        shown);
    // A zero subtotal has no margin: nullopt, not a division by zero.
    a.subtotal = 0;
    QVERIFY(!a.realMarginTenths());
}

// Texts that differ only in case are one material on the file and on the server alike (the
// server's collation also folds accented capitals, SQLite's NOCASE only ASCII), shown with the
// least of its texts; an accent makes another material.
void TestProfitability::materialsDifferingOnlyInCaseAreOne() {
    TestProgram program;
    fillYear(program);
    // Invoice 6 of April 1st stays out: April is read from its lines.
    const QDate from(2026, 4, 2), to(2026, 12, 31);
    // Kept sums and a fresh sum over the lines must agree on every figure below.
    for (const auto source :
         {C_Profitability::MaterialsFrom::KeptSums, C_Profitability::MaterialsFrom::Lines}) {
        const std::optional<QVector<C_Profitability::Material>> materials =
            C_Profitability().Charge_Materials(from, to, source);
        QVERIFY(materials);
        QMap<QString, C_Profitability::Material> byName;
        for (const C_Profitability::Material& material : *materials)
            byName.insert(material.description, material);
        // QMap keys come sorted. "CAÑA" is the least of its texts, so it names the merged
        // material.
        QCOMPARE(byName.keys(), QStringList({"CANA", "CAÑA", "TABLERO MDF"}));
        const C_Profitability::Material cane = byName.value(QStringLiteral("CAÑA"));
        QCOMPARE(cane.measure, QStringLiteral("M"));
        // Two lines per invoice over seven invoices.
        QCOMPARE(cane.lines, 14);
        QCOMPARE(cane.invoiced, 140000);
        QCOMPARE(cane.real, 7 * 21000);
        QCOMPARE(byName.value(QStringLiteral("CANA")).lines, 7);
        const C_Profitability::Material board = byName.value(kBoard);
        QCOMPARE(board.measure, kBoardMeasure);
        QCOMPARE(board.lines, 14);
        QCOMPARE(board.invoiced, 7 * 50000);
        // Invoices 101 to 107: 29,101 to 29,107 for the board in small letters.
        QCOMPARE(board.real, 7 * 25000 + 7 * 29000 + (101 + 107) * 7 / 2);
        // The hinge was never reconciled; the board fell shortest, the cane next.
        QCOMPARE(materials->size(), 3);
        // Average differences: board (350000 - 378728) / 14 ≈ -2052, CAÑA (140000 - 147000) / 14 =
        // -500, CANA 0, which gives this order.
        QCOMPARE(materials->at(0).description, kBoard);
        QCOMPARE(materials->at(1).description, QStringLiteral("CAÑA"));
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Whatever changes an invoice's lines, state, kind or date, the report read from the sums the
// database keeps equals the report summed from the lines, over whole months and over ranges
// that cut months.
void TestProfitability::keptSumsFollowEveryChange_data() {
    QTest::addColumn<int>("change");
    const char* const changes[] = {"nothing",
                                   "invoice 4 reconciled and closed",
                                   "invoice 102 opened again",
                                   "invoice 102 closed again",
                                   "a provider's value changed on a closed invoice",
                                   "a line's description changed",
                                   "a line deleted",
                                   "a line added to a closed invoice",
                                   "an invoice moved to another month",
                                   "an invoice deleted",
                                   "an invoice's kind changed",
                                   "an invoice marked expired",
                                   "a closed invoice stored after its lines",
                                   "the materials numbered again by an upgrade"};
    // std::size counts the descriptions, so each row's name matches its case number in the switch
    // below.
    for (int change = 0; change < int(std::size(changes)); ++change)
        QTest::newRow(changes[change]) << change;
}

void TestProfitability::keptSumsFollowEveryChange() {
    QFETCH(int, change);
    TestProgram program;
    fillYear(program);
    // Invoice 4 is the open one from fill; 102 is a closed invoice of fillYear that the cases
    // change. line is its first detail row.
    const qint64 open = projectOf(program, 4);
    const qint64 reopened = projectOf(program, 102);
    const qint64 line =
        program.value("SELECT min(Id) FROM Project_Detail WHERE Id_Project = ?", {reopened})
            .toLongLong();
    switch (change) {
    case 1: {
        const qint64 openLine =
            program.value("SELECT Id FROM Project_Detail WHERE Id_Project = ?", {open})
                .toLongLong();
        QCOMPARE(C_Project().Finish_Reconciliation(open, {{openLine, "FP-1", 93000, -3000}}),
                 Db::kOk);
        break;
    }
    case 2:
    case 3:
        // The raw UPDATE bypasses program code. In case 3, Update_Project then runs over the
        // reopened invoice.
        QVERIFY(
            program.exec("UPDATE Project SET State_Project = 'inicial' WHERE Id = ?", {reopened}));
        if (change == 3)
            QCOMPARE(C_Project().Update_Project(reopened), Db::kOk);
        break;
    case 4:
        QCOMPARE(C_Project().Update_DatailProject(line, "FP-2", 1234, 5), Db::kOk);
        break;
    case 5:
        QVERIFY(
            program.exec("UPDATE Project_Detail SET Description = 'PINO' WHERE Id = ?", {line}));
        break;
    case 6:
        QVERIFY(program.exec("DELETE FROM Project_Detail WHERE Id = ?", {line}));
        break;
    case 7:
        addLine(program, reopened, QStringLiteral("caña"), QStringLiteral("M"), 500, 700);
        addLine(program, reopened, QStringLiteral("LACA"), QStringLiteral("GALON"), 500, {});
        break;
    case 8:
        QVERIFY(
            program.exec("UPDATE Project SET CreateDate = '2026-09-02' WHERE Id = ?", {reopened}));
        break;
    case 9:
        QVERIFY(program.exec("DELETE FROM Project WHERE Id = ?", {reopened}));
        break;
    case 10:
        QVERIFY(program.exec("UPDATE Project SET CampoType_Operator = 'Cotización' WHERE Id = ?",
                             {reopened}));
        break;
    case 11:
        QCOMPARE(C_ValidateQuote().Update_Project(reopened), Db::kOk);
        break;
    case 12: {
        // The lines first, their project after them (as a copy or a hand-made fix may do).
        const qint64 next = program.value("SELECT max(Id) + 1 FROM Project").toLongLong();
        // The lines are written under a Project Id that does not exist yet; the kept sums must
        // still count them once the project row arrives.
        addLine(program, next, kBoard, kBoardMeasure, 7000, 8000);
        addLine(program, next, kHinge, kHingeMeasure, 3000, {});
        QVERIFY(program.exec(
            "INSERT INTO Project (Id, CampoType_Operator, State_Project, Id_Operator, Id_Client,"
            " CreateDate, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal) VALUES"
            " (?, 'Factura', 'Cancelado', 200, 1, '2026-07-07', 10000, 8000, 3000, 21000)",
            {next}));
        break;
    }
    case 13:
        // A database of the version before the numbers: the upgrade numbers the sums it has.
        QVERIFY(program.exec("UPDATE Material_Month_Sums SET Material = NULL"));
        QVERIFY(program.exec("DELETE FROM Material_Keys"));
        // Its index of the sums by texts goes.
        QVERIFY(program.exec("CREATE INDEX Material_Month_Sums_Material ON Material_Month_Sums"
                             " (Description, Measure, Month, Lines, VR_Invoiced, VR_Real)"));
        // The upgrade must reach the current version, drop that index (the dialect's lookup yields
        // 0) and leave no sum row without a material number.
        QVERIFY(program.setSchemaVersion(15));
        QVERIFY(Schema::upgrade());
        QCOMPARE(program.schemaVersion(), Schema::currentVersion());
        QCOMPARE(program
                     .value(Db::dialect(C_Connections().StringConnect_Access())
                                .indexLook(QStringLiteral("Material_Month_Sums_Material")))
                     .toLongLong(),
                 0);
        QCOMPARE(program.value("SELECT count(*) FROM Material_Month_Sums WHERE Material IS NULL")
                     .toLongLong(),
                 0);
        // A material met for the first time after it gets a number of its own.
        addLine(program, reopened, QStringLiteral("LACA"), QStringLiteral("GALON"), 500, 650);
        break;
    default:
        break;
    }
    // Ranges: the whole year, one starting before it, and ones that cut months on either side of
    // the month edges in fillYear, down to the single day June 1st.
    const QDate ranges[][2] = {{{2026, 1, 1}, {2026, 12, 31}}, {{2025, 12, 1}, {2026, 12, 14}},
                               {{2026, 1, 11}, {2026, 6, 1}},  {{2026, 5, 31}, {2026, 6, 15}},
                               {{2026, 6, 1}, {2026, 6, 1}},   {{2026, 2, 20}, {2026, 11, 30}}};
    for (const auto& range : ranges) {
        const QDate from = range[0], to = range[1];
        const std::optional<C_Profitability::Report> report =
            C_Profitability().Charge_Report(from, to);
        const std::optional<QVector<C_Profitability::Material>> fromLines =
            C_Profitability().Charge_Materials(from, to, C_Profitability::MaterialsFrom::Lines);
        QVERIFY(report && fromLines);
        // The report's materials come from kept sums; fromLines forces a fresh sum over the lines.
        QCOMPARE(described(report->materials), described(*fromLines));
        QVector<qint64> real;
        for (const C_Profitability::Job& job : report->jobs)
            real << job.amounts.realMaterials;
        // The report's job real materials must equal the raw SQL sums in the same order.
        QCOMPARE(real, realMaterialsFromLines(program, from, to));
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProfitability::jobsComeFromTheirIndexAlone() {
    // The plan text is SQLite's own, so this test runs only on the file.
    SKIP_ON_SERVER("SQLite's query plan; the server's planner chooses by its statistics");
    TestProgram program;
    // A lambda, so the plan can be read again after the index is dropped and restored.
    const auto planSteps = [&program] {
        const Db::Statement statement =
            C_Profitability::jobsStatement(QDate(2026, 1, 1), QDate(2026, 12, 31));
        QString steps;
        for (const QVariantList& row :
             program.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.values))
            steps += row.last().toString() + QLatin1Char('\n');
        return steps;
    };
    // The closed invoices of the range in the report's order, read from the index without
    // visiting their rows and without a sort.
    const QString steps = planSteps();
    QVERIFY2(steps.contains(
                 QStringLiteral("SEARCH Project USING COVERING INDEX Project_Closed_By_Date")),
             qPrintable(steps));
    // No TEMP B-TREE step means the ORDER BY is served by the index order, with no separate sort.
    QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));

    // A file of an earlier version gets the index when it is brought up to date.
    QVERIFY(program.exec(QStringLiteral("DROP INDEX Project_Closed_By_Date")));
    // Marking the file as version 14 through user_version makes Schema::upgrade run the steps that
    // create the index.
    QVERIFY(program.exec(QStringLiteral("PRAGMA user_version = 14")));
    QVERIFY(Schema::upgrade());
    QVERIFY2(planSteps().contains(QStringLiteral("COVERING INDEX Project_Closed_By_Date")),
             qPrintable(planSteps()));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// QTEST_MAIN supplies main for this suite. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(TestProfitability)
#include "tst_profitability.moc"
