// Start-up to the shown login dialog, as separate processes: on a generated workshop (its first
// start, with the quotation expiry to do, then a second start) against the same two starts on
// an empty database, alternating, several rounds.
//   bench_startup [--rounds N] [--projects N] [--clients N]
// Each start runs this program again with --start FOLDER, which goes through the program's own
// start-up (database check and upgrade, first user, login dialog with its nick list and the
// expiry) and says "shown" once the dialog is on screen.
#include "BenchSupport.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "Startup.h"
#include "frmLogin.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>

namespace {

// A start that would ask anything is no start to measure.
class RefusingPresenter : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box.text));
        std::exit(3);
    }
    void endProgram() override { std::exit(3); }
};

int startOnce(int argc, char* argv[], const QString& folder) {
    QApplication app(argc, argv);
    ProgramLocale::apply();
    RefusingPresenter presenter;
    Messages::setPresenter(&presenter);
    ProgramFolder::setPath(folder);
    if (!Startup::prepareDatabase() || !Startup::ensureFirstUser())
        return 1;
    frmLogin login;
    login.show();
    while (!login.windowHandle() || !login.windowHandle()->isExposed())
        QApplication::processEvents();
    QApplication::processEvents(); // the first paint
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

// Milliseconds from launching a start to its "shown"; negative when it failed.
double timeStart(const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), folder});
    QByteArray out;
    while (!out.contains("shown") && process.waitForReadyRead(120000))
        out += process.readAllStandardOutput();
    const double elapsed = Bench::msSince(timer);
    process.waitForFinished(120000);
    if (!out.contains("shown") || process.exitCode() != 0) {
        std::fprintf(stderr, "the start in %s failed\n", qPrintable(folder));
        return -1;
    }
    return elapsed;
}

int readOption(const QStringList& args, const QString& name, int fallback) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--start")
        return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = readOption(args, QStringLiteral("--rounds"), 5);
    Workshop::Size size;
    size.projects = readOption(args, QStringLiteral("--projects"), size.projects);
    size.clients = readOption(args, QStringLiteral("--clients"), size.clients);
    if (rounds < 1 || size.projects < 0 || size.clients < 1) {
        std::fprintf(stderr, "usage: bench_startup [--rounds N] [--projects N] [--clients N]\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString workshop = dir.filePath(QStringLiteral("workshop"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString run = dir.filePath(QStringLiteral("run"));
    if (!Bench::prepare(workshop, empty, size))
        return 1;

    QVector<double> firstWorkshop, secondWorkshop, firstEmpty, secondEmpty;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which database starts first, so that neither always meets a warmer machine.
        for (int turn = 0; turn < 2; ++turn) {
            const bool workshopTurn = (round + turn) % 2 == 0;
            if (!Bench::copyDatabase(workshopTurn ? workshop : empty, run))
                return 1;
            const double first = timeStart(run);
            const double second = timeStart(run);
            if (first < 0 || second < 0)
                return 1;
            (workshopTurn ? firstWorkshop : firstEmpty) << first;
            (workshopTurn ? secondWorkshop : secondEmpty) << second;
        }
    }
    const double fw = Bench::median(firstWorkshop), sw = Bench::median(secondWorkshop);
    const double fe = Bench::median(firstEmpty), se = Bench::median(secondEmpty);
    std::printf("start-up to the shown login dialog, median of %d rounds:\n", rounds);
    std::printf("  first start:  workshop %7.1f ms, empty %7.1f ms, ratio %.2f\n", fw, fe, fw / fe);
    std::printf("  second start: workshop %7.1f ms, empty %7.1f ms, ratio %.2f\n", sw, se, sw / se);
    return 0;
}
