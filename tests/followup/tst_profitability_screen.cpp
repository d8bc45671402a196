/*
 * Drives the profitability screen end to end through a logged-in main window. Each test builds a
 * ScreenSession, which fills the test program with the fixture's data unless told not to, adds a
 * user of the given role, logs in and can open the screen from its menu item with a date range.
 * The tests then read the three grids, the totals labels, the bar chart, the help strip and the
 * exported workbook, and end with VERIFY_NO_UNEXPECTED_BOXES on the program. The screen reads its
 * query off the window's thread, so tests wait for reading() to turn false, and some also drain
 * the global thread pool and the event queue before checking what is shown.
 */
#include "FlexGrid.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "MenuCarpenter.h"
#include "ProfitabilityFixture.h"
#include "ScreenTestSupport.h"
#include "TestProgram.h"
#include "ViewProfitability.h"
#include "XlsxCells.h"
#include "frmLogin.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QThreadPool>
#include <QtTest>

using namespace ProfitabilityFixture;
using namespace ScreenTest;

namespace {

// Object name of the menu's QAction, found with findChild; kForm is the name openScreen looks the
// opened form up by.
const QString kAction = QStringLiteral("Profitability");
const QString kForm = QStringLiteral("ViewProfitability");

// A logged-in session of the given role with the screen opened from its menu item.
struct ScreenSession {
    // withData false leaves the database without the fixture's invoices, which is enough for tests
    // that only look at menus and the opening state.
    explicit ScreenSession(qint64 role, bool withData = true) {
        if (withData)
            fill(program);
        program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), role);
        // The login lists the users when it loads, so it comes after them.
        login = std::make_unique<frmLogin>();
        // main may come back null if the login fails; open() dereferences it without a check, so
        // it needs a successful login.
        main = logIn(*login, QStringLiteral("ANA"), QStringLiteral("clave"));
    }
    // Opens the screen through the menu item and asks for the fixture's quarter.
    QWidget* open(const QDate& from = kFrom, const QDate& to = kTo) {
        main->resize(1366, 768);
        // Triggering a hidden, disabled item opens nothing, and then openScreen gives nullptr,
        // which open() passes on.
        main->findChild<QAction*>(kAction)->trigger();
        QWidget* screen = main->openScreen(kForm);
        if (!screen)
            return nullptr;
        child<QDateEdit>(screen, "DtFrom")->setDate(from);
        child<QDateEdit>(screen, "DtTo")->setDate(to);
        click(screen, "BtnSearch");
        // Also nullptr when the read does not finish within the wait, so QVERIFY(screen) fails
        // both for a missing screen and for a stalled query.
        return answered(screen) ? screen : nullptr;
    }
    // Waits for the screen's query to be read and shown.
    static bool answered(QWidget* screen) {
        // The cast relies on openScreen(kForm) returning a ViewProfitability.
        auto* view = static_cast<ViewProfitability*>(screen);
        // qWaitFor processes events while it polls, so the worker's answer can be delivered back
        // to the window while waiting; it gives false after 20000 ms.
        return QTest::qWaitFor([view] { return !view->reading(); }, 20000);
    }
    TestProgram program;
    std::unique_ptr<frmLogin> login;
    MenuCarpenter* main = nullptr;
};

FlexGrid* gridOf(QWidget* screen, const char* name) {
    return child<FlexGrid>(screen, name);
}

// Starts at row 1 to skip the header row, so a header-only grid gives an empty list.
QStringList column(FlexGrid* grid, int col) {
    QStringList out;
    for (int row = 1; row < grid->Rows(); ++row)
        out << grid->TextMatrix(row, col);
    return out;
}

QBarSeries* barSeries(QWidget* screen) {
    QChart* chart = child<QChartView>(screen, "ChartProfit")->chart();
    // Only the first series is looked at; an empty chart, as after a range without invoices, gives
    // nullptr.
    return chart->series().isEmpty() ? nullptr : qobject_cast<QBarSeries*>(chart->series().first());
}

