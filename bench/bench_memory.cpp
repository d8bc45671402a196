// Resident memory of the program on a generated workshop and on an empty database, each in a
// process of its own that starts as the program does (the login dialog's load runs the
// quotation expiry), logs in and then:
//   - waits at the main window (the steady memory there),
//   - opens and closes every screen of the menus, the client history with a click on a client,
//   - opens and closes the client history twenty times (or more), clicking its first client
//     each time.
//   bench_memory [--rounds N] [--clients N] [--projects N]
#include "BenchSupport.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "ScreenDriving.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

namespace {

using Drive::child;
using Drive::kScreens;
using Drive::readOption;
using Drive::settle;

// VmRSS of this process, in MiB.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Opens a screen by its menu command, lets it paint and show its rows, and closes it with
// "SALIR".
void visit(MenuCarpenter* main, const char* command, const char* form, bool clickClient) {
    main->openCommand(QString::fromLatin1(command));
    settle(50);
    QWidget* screen = child<QWidget>(main, form);
    Drive::untilRead(screen);
    if (clickClient)
        Drive::clickCell(child<FlexGrid>(screen, "GridList"), 1, 0);
    settle(50);
    child<QPushButton>(screen, "BtnExit")->click();
    settle(50);
}

int runChild(const QString& folder, int rounds) {
    Bench::CountingPresenter presenter;
    Messages::setPresenter(&presenter);
    ProgramFolder::setPath(folder);
    frmLogin login;
    login.show();
    settle(200);
    MenuCarpenter* main = Drive::logIn(login);
    settle(1000);
    std::printf("main %.1f\n", residentMiB());
    for (const auto& screen : kScreens)
        visit(main, screen[0], screen[1], QByteArray(screen[1]) == "ViewClient");
    settle(500);
    std::printf("every %.1f\n", residentMiB());
    for (int round = 1; round <= rounds; ++round) {
        visit(main, "ViewClients", "ViewClient", true);
        if (round == 1 || round % 10 == 0) {
            settle(300);
            std::printf("history%d %.1f\n", round, residentMiB());
        }
    }
    std::fflush(stdout);
    return 0;
}

QMap<QString, double> runIn(const QString& program, const QString& folder, int rounds) {
    QProcess process;
    process.start(program, {QStringLiteral("--child"), folder, QStringLiteral("--rounds"),
                            QString::number(rounds)});
    process.waitForFinished(600000);
    QMap<QString, double> figures;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toDouble());
    }
    if (process.exitCode() != 0 || figures.isEmpty())
        std::fprintf(stderr, "%s\n", process.readAllStandardError().constData());
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    const int rounds = std::max(20, readOption(args, QStringLiteral("--rounds"), 20));
    const int childAt = args.indexOf(QStringLiteral("--child"));
    if (childAt >= 0 && childAt + 1 < args.size())
        return runChild(args.at(childAt + 1), rounds);

    Workshop::Size size;
    size.clients = readOption(args, QStringLiteral("--clients"), size.clients);
    size.projects = readOption(args, QStringLiteral("--projects"), size.projects);
    QTemporaryDir dir;
    const QString workshop = dir.filePath(QStringLiteral("workshop"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    if (!Bench::prepare(workshop, empty, size))
        return 1;
    const QMap<QString, double> e = runIn(app.applicationFilePath(), empty, rounds);
    const QMap<QString, double> w = runIn(app.applicationFilePath(), workshop, rounds);
    if (e.isEmpty() || w.isEmpty())
        return 1;
    std::printf("resident memory, workshop | empty database:\n");
    auto row = [&](const QString& key, const QString& what) {
        std::printf("  %-52s %6.1f MiB | %6.1f MiB\n", qPrintable(what), w.value(key),
                    e.value(key));
    };
    row(QStringLiteral("main"), QStringLiteral("at the main window (goal 45 MiB)"));
    row(QStringLiteral("every"),
        QStringLiteral("after every screen opened and closed (goal 60 MiB)"));
    for (int round = 1; w.contains(QStringLiteral("history%1").arg(round));
         round += round == 1 ? 9 : 10)
        row(QStringLiteral("history%1").arg(round),
            QStringLiteral("client history opened and closed %1 times").arg(round));
    return 0;
}
