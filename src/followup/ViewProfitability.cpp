/*
 * Builds the profitability screen and keeps it fed with one report at a time. Each CONSULTAR click
 * clears the views, gives the query a number and reads the report on a worker thread through
 * read(). The worker yields the jobs read so far as partial results and the whole report last. The
 * partial results fill the jobs grid, the totals, the months grid and the chart. The last result
 * adds the materials grid and the count in the strip. Answers whose number no longer equals
 * m_asked are dropped. G_Report is the state every fill method reads, and the export writes a copy
 * of it on a worker thread.
 */
#include "ViewProfitability.h"

#include "Amounts.h"
#include "BackgroundExport.h"
#include "Dates.h"
#include "FlexGrid.h"
#include "FollowupParts.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "ListPages.h"
#include "Pictures.h"
#include "ProfitabilityWorkbook.h"
#include "Screens.h"
#include "Twips.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPromise>
#include <QPushButton>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <tuple>

namespace {

// Places, in twips: the range and the buttons along the top; the jobs grid with its totals
// and the months grid on the left; the chart and the materials grid on the right; the
// message strip along the bottom.
constexpr int kWidth = 19800;
constexpr int kHeight = 9900;
constexpr int kMargin = 120;
constexpr int kRowHeight = 450;
constexpr int kButtonWidth = 2200;
constexpr int kLeftWidth = 11400;
// The right column starts 120 twips past the left one, at 120 + 11400 + 120 = 11640, which leaves
// it 19800 - 120 - 11640 = 8040 twips wide.
constexpr int kRightLeft = kMargin + kLeftWidth + 120;
constexpr int kRightWidth = kWidth - kMargin - kRightLeft;
constexpr int kTitleTop = 690;
constexpr int kTitleHeight = 330;
// The upper grids start right under their titles: 690 + 330 = 1020.
constexpr int kGridTop = kTitleTop + kTitleHeight;
constexpr int kJobsBottom = 4020;
constexpr int kTotalsTop = 4080;
constexpr int kTotalsCaptionHeight = 420;
constexpr int kTotalsValueHeight = 390;
// The lower titles sit below the totals boxes, which end at 4080 + 420 + 390 = 4890.
constexpr int kLowerTitleTop = 4980;
constexpr int kLowerGridTop = kLowerTitleTop + kTitleHeight;
constexpr int kLowerGridBottom = 9030;
constexpr int kStripTop = 9120;

// Shown in the strip when an export starts, and given to the BackgroundExport as its own text.
const QString kExporting = QStringLiteral("Exportando el informe de rentabilidad...");

// "entre el 01/01/2026 y el 13/12/2026"
QString rangeText(const QDate& from, const QDate& to) {
    return QStringLiteral("entre el %1 y el %2").arg(Dates::toShort(from), Dates::toShort(to));
}

// The bounds of both date boxes; a date outside them cannot be set in either box.
const QDate kEarliest(2000, 1, 1);
const QDate kLatest(2099, 12, 31);

const QColor kValueText{0, 0, 64}; // &H00400000, the value boxes' text
// The chart's bar colours: the budgeted profit, then the real one.
const QColor kPlannedBar{90, 120, 170};
const QColor kRealBar{205, 140, 40};

// Columns of the grids whose negative numbers are painted as losses.
constexpr int kJobRealProfit = 7;
// In the jobs grid the six amounts follow operator, client and date, so they start at column 3.
// Real profit, amount 4, lands in 3 + 4 = 7, and the margin, amount 5, in 8.
constexpr int kJobMargin = 8;
// In the months grid the amounts follow the month and its job count, so they start at 2: real
// profit is at 2 + 4 = 6 and the margin at 7.
constexpr int kMonthRealProfit = 6;
constexpr int kMonthMargin = 7;
// The materials grid has no margin; its column 5 holds the average difference.
constexpr int kMaterialDifference = 5;

// An empty cell when the amounts give no margin; otherwise the tenths are written by
// ProfitabilityWorkbook::marginText in the current locale.
QString margin(const std::optional<qint64>& tenths) {
    return tenths ? ProfitabilityWorkbook::marginText(*tenths, QLocale()) : QString();
}

// The six amount cells every view row ends with.
QStringList amountCells(const C_Profitability::Amounts& a) {
    // The order here is the one amountWidth numbers 0 to 5, and the one fillTotals uses to hand
    // the cells to its six boxes.
    return {Amounts::display(a.invoicedMaterials),
            Amounts::display(a.realMaterials),
            Amounts::display(a.labour),
            Amounts::display(a.profit),
            Amounts::display(a.realProfit()),
            margin(a.realMarginTenths())};
}

// The reconciliation screen's value box, in the larger type of this screen's totals.
QLabel* valueBox(const QString& objectName, QWidget* parent) {
    QLabel* box = FollowupParts::valueBox(objectName, parent);
    box->setFont(FormParts::verdana(9.75, FormParts::Bold));
    return box;
}

// A date box with a calendar popup that shows and takes dd/MM/yyyy and is held between kEarliest
// and kLatest.
QDateEdit* dateBox(const QString& objectName, QWidget* parent) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(objectName);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setDateRange(kEarliest, kLatest);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(FormParts::verdana(10));
    return box;
}

