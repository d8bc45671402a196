// The upgrade of a version-1 file (as the first version of the program left it) to the
// program's version, at two sizes of workshop: the time of the whole upgrade (backup copy,
// every migration, commit) and the ratio between the sizes. The upgrade must grow linearly:
// four times the projects within five times the time.
//   bench_upgrade [--small N] [--large N] [--rounds N]
#include "BenchSupport.h"
#include "C_Connections.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Takes the generated file back to version 1: the objects of the later versions go, and two
// counters of the first version once shared a few numbers.
bool makeVersion1(const QString& folder) {
    ProgramFolder::setPath(folder);
    const QString data = C_Connections().StringConnect_Access();
    const QStringList statements{
        QStringLiteral("DROP INDEX IF EXISTS Project_Kind_Number_Unique"),
        QStringLiteral("DROP TABLE IF EXISTS Project_Counter"),
        QStringLiteral("DROP INDEX IF EXISTS Project_Kind_Number"),
        QStringLiteral("DROP INDEX IF EXISTS Provider_Documents"),
        QStringLiteral("DROP INDEX IF EXISTS Users_Name"),
        QStringLiteral("DROP INDEX IF EXISTS Users_Documents"),
        QStringLiteral("DROP INDEX IF EXISTS Project_Open_Quotations"),
        QStringLiteral("DROP INDEX IF EXISTS Project_Kind_State_Date"),
        QStringLiteral("UPDATE Project SET Id_Operator = 1 WHERE Id IN (SELECT Id FROM Project "
                       "WHERE CampoType_Operator = 'Factura' ORDER BY Id LIMIT 3)"),
        QStringLiteral("PRAGMA user_version = 1"),
        QStringLiteral("VACUUM"),
    };
    for (const QString& sql : statements) {
        if (Db::writeStatement(data, {sql, {}}) != Db::kOk)
            return false;
    }
    Db::closeConnections();
    return true;
}

bool generate(const QString& folder, int projects) {
    Workshop::Options options;
    options.size.projects = projects;
    options.size.clients = std::max(100, projects / 10);
    options.password = Bench::kPassword;
    QString error;
    QDir().mkpath(folder);
    const std::optional<Workshop::Summary> made = Workshop::generate(folder, options, &error);
    if (!made) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return false;
    }
    Db::closeConnections();
    return makeVersion1(folder);
}

// Milliseconds of each upgrade of a fresh copy of the file in `from`; empty on a failure.
QVector<double> upgrades(const QString& from, const QString& run, int rounds,
                         QVector<double>* unchanged) {
    QVector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QDir(run).removeRecursively();
        if (!Bench::copyDatabase(from, run))
            return {};
        ProgramFolder::setPath(run);
        QElapsedTimer timer;
        timer.start();
        const bool upgraded = Schema::upgrade();
        times << Bench::msSince(timer);
        if (!upgraded)
            return {};
        // The next start: the file is at the program's version and only read.
        timer.restart();
        Schema::upgrade();
        *unchanged << Bench::msSince(timer);
        Db::closeConnections();
    }
    return times;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int small = Bench::intOption(args, QStringLiteral("--small"), 10000);
    const int large = Bench::intOption(args, QStringLiteral("--large"), 40000);
    const int rounds = Bench::intOption(args, QStringLiteral("--rounds"), 3);
    if (small < 1 || large < small || rounds < 1) {
        std::fprintf(stderr, "usage: bench_upgrade [--small N] [--large N] [--rounds N]\n");
        return 2;
    }
    Bench::CountingPresenter boxes;
    Messages::setPresenter(&boxes);
    QTemporaryDir dir;
    const QString smallFolder = dir.filePath(QStringLiteral("small"));
    const QString largeFolder = dir.filePath(QStringLiteral("large"));
    const QString run = dir.filePath(QStringLiteral("run"));
    if (!generate(smallFolder, small) || !generate(largeFolder, large))
        return 1;

    // Alternating the sizes round by round would copy the files as often; the rounds of each
    // size run together and the medians are compared.
    QVector<double> smallUnchanged, largeUnchanged;
    const QVector<double> smallTimes = upgrades(smallFolder, run, rounds, &smallUnchanged);
    const QVector<double> largeTimes = upgrades(largeFolder, run, rounds, &largeUnchanged);
    if (smallTimes.isEmpty() || largeTimes.isEmpty() || boxes.boxes > 0) {
        std::fprintf(stderr, "an upgrade failed: %s\n", qPrintable(boxes.last));
        return 1;
    }
    const double s = Bench::median(smallTimes), l = Bench::median(largeTimes);
    const auto megabytes = [](const QString& folder) {
        return QFileInfo(Bench::databaseIn(folder)).size() / 1048576.0;
    };
    std::printf("upgrade of a version-1 file to version %d (copy, migrations, commit), median of "
                "%d rounds:\n",
                Schema::currentVersion(), rounds);
    std::printf("  %6d projects (%.1f MB): %8.1f ms\n", small, megabytes(smallFolder), s);
    std::printf("  %6d projects (%.1f MB): %8.1f ms\n", large, megabytes(largeFolder), l);
    std::printf("  ratio %.2f for %.1f times the projects (goal: at most %.1f)\n", l / s,
                double(large) / small, 5.0 * large / (4.0 * small));
    std::printf("the next start, nothing to upgrade (read only): %.2f ms and %.2f ms\n",
                Bench::median(smallUnchanged), Bench::median(largeUnchanged));
    return 0;
}
