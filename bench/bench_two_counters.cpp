// Two counters on one database file, each a process of its own saving 15-line invoices through
// the save button's code without pause: the saves per second of each, the saves that failed
// and the longest a save took (its wait for the other counter included). Beside it, the
// reference of the same run: one counter saving alone on the same kind of file.
//   bench_two_counters [--seconds N] [--solo-seconds N] [--server]
// With --server (under scripts/with-test-server) each run's database is on the PostgreSQL server,
// the solo run's as well.
// Each counter runs this program again with --counter FOLDER SECONDS; it starts saving when
// it reads a line on its standard input and prints its figures at the end.
#include "BenchServer.h"
#include "BenchSupport.h"
#include "C_Connections.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "SampleInvoice.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Figures {
    qint64 saves = 0;
    qint64 failed = 0;
    qint64 boxes = 0;
    double longestMs = 0;
    double seconds = 0;
};

int counter(const QString& folder, int seconds) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    ProgramFolder::setPath(folder);
    Bench::CountingPresenter boxes;
    Messages::setPresenter(&boxes);
    const InvoiceDraft draft = Bench::sampleInvoice();
    // The connection is opened before the start, as a program that has been running has it.
    Db::valueFetch(C_Connections().StringConnect_Access(),
                   {QStringLiteral("SELECT count(*) FROM Project"), {}}, {});
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    Figures figures;
    QElapsedTimer running;
    running.start();
    QElapsedTimer one;
    while (running.elapsed() < seconds * 1000LL) {
        one.start();
        const bool saved = InvoiceSave::store(draft, 1).has_value();
        figures.longestMs = std::max(figures.longestMs, Bench::msSince(one));
        ++(saved ? figures.saves : figures.failed);
    }
    std::printf("%lld %lld %d %.3f %.3f\n", figures.saves, figures.failed, boxes.boxes,
                figures.longestMs, Bench::msSince(running) / 1000.0);
    if (boxes.boxes > 0)
        std::fprintf(stderr, "last box: %s\n", qPrintable(boxes.last));
    return 0;
}

bool prepare(const QString& folder, const Bench::Server* server) {
    ProgramFolder::setPath(folder);
    if (server && server->newDatabase(folder, QDir(folder).dirName()).isEmpty())
        return false;
    if (!Schema::createDatabase())
        return false;
    const QString data = C_Connections().StringConnect_Access();
    const bool ready =
        Db::writeStatement(data, {QStringLiteral("INSERT INTO Client (Id, Name, IdDocument, "
                                                 "Documents) VALUES (1, 'CARLOS', 0, '1')"),
                                  {}}) == Db::kOk &&
        Db::writeStatement(data, {QStringLiteral("INSERT INTO Users (Id, Id_TC_Rolls, Nick) "
                                                 "VALUES (1, 3, 'GERENTE')"),
                                  {}}) == Db::kOk;
    Db::closeConnections();
    return ready;
}

// Runs `count` counters at once on the database in `folder`; their figures in start order.
std::optional<QVector<Figures>> runCounters(const QString& folder, int count, int seconds) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--counter"), folder, QString::number(seconds)});
        if (!process->waitForStarted())
            return std::nullopt;
        processes.push_back(std::move(process));
    }
    QThread::msleep(500); // both have opened their connection
    for (auto& process : processes)
        process->write("go\n");
    for (auto& process : processes)
        process->waitForBytesWritten();
    QVector<Figures> all;
    for (auto& process : processes) {
        if (!process->waitForFinished(seconds * 1000 + 120000) || process->exitCode() != 0)
            return std::nullopt;
        const QStringList fields = QString::fromUtf8(process->readAllStandardOutput())
                                       .simplified()
                                       .split(QLatin1Char(' '));
        if (fields.size() != 5)
            return std::nullopt;
        all.append({fields.at(0).toLongLong(), fields.at(1).toLongLong(), fields.at(2).toLongLong(),
                    fields.at(3).toDouble(), fields.at(4).toDouble()});
    }
    return all;
}

qint64 count(const QString& sql) {
    return Db::valueFetch(C_Connections().StringConnect_Access_consult(), {sql, {}}, {});
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && QByteArray(argv[1]) == "--counter") {
        QCoreApplication app(argc, argv);
        return counter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = Bench::intOption(args, QStringLiteral("--seconds"), 60);
    const int soloSeconds = Bench::intOption(args, QStringLiteral("--solo-seconds"), 20);
    const bool onServer = args.contains(QStringLiteral("--server"));
    if (seconds < 1 || soloSeconds < 1) {
        std::fprintf(stderr,
                     "usage: bench_two_counters [--seconds N] [--solo-seconds N] [--server]\n");
        return 2;
    }
    Bench::Server server;
    if (onServer && !server.found())
        return 1;
    QTemporaryDir dir;
    const QString solo = dir.filePath(QStringLiteral("solo"));
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QDir().mkpath(solo);
    QDir().mkpath(shared);
    if (!prepare(solo, onServer ? &server : nullptr) ||
        !prepare(shared, onServer ? &server : nullptr))
        return 1;

    const std::optional<QVector<Figures>> alone = runCounters(solo, 1, soloSeconds);
    const std::optional<QVector<Figures>> two = runCounters(shared, 2, seconds);
    if (!alone || !two) {
        std::fprintf(stderr, "a counter failed to run\n");
        return 1;
    }
    const Figures& a = alone->at(0);
    std::printf(
        "one counter alone, %.0f s: %lld saves, %.1f saves/s, failed %lld, longest %.1f ms\n",
        a.seconds, a.saves, a.saves / a.seconds, a.failed, a.longestMs);
    qint64 total = 0, failed = 0, boxes = 0;
    double longest = 0;
    for (const Figures& f : *two) {
        total += f.saves;
        failed += f.failed;
        boxes += f.boxes;
        longest = std::max(longest, f.longestMs);
    }
    for (int i = 0; i < two->size(); ++i) {
        const Figures& f = two->at(i);
        std::printf("counter %d of two, %.0f s: %lld saves, %.1f saves/s (%.1f %% of the saves), "
                    "failed %lld, longest wait %.1f ms\n",
                    i + 1, f.seconds, f.saves, f.saves / f.seconds, 100.0 * f.saves / total,
                    f.failed, f.longestMs);
    }
    std::printf("two counters: %lld saves, failed %lld (goal 0), message boxes %lld, longest "
                "wait %.1f ms (goal < 1000), smaller share %.1f %% (goal >= 33.3 %%)\n",
                total, failed, boxes, longest,
                100.0 * std::min(two->at(0).saves, two->at(1).saves) / total);

    // The shared file: every save whole, no number twice.
    ProgramFolder::setPath(shared);
    const qint64 stored = count(QStringLiteral("SELECT count(*) FROM Project"));
    const qint64 numbers = count(QStringLiteral("SELECT count(DISTINCT Id_Operator) FROM Project"));
    const qint64 lines = count(QStringLiteral("SELECT count(*) FROM Project_Detail"));
    std::printf("the file: %lld invoices, %lld numbers, %lld lines (%s)\n", stored, numbers, lines,
                stored == total && numbers == total && lines == total * Bench::kSampleLines
                    ? "every save whole, no number twice"
                    : "MISMATCH");
    return 0;
}