QList<qreal> values(const QBarSet* set) {
    QList<qreal> out;
    for (int i = 0; i < set->count(); ++i)
        out << set->at(i);
    return out;
}

} // namespace

// Each slot builds its own session; a _data slot supplies the rows for the slot of the same name.
class TestProfitabilityScreen : public QObject {
    Q_OBJECT

private slots:
    void menuItemFollowsTheRole_data();
    void menuItemFollowsTheRole();
    void gridsAreFilledFromTheClosedInvoices();
    void chartComparesPlannedAndRealProfitPerMonth();
    void exportWritesTheThreeViews();
    void emptyRangeSaysSoWithoutABox();
    void rangeBackwardsIsRefused();
    void laterQueryReplacesOneStillBeingRead();
    void exportWaitsForTheQuery();
    void closingWhileReadingDropsTheAnswer();
    void readFailureIsShownOnTheWindowsThread_data();
    void readFailureIsShownOnTheWindowsThread();
};

void TestProfitabilityScreen::menuItemFollowsTheRole_data() {
    QTest::addColumn<qint64>("role");
    QTest::addColumn<bool>("offered");
    // Role values 0 to 3 as the row names give them; only 0 and 3 are offered the item.
    QTest::newRow("ADM keeps it") << qint64(0) << true;
    QTest::newRow("OPE does not see it") << qint64(1) << false;
    QTest::newRow("CON does not see it") << qint64(2) << false;
    QTest::newRow("GER has every menu") << qint64(3) << true;
}