// Row 0 holds the titles, one column per title, and the columns are fitted to the titles alone
// until fill() adds rows.
FlexGrid* grid(const QString& objectName, const QStringList& headers, QWidget* parent) {
    auto* table = new FlexGrid(parent);
    table->setObjectName(objectName);
    // Compact rows, so that a year of months shows without scrolling.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setCols(int(headers.size()));
    for (int col = 0; col < headers.size(); ++col)
        table->setTextMatrix(0, col, headers.at(col));
    fitColumns(*table);
    return table;
}

// A view's rows: how many, the cell texts of one (0 the first), and a measure of a cell's
// width that costs no text (see ListPages::widestRows).
struct ViewRows {
    int count = 0;
    // Takes a 0-based index; fill() passes the grid row minus 1, because row 0 holds the titles.
    std::function<QStringList(int index)> cells;
    // Only compared across rows to find the widest ones: either a text's length in characters or
    // ListPages::writtenLength of a number.
    std::function<qint64(int index, int col)> width;
};

// The measure of amount cell `col` (0 to 5) of the six every view row ends with.
qint64 amountWidth(const C_Profitability::Amounts& a, int col) {
    switch (col) {
    case 0:
        return ListPages::writtenLength(a.invoicedMaterials);
    case 1:
        return ListPages::writtenLength(a.realMaterials);
    case 2:
        return ListPages::writtenLength(a.labour);
    case 3:
        return ListPages::writtenLength(a.profit);
    case 4:
        return ListPages::writtenLength(a.realProfit());
    // Column 5, the margin: a row with no margin measures 0, like its empty cell.
    default: {
        const std::optional<qint64> tenths = a.realMarginTenths();
        return tenths ? ListPages::writtenLength(*tenths) : 0;
    }
    }
}

// Fills a grid with a view's rows, read as they come in sight: numbers from `firstNumber` on
// are right-aligned, the rows banded and the losses in the given columns painted red. The
// columns are fitted to the rows that can hold their widest texts.
void fill(FlexGrid& table, const ViewRows& rows, int firstNumber,
          std::initializer_list<int> lossColumns) {
    // Drawing stays off until the columns are fitted and painted, so the grid is not repainted
    // after each step.
    table.setRedraw(false);
    FlexGrid* grid = &table;
    // The grid calls this with the rows it needs as they come into sight, and cells of index row -
    // 1 are written. The cells function is copied into the lambda because `rows` is gone once fill
    // returns, while the grid keeps calling it.
    table.setRowSource(rows.count, [grid, cellsOf = rows.cells](const QVector<int>& read) {
        for (int row : read) {
            const QStringList cells = cellsOf(row - 1);
            for (int col = 0; col < cells.size(); ++col)
                grid->setTextMatrix(row, col, cells.at(col));
        }
    });
    // Columns before firstNumber keep the grid's own alignment. For example, the jobs pass 3, so
    // operator, client and date are not right-aligned here; fillJobs centres columns 0 and 2
    // afterwards.
    for (int col = firstNumber; col < table.Cols(); ++col)
        table.setColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    // Before fitting, only the rows that widestRows picks from the width measures are read, so the
    // column widths come from the longest texts without writing every row. `rows` can be taken by
    // reference because this call ends before fill returns.
    table.readRows(ListPages::widestRows(
        rows.count, table.Cols(), [&rows](int row, int col) { return rows.width(row - 1, col); }));
    fitColumns(table);
    GridPaint::pvSetColors(table, GridPaint::kBandEven, GridPaint::kBandOdd);
    for (int col : lossColumns)
        GridPaint::NumbersNegative(table, col, GridPaint::kNegative);
    table.setRedraw(true);
}

