// Start-up to the painted login dialog, as separate processes: on a generated workshop (its
// first start, with the quotation expiry to do, then a second start) against the same two
// starts on an empty database, alternating, several rounds.
//   bench_startup [--rounds N] [--projects N] [--clients N]
// Each start runs this program again with --start FOLDER, which goes through the program's own
// start-up (database check and upgrade, first user, login dialog with its nick list) and says
// "shown" once the dialog has painted, then "expired" once the quotation expiry that follows
// the paint is done (before that, the login could not finish).
#include "BenchSupport.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "Startup.h"
#include "frmLogin.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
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

// The program's login dialog, saying when it has painted the first time.
class TimedLogin : public frmLogin {
protected:
    void paintEvent(QPaintEvent* event) override {
        frmLogin::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            std::printf("shown\n");
            std::fflush(stdout);
        }
    }

private:
    bool m_painted = false;
};

int startOnce(int argc, char* argv[], const QString& folder) {
    QApplication app(argc, argv);
    ProgramLocale::apply();
    RefusingPresenter presenter;
    Messages::setPresenter(&presenter);
    ProgramFolder::setPath(folder);
    if (!Startup::prepareDatabase() || !Startup::ensureFirstUser())
        return 1;
    TimedLogin login;
    login.show();
    while (!login.quotationsExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("expired\n");
    std::fflush(stdout);
    return 0;
}

struct Start {
    double shown = -1;   // milliseconds from the launch to the painted dialog
    double expired = -1; // and to the end of the quotation expiry
};

// A start of the program on the database in `folder`; negative times when it failed.
Start timeStart(const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), folder});
    Start start;
    QByteArray out;
    while (!out.contains("expired") && process.waitForReadyRead(120000)) {
        out += process.readAllStandardOutput();
        if (start.shown < 0 && out.contains("shown"))
            start.shown = Bench::msSince(timer);
    }
    if (out.contains("expired"))
        start.expired = Bench::msSince(timer);
    process.waitForFinished(120000);
    if (start.shown < 0 || start.expired < 0 || process.exitCode() != 0) {
        std::fprintf(stderr, "the start in %s failed\n", qPrintable(folder));
        return {};
    }
    return start;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--start")
        return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = Bench::intOption(args, QStringLiteral("--rounds"), 5);
    Workshop::Size size;
    size.projects = Bench::intOption(args, QStringLiteral("--projects"), size.projects);
    size.clients = Bench::intOption(args, QStringLiteral("--clients"), size.clients);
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

    // [workshop or empty][first or second start]: shown, expired.
    QVector<double> shown[2][2], expired[2][2];
    for (int round = 0; round < rounds; ++round) {
        // Alternate which database starts first, so that neither always meets a warmer machine.
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (round + turn) % 2; // 0: workshop, 1: empty
            QDir(run).removeRecursively();
            if (!Bench::copyDatabase(which == 0 ? workshop : empty, run))
                return 1;
            for (int nth = 0; nth < 2; ++nth) {
                const Start start = timeStart(run);
                if (start.shown < 0)
                    return 1;
                shown[which][nth] << start.shown;
                expired[which][nth] << start.expired;
            }
        }
    }
    std::printf("start-up to the painted login dialog, median of %d rounds (then to the end of "
                "the quotation expiry that follows the paint):\n",
                rounds);
    const char* const names[2] = {"first start: ", "second start:"};
    for (int nth = 0; nth < 2; ++nth) {
        const double w = Bench::median(shown[0][nth]), e = Bench::median(shown[1][nth]);
        std::printf("  %s workshop %7.1f ms, empty %7.1f ms, ratio %.2f (expiry done at %.1f ms "
                    "and %.1f ms)\n",
                    names[nth], w, e, w / e, Bench::median(expired[0][nth]),
                    Bench::median(expired[1][nth]));
    }
    return 0;
}
