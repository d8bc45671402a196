// The profitability report of the default twelve months on generated workshops of growing
// size (1x, 2x and 4x the default workshop: clients and projects over the same three years),
// each beside the same on an empty database in the same run:
// - "&Rentabilidad": the report opened from its menu command to its first paint (its query,
//   three grids and chart);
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
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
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

double medianOf(int rounds, const std::function<void()>& run) {
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << Bench::msSince(timer);
    }
    return Bench::median(times);
}

struct Figures {
    qint64 invoices = 0; // closed invoices in the twelve months
    double opening = 0, query = 0, workbook = 0, exportClick = 0;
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
    child<QComboBox>(&login, "txtUserName")->setEditText(QStringLiteral("GERENTE"));
    child<QLineEdit>(&login, "txtPassword")->setText(Bench::kPassword);
    child<QPushButton>(&login, "cmdOK")->click();
    MenuCarpenter* main = login.mainWindow();
    if (!login.LoginSucceeded || !main)
        fail("the benchmark's user cannot log in");
    QWidget* screen = nullptr;
    const auto open = [&] {
        main->openCommand(QStringLiteral("Profitability"));
        QApplication::processEvents(); // the first paint
        screen = child<QWidget>(main, "ViewProfitability");
    };
    const auto leave = [&] {
        child<QPushButton>(screen, "BtnExit")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    QVector<double> openings;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        open();
        openings << Bench::msSince(timer);
        leave();
    }
    f.opening = Bench::median(openings);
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

int readOption(const QStringList& args, const QString& name, int fallback) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    const int rounds = readOption(args, QStringLiteral("--rounds"), 5);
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
    std::printf("%-4s %8s | %-21s | %-21s | %-19s | %-19s | %s\n", "size", "invoices",
                "opened (empty db)", "query (empty db)", "workbook (per 1k)", "EXPORTAR (per 1k)",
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
        std::printf("%-4s %8lld | %6.1f ms (%6.1f ms) | %6.1f ms (%6.1f ms) | %6.1f ms (%5.1f) | "
                    "%6.1f ms (%5.1f) | %6.1f ms\n",
                    qPrintable(QStringLiteral("%1x").arg(scale)), w.invoices, w.opening, e.opening,
                    w.query, e.query, w.workbook, w.workbook * perThousand, w.exportClick,
                    w.exportClick * perThousand, w.query + w.exportClick);
        std::fflush(stdout);
    }
    return 0;
}