// The range the screen opens with: the last twelve months, whole, from the first day of the
// month eleven months back to today.
std::pair<QDate, QDate> defaultRange() {
    // For example, on any day of March the first of March moved back eleven months is the first of
    // April of the year before, so twelve months are covered, the last one up to today.
    const QDate today = QDate::currentDate();
    return {QDate(today.year(), today.month(), 1).addMonths(-11), today};
}

} // namespace

ViewProfitability::ViewProfitability(QWidget* parent)
    : QWidget(parent) {
    // The default range's report starts reading before build(), so the database work overlaps the
    // making of the window. Form_Load's query takes this future when it asks for the same range.
    // If the day changes between the two defaultRange calls, the ranges differ, and read() drops
    // this future and starts a new read.
    std::tie(m_earlyFrom, m_earlyTo) = defaultRange();
    m_early = read(m_earlyFrom, m_earlyTo);
    setObjectName(QStringLiteral("ViewProfitability"));
    setWindowTitle(QStringLiteral("Rentabilidad de Proyectos"));
    // The window keeps the fixed size the twips constants lay out.
    setFixedSize(twips(kWidth), twips(kHeight));
    build();
    Pictures::applyBackground(this);
    // Form_Load comes last: it runs the first query, which fills the widgets build() made.
    Form_Load();
}

