// The start-up expiry on a generated workshop: the program's one statement against a naive run
// that marks the same quotations one write statement each (each its own connection and its own
// commit), on copies of the same database, several rounds; then a start with nothing to mark.
//   bench_expiry [--rounds N] [--naive-rounds N] [--projects N]
#include "BenchSupport.h"
#include "C_Connections.h"
#include "C_ValidateQuote.h"
#include "Database.h"
#include "Dates.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// What the naive way does: read the quotations not yet marked, decide in C++, and mark each
// due one with a statement of its own.
void naiveExpiry() {
    const std::optional<RecordArray> quotations = Db::rowFetch(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("SELECT Id, CreateDate FROM Project WHERE CampoType_Operator = "
                        "'Cotización' AND State_Project IS NOT 'Expiro' ORDER BY Id"),
         {}},
        {QStringLiteral("El insumo NO existe!!!")});
    if (!quotations)
        return;
    const QDate today = QDate::currentDate();
    const C_ValidateQuote expiry;
    for (qint64 row = 0; row < quotations->rowCount(); ++row) {
        const QDate stored = Dates::fromStored(quotations->text(1, row));
        if (stored.isValid() && today > stored.addDays(C_ValidateQuote::kValidDays))
            expiry.Update_Project(quotations->number(0, row));
    }
}

// The marked quotations, as a count and a sum of their ids, to see that both ways agree.
QPair<qint64, qint64> marked(const QString& folder) {
    const QString name = QStringLiteral("bench-check");
    QPair<qint64, qint64> result{-1, -1};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Bench::databaseIn(folder));
        QSqlQuery query(db);
        if (db.open() &&
            query.exec(QStringLiteral("SELECT count(*), total(Id) FROM Project "
                                      "WHERE State_Project = 'Expiro'")) &&
            query.next())
            result = {query.value(0).toLongLong(), qint64(query.value(1).toDouble())};
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

template <typename Run> double timed(const QString& folder, Run run) {
    ProgramFolder::setPath(folder);
    QElapsedTimer timer;
    timer.start();
    run();
    return Bench::msSince(timer);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = Bench::intOption(args, QStringLiteral("--rounds"), 5);
    const int naiveRounds = Bench::intOption(args, QStringLiteral("--naive-rounds"), 1);
    Workshop::Size size;
    size.projects = Bench::intOption(args, QStringLiteral("--projects"), size.projects);
    if (rounds < 1 || naiveRounds < 0 || size.projects < 0) {
        std::fprintf(stderr,
                     "usage: bench_expiry [--rounds N] [--naive-rounds N] [--projects N]\n");
        return 2;
    }
    Bench::CountingPresenter presenter;
    Messages::setPresenter(&presenter);

    QTemporaryDir dir;
    const QString workshop = dir.filePath(QStringLiteral("workshop"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString setRun = dir.filePath(QStringLiteral("set"));
    const QString naiveRun = dir.filePath(QStringLiteral("naive"));
    Workshop::Summary summary;
    if (!Bench::prepare(workshop, empty, size, &summary))
        return 1;

    QVector<double> statement, again, naive;
    QPair<qint64, qint64> bySet, byNaive;
    for (int round = 0; round < std::max(rounds, naiveRounds); ++round) {
        if (round < rounds) {
            if (!Bench::copyDatabase(workshop, setRun))
                return 1;
            statement << timed(setRun, [] { C_ValidateQuote().UpdateStateQuote(); });
            again << timed(setRun, [] { C_ValidateQuote().UpdateStateQuote(); });
            bySet = marked(setRun);
        }
        if (round < naiveRounds) {
            if (!Bench::copyDatabase(workshop, naiveRun))
                return 1;
            naive << timed(naiveRun, naiveExpiry);
            byNaive = marked(naiveRun);
        }
    }
    if (presenter.boxes != 0 || (naiveRounds > 0 && bySet != byNaive)) {
        std::fprintf(stderr,
                     "the two ways disagree (%lld and %lld marked) or a box was shown: %s\n",
                     bySet.first, byNaive.first, qPrintable(presenter.last));
        return 1;
    }
    const double one = Bench::median(statement), many = Bench::median(naive);
    std::printf("expiry of %lld due quotations (%lld marked in all), median:\n",
                summary.dueQuotations, bySet.first);
    std::printf("  one statement %8.1f ms (%d rounds)\n", one, rounds);
    if (naiveRounds > 0)
        std::printf("  naive         %8.1f ms (%d rounds), %.0f times slower\n", many, naiveRounds,
                    many / one);
    std::printf("  nothing left  %8.1f ms (the next start)\n", Bench::median(again));
    return 0;
}