void TestProfitabilityScreen::menuItemFollowsTheRole() {
    QFETCH(qint64, role);
    QFETCH(bool, offered);
    // Without data, because only the menu and the screen's opening state are checked.
    ScreenSession session(role, false);
    QVERIFY(session.main);
    auto* queries = session.main->findChild<QMenu*>(QStringLiteral("Querys"));
    QVERIFY(queries);
    // The Querys menu itself stays visible for every role in the table; only the item inside it
    // changes.
    QVERIFY(queries->menuAction()->isVisible());
    QAction* item = session.main->findChild<QAction*>(kAction);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Rentabilidad"));
    QVERIFY(queries->actions().contains(item));
    QCOMPARE(item->isVisible(), offered);
    // Hidden and disabled together, so the trigger below does nothing for the roles not offered
    // it.
    QCOMPARE(item->isEnabled(), offered);
    // The client history beside it stays for every role.
    QVERIFY(session.main->findChild<QAction*>(QStringLiteral("ViewClients"))->isVisible());

    // QAction::trigger does nothing on a disabled action, so openScreen must return nullptr
    // exactly when offered is false.
    item->trigger();
    QWidget* screen = session.main->openScreen(kForm);
    QCOMPARE(screen != nullptr, offered);
    if (screen) {
        // The screen lives inside an MDI subwindow, its parent widget, which carries the title.
        auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Rentabilidad de Proyectos"));
        // Opened on the last twelve months, whole, up to today.
        const QDate today = QDate::currentDate();
        QCOMPARE(child<QDateEdit>(screen, "DtTo")->date(), today);
        // The first day of the current month moved back eleven months: the current month and the
        // eleven before it.
        QCOMPARE(child<QDateEdit>(screen, "DtFrom")->date(),
                 QDate(today.year(), today.month(), 1).addMonths(-11));
    }
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::gridsAreFilledFromTheClosedInvoices() {
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);

    FlexGrid* jobs = gridOf(screen, "GridList_Jobs");
    // Five rows are the header plus the four invoices of the fixture's quarter, listed by invoice
    // number.
    QCOMPARE(jobs->Rows(), 5);
    QCOMPARE(jobs->TextMatrix(0, 7), QStringLiteral("Utilidad Real"));
    QCOMPARE(column(jobs, 0), QStringList({"1", "2", "3", "7"}));
    QCOMPARE(jobs->TextMatrix(2, 1), QStringLiteral("ANA O'BRIEN"));
    QCOMPARE(jobs->TextMatrix(1, 2), QStringLiteral("10/01/26")); // the short date of es_CO
    // Amounts show dot thousands separators and no decimals, while the margin in column 8 shows a
    // decimal comma.
    QCOMPARE(jobs->TextMatrix(1, 3), QStringLiteral("100.000"));
    QCOMPARE(jobs->TextMatrix(1, 4), QStringLiteral("110.000"));
    QCOMPARE(jobs->TextMatrix(1, 6), QStringLiteral("30.000"));
    QCOMPARE(column(jobs, 7), QStringList({"20.000", "20.000", "-5.000", "3.000"}));
    QCOMPARE(jobs->TextMatrix(1, 8), QStringLiteral("9,5"));
    // The loss in the red of the reconciliation screen, the gains as they were.
    QCOMPARE(jobs->cellForeColor(3, 7), GridPaint::kNegative);
    QCOMPARE(jobs->cellForeColor(3, 8), GridPaint::kNegative);
    QVERIFY(jobs->cellForeColor(1, 7) != GridPaint::kNegative);
    // The first data row takes the odd band's background.
    QCOMPARE(jobs->cellBackColor(1, 0), GridPaint::kBandOdd);

    QCOMPARE(label(screen, "LblTotalInvoicedVal")->text(), QStringLiteral("180.000"));
    QCOMPARE(label(screen, "LblTotalRealVal")->text(), QStringLiteral("196.000"));
    QCOMPARE(label(screen, "LblTotalProfitVal")->text(), QStringLiteral("54.000"));
    // The real profit total is the sum of column 7: 20.000 + 20.000 - 5.000 + 3.000 = 38.000.
    QCOMPARE(label(screen, "LblTotalRealProfitVal")->text(), QStringLiteral("38.000"));
    QCOMPARE(label(screen, "LblTotalMarginVal")->text(), QStringLiteral("10,1"));

    FlexGrid* months = gridOf(screen, "GridList_Months");
    QCOMPARE(column(months, 0), QStringList({"01/2026", "02/2026", "03/2026"}));
    // Invoices per month, 1 + 2 + 1 = 4, matching the four rows of the jobs grid.
    QCOMPARE(column(months, 1), QStringList({"1", "2", "1"}));
    QCOMPARE(months->TextMatrix(2, 6), QStringLiteral("15.000"));

    FlexGrid* materials = gridOf(screen, "GridList_Materials");
    // One row per material, in the fixture's order.
    QCOMPARE(column(materials, 0), QStringList({kBoard, kHinge}));
    QCOMPARE(materials->TextMatrix(1, 1), kBoardMeasure);
    QCOMPARE(materials->TextMatrix(1, 2), QStringLiteral("3"));
    QCOMPARE(materials->TextMatrix(1, 5), QStringLiteral("-5.333"));
    // The negative difference of a material is painted like the job's loss.
    QCOMPARE(materials->cellForeColor(1, 5), GridPaint::kNegative);

    QLabel* strip = label(screen, "LblhelpGeneral");
    // The strip counts the invoices and gives the range in short dates.
    QCOMPARE(strip->text(),
             QStringLiteral("4 facturas canceladas entre el 1/01/26 y el 31/03/26."));
    screenshot(session.main, QStringLiteral("profitability.png"));
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::chartComparesPlannedAndRealProfitPerMonth() {
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);
    QBarSeries* series = barSeries(screen);
    QVERIFY(series);
    QCOMPARE(series->count(), 2);
    QCOMPARE(series->barSets().at(0)->label(), QStringLiteral("Utilidad Presupuestada"));
    QCOMPARE(series->barSets().at(1)->label(), QStringLiteral("Utilidad Real"));
    // Planned profit per month sums to 30000 + 21000 + 3000 = 54000, the planned total; January's
    // 30000 is the 30.000 of its only invoice.
    QCOMPARE(values(series->barSets().at(0)), QList<qreal>({30000, 21000, 3000}));
    // Real profit per month sums to 20000 + 15000 + 3000 = 38000, the real profit total label.
    QCOMPARE(values(series->barSets().at(1)), QList<qreal>({20000, 15000, 3000}));

    // Another range replaces the bars instead of adding to them.
    child<QDateEdit>(screen, "DtFrom")->setDate(QDate(2026, 2, 1));
    click(screen, "BtnSearch");
    QVERIFY(ScreenSession::answered(screen));
    series = barSeries(screen);
    QVERIFY(series);
    // Still one series after the second search, so the old one was removed, not kept beside the
    // new one.
    QCOMPARE(child<QChartView>(screen, "ChartProfit")->chart()->series().size(), 1);
    QCOMPARE(values(series->barSets().at(1)), QList<qreal>({15000, 3000}));
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::exportWritesTheThreeViews() {
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);
    // The export runs apart from the window, so the strip is polled with QTRY_COMPARE rather than
    // read at once.
    click(screen, "BtnExport");

    // The file name carries the range as yyyyMMdd dates, under INFORMES in the program's folder.
    const QString path =
        QDir(session.program.folder())
            .filePath(QStringLiteral("INFORMES/RENTABILIDAD_20260101_20260331.XLSX"));
    // The workbook is written apart from the window; the strip says when it is done.
    QLabel* strip = label(screen, "LblhelpGeneral");
    QTRY_COMPARE(strip->text(),
                 QStringLiteral("Informe guardado en ") + QDir::toNativeSeparators(path));
    QVERIFY(QFileInfo::exists(path));
    // The export button is enabled again once the workbook is written.
    QVERIFY(button(screen, "BtnExport")->isEnabled());
    QCOMPARE(HelpLabels::textColor(strip), kSuccess);

    // Reads a single sheet; when it cannot be read, error() says why and is printed by QVERIFY2.
    const XlsxCells jobs(path, QStringLiteral("Proyectos"));
    QVERIFY2(jobs.isValid(), qPrintable(jobs.error()));
    QCOMPARE(jobs.cell("A1").text, QStringLiteral("N° de Factura"));
    QCOMPARE(jobs.cell("H1").text, QStringLiteral("Utilidad Real"));
    // The sheet stores numbers and real dates, not the grid's formatted text: A2 is 1.0 and C2 is
    // a Date cell.
    QCOMPARE(jobs.cell("A2").number, 1.0);
    QCOMPARE(jobs.cell("B3").text, QStringLiteral("ANA O'BRIEN"));
    QCOMPARE(jobs.cell("C2").kind, XlsxCells::Kind::Date);
    QCOMPARE(jobs.cell("C2").date, QDate(2026, 1, 10));
    QCOMPARE(jobs.cell("D2").number, 100000.0);
    QCOMPARE(jobs.cell("E2").number, 110000.0);
    QCOMPARE(jobs.cell("H4").number, -5000.0);
    QCOMPARE(jobs.cell("I2").number, 9.5);
    // Row 6 is the totals row after the header and the four jobs in rows 2 to 5; its G and H cells
    // hold the 54000 and 38000 totals, and B6 is left empty.
    QCOMPARE(jobs.cell("A6").text, QStringLiteral("TOTAL"));
    QCOMPARE(jobs.cell("B6").kind, XlsxCells::Kind::Empty);
    QCOMPARE(jobs.cell("G6").number, 54000.0);
    QCOMPARE(jobs.cell("H6").number, 38000.0);

    const XlsxCells months(path, QStringLiteral("Meses"));
    QVERIFY2(months.isValid(), qPrintable(months.error()));
    QCOMPARE(months.cell("A1").text, QStringLiteral("Mes"));
    // Months are written as yyyy-MM text, not the grid's MM/yyyy; A5 is empty because three months
    // fill rows 2 to 4.
    QCOMPARE(months.cell("A3").text, QStringLiteral("2026-02"));
    QCOMPARE(months.cell("B3").number, 2.0);
    QCOMPARE(months.cell("G3").number, 15000.0);
    QCOMPARE(months.cell("A5").kind, XlsxCells::Kind::Empty);

    const XlsxCells materials(path, QStringLiteral("Materiales"));
    QVERIFY2(materials.isValid(), qPrintable(materials.error()));
    QCOMPARE(materials.cell("C1").text, QStringLiteral("Líneas Conciliadas"));
    QCOMPARE(materials.cell("A2").text, kBoard);
    QCOMPARE(materials.cell("B2").text, kBoardMeasure);
    QCOMPARE(materials.cell("C2").number, 3.0);
    QCOMPARE(materials.cell("D2").number, 130000.0);
    QCOMPARE(materials.cell("E2").number, 146000.0);
    QCOMPARE(materials.cell("F2").number, -5333.0);
    QCOMPARE(materials.cell("A3").text, kHinge);
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::emptyRangeSaysSoWithoutABox() {
    ScreenSession session(3);
    // The fixture has no invoices in 2024.
    QWidget* screen = session.open(QDate(2024, 1, 1), QDate(2024, 12, 31));
    QVERIFY(screen);
    for (const char* grid : {"GridList_Jobs", "GridList_Months", "GridList_Materials"})
        QCOMPARE(gridOf(screen, grid)->Rows(), 1);
    QCOMPARE(label(screen, "LblTotalRealProfitVal")->text(), QString());
    // No series is added at all for an empty range.
    QVERIFY(!barSeries(screen));
    QLabel* strip = label(screen, "LblhelpGeneral");
    QCOMPARE(strip->text(),
             QStringLiteral("No hay facturas canceladas entre el 1/01/24 y el 31/12/24."));
    QCOMPARE(HelpLabels::textColor(strip), HelpLabels::kHelp);

    // The refusal is immediate, read without QTRY, and no INFORMES folder is ever made.
    click(screen, "BtnExport");
    QCOMPARE(strip->text(), QStringLiteral("No hay datos para exportar: consulte un rango con "
                                           "facturas canceladas."));
    QCOMPARE(HelpLabels::textColor(strip), kRefusal);
    QVERIFY(!QFileInfo::exists(QDir(session.program.folder()).filePath("INFORMES")));
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::rangeBackwardsIsRefused() {
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);
    QCOMPARE(gridOf(screen, "GridList_Jobs")->Rows(), 5);
    // Opening again reuses the screen already open, which then searches with from and to swapped.
    QWidget* same = session.open(kTo, kFrom);
    QCOMPARE(same, screen);
    QLabel* strip = label(screen, "LblhelpGeneral");
    QCOMPARE(strip->text(), QStringLiteral("La fecha inicial debe ser anterior a la final."));
    QCOMPARE(HelpLabels::textColor(strip), kRefusal);
    // Nothing from the earlier range is left to be mistaken for this one, nor exported.
    QCOMPARE(gridOf(screen, "GridList_Jobs")->Rows(), 1);
    QVERIFY(!static_cast<ViewProfitability*>(screen)->report());
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::laterQueryReplacesOneStillBeingRead() {
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);
    // Two queries asked one after the other, before either is read: only the second is shown,
    // whichever the worker finishes first.
    child<QDateEdit>(screen, "DtFrom")->setDate(kFrom);
    // The first search starts again from kFrom, then the second from February follows before
    // either is read.
    button(screen, "BtnSearch")->click();
    child<QDateEdit>(screen, "DtFrom")->setDate(QDate(2026, 2, 1));
    button(screen, "BtnSearch")->click();
    // Right after the second click the screen is still reading.
    QVERIFY(static_cast<ViewProfitability*>(screen)->reading());
    QVERIFY(ScreenSession::answered(screen));
    // Draining the pool and then the event queue lets the discarded first query finish and post
    // its answer, which must not replace the second one.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    const auto& report = static_cast<ViewProfitability*>(screen)->report();
    QVERIFY(report);
    QCOMPARE(report->from, QDate(2026, 2, 1));
    QCOMPARE(values(barSeries(screen)->barSets().at(1)), QList<qreal>({15000, 3000}));
    // Header plus February and March.
    QCOMPARE(gridOf(screen, "GridList_Months")->Rows(), 3);
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::exportWaitsForTheQuery() {
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);
    button(screen, "BtnSearch")->click();
    // Export is asked while the search just started is still being read.
    button(screen, "BtnExport")->click();
    QLabel* strip = label(screen, "LblhelpGeneral");
    QCOMPARE(strip->text(),
             QStringLiteral("Espere a que termine la consulta para exportar el informe."));
    QCOMPARE(HelpLabels::textColor(strip), kRefusal);
    QVERIFY(ScreenSession::answered(screen));
    // After the read ends no file was written, so the refused export is not run later.
    QVERIFY(!QFileInfo::exists(QDir(session.program.folder()).filePath("INFORMES")));
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::closingWhileReadingDropsTheAnswer() {
    ScreenSession session(3);
    // QPointer turns null when the widget is destroyed, so QTRY_VERIFY waits for the close to
    // delete it.
    QPointer<QWidget> screen = session.open();
    QVERIFY(screen);
    button(screen, "BtnSearch")->click();
    click(screen, "BtnExit");
    QTRY_VERIFY(!screen);
    // The worker started before closing finishes here and its answer is processed with no window
    // left to take it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // Opened again, it reads its range anew.
    session.main->findChild<QAction*>(kAction)->trigger();
    // Reopened through the menu without open(), so no search is clicked; the screen reads its
    // range on opening and report() is set.
    QWidget* again = session.main->openScreen(kForm);
    QVERIFY(again);
    QVERIFY(ScreenSession::answered(again));
    QVERIFY(static_cast<ViewProfitability*>(again)->report());
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

void TestProfitabilityScreen::readFailureIsShownOnTheWindowsThread_data() {
    QTest::addColumn<QString>("table");
    // A table of the program's database whose rename makes the next read fail.
    QTest::newRow("the jobs cannot be read") << QStringLiteral("Project_Detail");
    // The jobs are shown while the materials are read; their failure takes the jobs away too.
    QTest::newRow("the materials cannot be read") << QStringLiteral("Material_Month_Sums");
}

void TestProfitabilityScreen::readFailureIsShownOnTheWindowsThread() {
    QFETCH(QString, table);
    ScreenSession session(3);
    QWidget* screen = session.open();
    QVERIFY(screen);
    QVERIFY(gridOf(screen, "GridList_Jobs")->Rows() > 1);
    // Both %1 are replaced by arg, renaming the table to its name with _Gone appended.
    QVERIFY(session.program.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_Gone").arg(table)));
    // The search after the rename is the one that fails; the first read succeeded.
    click(screen, "BtnSearch");
    QVERIFY(ScreenSession::answered(screen));
    // The worker's failure comes as the read side's box, shown by the window, and the strip.
    QVERIFY2(session.program.messages().problems().isEmpty(),
             qPrintable(session.program.messages().describe()));
    // The box is taken from the program's messages, so the final check does not count it.
    const Messages::Box box = session.program.messages().take();
    QVERIFY2(box.text.startsWith(QStringLiteral("Ha ocurrido un error inesperado!")),
             qPrintable(box.text));
    QVERIFY(box.platformTitle);
    QLabel* strip = label(screen, "LblhelpGeneral");
    QCOMPARE(strip->text(), QStringLiteral("No se pudo consultar la rentabilidad del rango."));
    QCOMPARE(HelpLabels::textColor(strip), kRefusal);
    // The failure also clears what the earlier good read had shown.
    QCOMPARE(gridOf(screen, "GridList_Jobs")->Rows(), 1);
    QVERIFY(!static_cast<ViewProfitability*>(screen)->report());
    VERIFY_NO_UNEXPECTED_BOXES(session.program);
}

// QTEST_MAIN creates the application and runs every private slot in order.
QTEST_MAIN(TestProfitabilityScreen)
#include "tst_profitability_screen.moc"