void ViewProfitability::build() {
    place(FormParts::caption(QStringLiteral("LblFrom"), QStringLiteral("Desde"), this), kMargin,
          kMargin, 900, kRowHeight);
    m_from = dateBox(QStringLiteral("DtFrom"), this);
    place(m_from, 1050, kMargin, 2000, kRowHeight);
    place(FormParts::caption(QStringLiteral("LblTo"), QStringLiteral("Hasta"), this), 3250, kMargin,
          900, kRowHeight);
    m_to = dateBox(QStringLiteral("DtTo"), this);
    place(m_to, 4100, kMargin, 2000, kRowHeight);

    QPushButton* search =
        FormParts::button(QStringLiteral("BtnSearch"), QStringLiteral("CONSULTAR"), this, true);
    place(search, 6400, kMargin, kButtonWidth, kRowHeight);
    QPushButton* exportButton =
        FormParts::button(QStringLiteral("BtnExport"), QStringLiteral("EXPORTAR"), this);
    place(exportButton, 6400 + kButtonWidth + 150, kMargin, kButtonWidth, kRowHeight);
    // Kept so the button can be disabled while an export runs and enabled again when the export
    // ends.
    m_exportButton = exportButton;
    m_export = new BackgroundExport(this, kExporting);
    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(exit, kWidth - kMargin - kButtonWidth, kMargin, kButtonWidth, kRowHeight);

    place(FollowupParts::underlinedCaption(QStringLiteral("LblJobs"),
                                           QStringLiteral("Rentabilidad por proyecto"), this),
          kMargin, kTitleTop, kLeftWidth, kTitleHeight);
    m_jobs = grid(QStringLiteral("GridList_Jobs"), C_Profitability::jobColumns(), this);
    m_jobs->setTextColumn(1); // the client
    place(m_jobs, kMargin, kGridTop, kLeftWidth, kJobsBottom - kGridTop);

    // Each entry names the caption label, its text, the value box's object name and the member
    // that receives the box, so the loop below sets all six members.
    struct Total {
        const char* caption;
        const char* captionText;
        const char* value;
        QLabel** box;
    };
    const Total totals[] = {
        {"LblTotalInvoiced", "Materiales Facturados", "LblTotalInvoicedVal", &m_totalInvoiced},
        {"LblTotalReal", "Materiales Reales", "LblTotalRealVal", &m_totalReal},
        {"LblTotalLabour", "Mano de Obra", "LblTotalLabourVal", &m_totalLabour},
        {"LblTotalProfit", "Utilidad Presupuestada", "LblTotalProfitVal", &m_totalProfit},
        {"LblTotalRealProfit", "Utilidad Real", "LblTotalRealProfitVal", &m_totalRealProfit},
        {"LblTotalMargin", "Margen Real %", "LblTotalMarginVal", &m_totalMargin},
    };
    // The six boxes share the left width: 11400 / 6 = 1900 twips each, drawn 1840 wide so a
    // 60-twip gap separates them.
    const int step = kLeftWidth / int(std::size(totals));
    int left = kMargin;
    for (const Total& total : totals) {
        QLabel* caption = FormParts::caption(QString::fromLatin1(total.caption),
                                             QString::fromUtf8(total.captionText), this);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        place(caption, left, kTotalsTop, step - 60, kTotalsCaptionHeight);
        *total.box = valueBox(QString::fromLatin1(total.value), this);
        place(*total.box, left, kTotalsTop + kTotalsCaptionHeight, step - 60, kTotalsValueHeight);
        left += step;
    }

    place(FollowupParts::underlinedCaption(QStringLiteral("LblMonths"),
                                           QStringLiteral("Rentabilidad por mes"), this),
          kMargin, kLowerTitleTop, kLeftWidth, kTitleHeight);
    m_months = grid(QStringLiteral("GridList_Months"), C_Profitability::monthColumns(), this);
    m_months->setTextColumn(0); // the month's name
    place(m_months, kMargin, kLowerGridTop, kLeftWidth, kLowerGridBottom - kLowerGridTop);

    // Built empty; fillChart adds the series and the axes for each report.
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Utilidad presupuestada y real por mes"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart = new QChartView(chart, this);
    m_chart->setObjectName(QStringLiteral("ChartProfit"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    // The chart runs from the jobs title down to 4020 + 870 = 4890, the bottom of the totals
    // boxes, so it is 4890 - 690 = 4200 twips high.
    place(m_chart, kRightLeft, kTitleTop, kRightWidth, kJobsBottom + 870 - kTitleTop);

    place(FollowupParts::underlinedCaption(QStringLiteral("LblMaterials"),
                                           QStringLiteral("Rentabilidad por material"), this),
          kRightLeft, kLowerTitleTop, kRightWidth, kTitleHeight);
    m_materials =
        grid(QStringLiteral("GridList_Materials"), C_Profitability::materialColumns(), this);
    m_materials->setTextColumns({0, 1}); // material, measure
    place(m_materials, kRightLeft, kLowerGridTop, kRightWidth, kLowerGridBottom - kLowerGridTop);

    m_help = HelpLabels::makeMessageStrip(this);
    // The strip takes what is left above the bottom margin: 9900 - 120 - 9120 = 660 twips.
    place(m_help, kMargin, kStripTop, kWidth - 2 * kMargin, kHeight - kMargin - kStripTop);

    connect(search, &QPushButton::clicked, this, &ViewProfitability::BtnSearch_Click);
    connect(exportButton, &QPushButton::clicked, this, &ViewProfitability::BtnExport_Click);
    connect(exit, &QPushButton::clicked, this, &ViewProfitability::BtnExit_Click);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, search);
    setTabOrder(search, exportButton);
    setTabOrder(exportButton, exit);
}

void ViewProfitability::Form_Load() {
    // Uses defaultRange as the constructor did, so the search below finds the early read of the
    // same range.
    const auto [from, to] = defaultRange();
    m_from->setDate(from);
    m_to->setDate(to);
    BtnSearch_Click();
}

void ViewProfitability::clearViews() {
    // Resetting the report first makes fillChart below empty the chart, and makes the export
    // refuse until a new report arrives.
    G_Report.reset();
    // Only row 0, the titles, is left.
    for (FlexGrid* table : {m_jobs, m_months, m_materials})
        table->setRows(1);
    for (QLabel* box : {m_totalInvoiced, m_totalReal, m_totalLabour, m_totalProfit,
                        m_totalRealProfit, m_totalMargin})
        box->clear();
    fillChart();
}

QFuture<ViewProfitability::Reading> ViewProfitability::read(const QDate& from, const QDate& to) {
    // The early future is handed out at most once; a call for another range, or any later call,
    // drops it and starts a new read.
    if (m_early && m_earlyFrom == from && m_earlyTo == to) {
        QFuture<Reading> early = *m_early;
        m_early.reset();
        return early;
    }
    m_early.reset();
    // The worker adds each non-empty set of jobs read so far as a result marked jobsOnly. It then
    // adds the whole report as the last result; that report is empty when the read failed, and the
    // boxes say why. BtnSearch_Click relies on this order.
    return QtConcurrent::run([from, to](QPromise<Reading>& promise) {
        Reading whole;
        whole.report = C_Profitability().Charge_Report(
            from, to,
            [&promise](const C_Profitability::Report& jobsSoFar) {
                if (jobsSoFar.isEmpty())
                    return;
                Reading jobs;
                jobs.report = jobsSoFar;
                jobs.jobsOnly = true;
                promise.addResult(std::move(jobs));
            },
            &whole.boxes);
        promise.addResult(std::move(whole));
    });
}

void ViewProfitability::BtnSearch_Click() {
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    clearViews();
    // Each query gets a number. The handlers compare it with m_asked, so a superseded query's
    // watcher, whose read may still be running, changes nothing.
    const quint64 asked = ++m_asked;
    // An inverted range starts no read. It counts as answered at once, so reading() turns false
    // and reportShown is still emitted.
    if (from > to) {
        m_answered = asked;
        HelpLabels::showRefusal(m_help,
                                QStringLiteral("La fecha inicial debe ser anterior a la final."));
        emit reportShown();
        return;
    }
    HelpLabels::showHelp(m_help, QStringLiteral("Consultando las facturas canceladas ") +
                                     rangeText(from, to) + QStringLiteral("..."));
    // The watcher goes with the screen: an answer that comes after the screen closed is
    // dropped with the future that holds it.
    auto* watcher = new QFutureWatcher<Reading>(this);
    // Only partial results are used here; the whole report, which also passes through this
    // handler, is left to the finished handler.
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher, asked](int index) {
        const Reading reading = watcher->resultAt(index);
        if (asked != m_asked || !reading.jobsOnly)
            return;
        // Each partial result replaces the report, so the grids show all the jobs read so far.
        G_Report = reading.report;
        showJobs();
        m_jobsShown = asked;
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, asked] {
        // Deleted even for a superseded query, so no watcher outlives its read.
        watcher->deleteLater();
        if (asked != m_asked)
            return;
        m_answered = asked;
        const QFuture<Reading> future = watcher->future();
        // The last result is the whole report, the one added after Charge_Report returns.
        showReport(future.resultAt(future.resultCount() - 1));
        emit reportShown();
    });
    watcher->setFuture(read(from, to));
}

