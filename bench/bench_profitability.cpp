// The profitability report of the default twelve months on generated workshops of growing
// size (1x, 2x and 4x the default workshop: clients and projects over the same three years),
// each beside the same on an empty database in the same run:
// - "&Rentabilidad": the report opened from its menu command until its views are filled
//   (its query on a worker thread, three grids and chart);
// - its query alone (the three views in one read transaction);
// - the workbook EXPORTAR writes, alone (ProfitabilityWorkbook::write);
// - EXPORTAR as the clerk meets it: from the click to the strip saying the file is saved (the
//   work runs on a worker thread).
//   bench_profitability [--rounds N] [--scales 1,2,4]
#include "BenchSupport.h"
#include "C_Profitability.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "ProfitabilityWorkbook.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "ScreenDriving.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <ctime>
#include <functional>

namespace {

template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Milliseconds on the clock and of processor time (every thread of the process): on a
// machine shared with other work the second moves less.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

Timing medianOf(int rounds, const std::function<void()>& run,
                const std::function<void()>& after = {}) {
    QVector<double> walls;
    QVector<double> cpus;
    for (int i = 0; i < rounds; ++i) {
        const std::clock_t cpu = std::clock();
        QElapsedTimer timer;
        timer.start();
        run();
        walls << Bench::msSince(timer);
        cpus << double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        if (after)
            after();
    }
    return {Bench::median(walls), Bench::median(cpus)};
}

struct Figures {
    qint64 invoices = 0; // closed invoices in the twelve months
    Timing opening, query, workbook, exportClick;
};

// The range the screen opens with: the last twelve months, whole.
QDate firstDay() {
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(-11);
}

Figures measure(const QString& folder, int rounds) {
    Figures f;
    ProgramFolder::setPath(folder);
    const std::optional<C_Profitability::Report> report =
        C_Profitability().Charge_Report(firstDay(), QDate::currentDate());
    if (!report)
        fail("the report could not be read");
    f.invoices = report->jobs.size();
    f.query = medianOf(rounds,
                       [&] { C_Profitability().Charge_Report(firstDay(), QDate::currentDate()); });
    f.workbook = medianOf(rounds, [&] {
        if (!report->isEmpty() && !ProfitabilityWorkbook::write(*report).ok())
            fail("the workbook could not be written");
    });

    frmLogin login;
    login.show();
    MenuCarpenter* main = Drive::logIn(login);
    QWidget* screen = nullptr;
    const auto open = [&] {
        main->openCommand(QStringLiteral("Profitability"));
        QApplication::processEvents(); // the first paint
        screen = child<QWidget>(main, "ViewProfitability");
        Drive::untilRead(screen); // the report is read on a worker thread
    };
    const auto leave = [&] {
        child<QPushButton>(screen, "BtnExit")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    f.opening = medianOf(rounds, open, leave);
    if (f.invoices > 0) {
        open();
        if (child<FlexGrid>(screen, "GridList_Jobs")->Rows() - 1 != f.invoices)
            fail("the screen does not list the report's invoices");
        QPushButton* exportButton = child<QPushButton>(screen, "BtnExport");
        QLabel* strip = child<QLabel>(screen, "LblhelpGeneral");
        f.exportClick = medianOf(rounds, [&] {
            exportButton->click();
            while (!exportButton->isEnabled())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!strip->text().startsWith(QStringLiteral("Informe guardado en ")))
                fail("the export did not save its workbook");
        });
        leave();
    }
    main->close();
    return f;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    const int rounds = Bench::intOption(args, QStringLiteral("--rounds"), 5);
    QVector<int> scales;
    const int at = args.indexOf(QStringLiteral("--scales"));
    for (const QString& scale :
         (at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QStringLiteral("1,2,4"))
             .split(QLatin1Char(',')))
        scales << scale.toInt();
    if (rounds < 1 || scales.isEmpty() || *std::min_element(scales.begin(), scales.end()) < 1) {
        std::fprintf(stderr, "usage: bench_profitability [--rounds N] [--scales 1,2,4]\n");
        return 2;
    }
    // The generated folders hold no wallpaper: the main window's box about it is answered.
    Bench::CountingPresenter presenter;
    Messages::setPresenter(&presenter);

    std::printf("median of %d rounds; the default twelve months, %s to %s\n", rounds,
                qPrintable(firstDay().toString(Qt::ISODate)),
                qPrintable(QDate::currentDate().toString(Qt::ISODate)));
    std::printf("milliseconds on the clock (of processor time); per 1k: per thousand invoices\n");
    std::printf("%-4s %8s | %-17s | %-25s | %-25s | %-25s | %s\n", "size", "invoices",
                "opened (empty db)", "query (empty db)", "workbook, per 1k", "EXPORTAR, per 1k",
                "query + EXPORTAR");
    for (int scale : scales) {
        QTemporaryDir dir;
        const QString workshop = dir.filePath(QStringLiteral("workshop"));
        const QString empty = dir.filePath(QStringLiteral("empty"));
        Workshop::Size size;
        size.clients *= scale;
        size.projects *= scale;
        if (!Bench::prepare(workshop, empty, size))
            return 1;
        const Figures e = measure(empty, rounds);
        const Figures w = measure(workshop, rounds);
        const double perThousand = 1000.0 / double(std::max<qint64>(w.invoices, 1));
        std::printf("%-4s %8lld | %6.0f (%6.1f) | %6.0f (%4.0f) (%5.1f) | %6.0f (%4.0f), %5.1f | "
                    "%6.0f (%4.0f), %5.1f | %6.0f (%4.0f)\n",
                    qPrintable(QStringLiteral("%1x").arg(scale)), w.invoices, w.opening.wall,
                    e.opening.wall, w.query.wall, w.query.cpu, e.query.wall, w.workbook.wall,
                    w.workbook.cpu, w.workbook.wall * perThousand, w.exportClick.wall,
                    w.exportClick.cpu, w.exportClick.wall * perThousand,
                    w.query.wall + w.exportClick.wall, w.query.cpu + w.exportClick.cpu);
        std::fflush(stdout);
    }
    return 0;
}