void ViewProfitability::showJobs() {
    fillJobs();
    fillTotals();
    fillMonths();
    fillChart();
}

void ViewProfitability::showReport(const Reading& reading) {
    // True only when a partial result of this same query was shown, since m_jobsShown holds the
    // number of the query whose jobs were last shown.
    const bool jobsShown = m_jobsShown == m_asked;
    // The boxes are shown whether the read succeeded or not.
    for (const Messages::Box& box : reading.boxes)
        Messages::show(box);
    // On failure, views filled from partial jobs are cleared, so no half report stays on screen.
    if (!reading.report) {
        if (jobsShown)
            clearViews();
        HelpLabels::showRefusal(m_help,
                                QStringLiteral("No se pudo consultar la rentabilidad del rango."));
        return;
    }
    // The grids read their rows from the report they were filled with: with the jobs shown,
    // only the materials join it.
    if (jobsShown)
        G_Report->materials = reading.report->materials;
    else
        G_Report = reading.report;
    // The range is taken from the report rather than the date boxes, which may have been changed
    // since the query was asked.
    const QString range = rangeText(G_Report->from, G_Report->to);
    // With an empty report, the views are left unfilled and only the strip says so.
    if (G_Report->isEmpty()) {
        HelpLabels::showHelp(m_help, QStringLiteral("No hay facturas canceladas ") + range +
                                         QStringLiteral("."));
        return;
    }
    if (!jobsShown)
        showJobs();
    fillMaterials();
    // For example, 1 gives "1 factura cancelada", and 1234 gives the plural with the number in the
    // locale's grouping.
    const qint64 count = G_Report->jobs.size();
    HelpLabels::showHelp(
        m_help,
        (count == 1 ? QStringLiteral("1 factura cancelada ")
                    : QStringLiteral("%1 facturas canceladas ").arg(QLocale().toString(count))) +
            range + QStringLiteral("."));
}

void ViewProfitability::fillJobs() {
    // The lambdas keep a pointer into G_Report rather than a copy, because the grid reads its rows
    // later as they come into sight.
    const QVector<C_Profitability::Job>* jobs = &G_Report->jobs;
    ViewRows rows;
    rows.count = int(jobs->size());
    rows.cells = [jobs](int index) {
        const C_Profitability::Job& job = jobs->at(index);
        // Columns 0 to 2 are operator, client and date; the six amounts fill 3 to 8.
        return QStringList{QString::number(job.Id_Operator), job.client, Dates::toShort(job.date)} +
               amountCells(job.amounts);
    };
    rows.width = [jobs](int index, int col) -> qint64 {
        const C_Profitability::Job& job = jobs->at(index);
        if (col == 0)
            return ListPages::writtenLength(job.Id_Operator);
        if (col == 1)
            return job.client.size();
        if (col == 2)
            return 0; // every date is written alike
        // Columns 3 to 8 map to amount measures 0 to 5.
        return amountWidth(job.amounts, col - 3);
    };
    // fill right-aligns from column 3 on; the operator and the date are centred afterwards.
    fill(*m_jobs, rows, 3, {kJobRealProfit, kJobMargin});
    m_jobs->setColAlignment(0, Qt::AlignCenter);
    m_jobs->setColAlignment(2, Qt::AlignCenter);
}

void ViewProfitability::fillTotals() {
    const QStringList cells = amountCells(G_Report->totals);
    QLabel* boxes[] = {m_totalInvoiced, m_totalReal,       m_totalLabour,
                       m_totalProfit,   m_totalRealProfit, m_totalMargin};
    for (int i = 0; i < cells.size(); ++i)
        boxes[i]->setText(cells.at(i));
    // The real profit box and the margin box both turn red on a loss, decided by the total real
    // profit, so the margin follows the profit's sign.
    const bool loss = G_Report->totals.realProfit() < 0;
    for (QLabel* box : {m_totalRealProfit, m_totalMargin}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, loss ? GridPaint::kNegative : kValueText);
        box->setPalette(palette);
    }
}

void ViewProfitability::fillMonths() {
    const QVector<C_Profitability::Month>* months = &G_Report->months;
    ViewRows rows;
    rows.count = int(months->size());
    rows.cells = [months](int index) {
        const C_Profitability::Month& month = months->at(index);
        // In figures, as under the chart's bars: the amounts leave the column room for
        // "09/2026", not for "septiembre 2026".
        return QStringList{month.month.toString(QStringLiteral("MM/yyyy")),
                           QLocale().toString(month.jobs)} +
               amountCells(month.amounts);
    };
    // A year or a few of months: their texts are measured as they are.
    rows.width = [cellsOf = rows.cells](int index, int col) -> qint64 {
        // Measured by building the row's texts, the same as the ones shown.
        return cellsOf(index).at(col).size();
    };
    // Numbers start at column 1, the job count; losses are painted at 6 and 7.
    fill(*m_months, rows, 1, {kMonthRealProfit, kMonthMargin});
}

void ViewProfitability::fillMaterials() {
    const QVector<C_Profitability::Material>* materials = &G_Report->materials;
    ViewRows rows;
    rows.count = int(materials->size());
    rows.cells = [materials](int index) {
        const C_Profitability::Material& material = materials->at(index);
        return QStringList{material.description,
                           material.measure,
                           QLocale().toString(material.lines),
                           Amounts::display(material.invoiced),
                           Amounts::display(material.real),
                           Amounts::display(material.averageDifference())};
    };
    rows.width = [materials](int index, int col) -> qint64 {
        const C_Profitability::Material& material = materials->at(index);
        switch (col) {
        case 0:
            return material.description.size();
        case 1:
            return material.measure.size();
        case 2:
            return ListPages::writtenLength(material.lines);
        case 3:
            return ListPages::writtenLength(material.invoiced);
        case 4:
            return ListPages::writtenLength(material.real);
        default:
            return ListPages::writtenLength(material.averageDifference());
        }
    };
    // Numbers start at column 2, the line count; only the difference in column 5 is painted as a
    // loss.
    fill(*m_materials, rows, 2, {kMaterialDifference});
}

void ViewProfitability::fillChart() {
    QChart* chart = m_chart->chart();
    // Axes are deleted by hand because removeAxis gives them back to the caller rather than
    // destroying them.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    // With no report, or no months, the chart stays blank; clearViews relies on this after
    // resetting the report.
    if (!G_Report || G_Report->months.isEmpty())
        return;

    auto* planned = new QBarSet(QStringLiteral("Utilidad Presupuestada"));
    auto* real = new QBarSet(QStringLiteral("Utilidad Real"));
    planned->setColor(kPlannedBar);
    real->setColor(kRealBar);
    QStringList months;
    // Both limits start at 0, so the axis always takes in zero: months that are all positive start
    // the axis at 0, and months that are all negative end it at 0.
    qint64 lowest = 0;
    qint64 highest = 0;
    for (const C_Profitability::Month& month : G_Report->months) {
        months << month.month.toString(QStringLiteral("MM/yy"));
        planned->append(double(month.amounts.profit));
        real->append(double(month.amounts.realProfit()));
        lowest = std::min({lowest, month.amounts.profit, month.amounts.realProfit()});
        highest = std::max({highest, month.amounts.profit, month.amounts.realProfit()});
    }
    auto* series = new QBarSeries;
    series->append(planned);
    series->append(real);
    chart->addSeries(series);

    auto* axisX = new QBarCategoryAxis;
    axisX->append(months);
    // Upright, a year of months fits under the bars without shortening any.
    axisX->setLabelsAngle(-90);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    // The top is at least 1, so the range never collapses. With every profit zero the axis runs
    // from 0 to 1, and with -500 and -200 from -500 to 1, before applyNiceNumbers rounds the
    // range.
    axisY->setRange(double(lowest), double(std::max<qint64>(highest, 1)));
    axisY->applyNiceNumbers();
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
}

void ViewProfitability::BtnExport_Click() {
    // While a query runs, G_Report is empty or holds only partial jobs, so the export waits for
    // the answer.
    if (reading()) {
        HelpLabels::showRefusal(m_help, QStringLiteral("Espere a que termine la consulta para "
                                                       "exportar el informe."));
        return;
    }
    if (!G_Report || G_Report->isEmpty()) {
        HelpLabels::showRefusal(
            m_help, QStringLiteral("No hay datos para exportar: consulte un rango con facturas "
                                   "canceladas."));
        return;
    }
    // The worker writes its own copy: a new query meanwhile changes only what the screen shows.
    const C_Profitability::Report report = *G_Report;
    // When start returns false, the button and the strip are left as they were.
    const bool started = m_export->start(
        [report](const BackgroundExport::Progress& progress) {
            return ProfitabilityWorkbook::write(report, progress);
        },
        [this](const Documents::DocumentResult& result) {
            // Runs when the export ends, whether it succeeded or not; it gives back the button
            // that was disabled when the export started.
            m_exportButton->setEnabled(true);
            if (!result.ok()) {
                HelpLabels::showRefusal(m_help, result.error);
                return;
            }
            HelpLabels::showSuccess(m_help, QStringLiteral("Informe guardado en ") +
                                                QDir::toNativeSeparators(result.path));
        });
    if (!started)
        return;
    m_exportButton->setEnabled(false);
    HelpLabels::showHelp(m_help, kExporting);
}

void ViewProfitability::BtnExit_Click() {
    // Leaves closing the screen to closeScreen.
    closeScreen(this);
}
