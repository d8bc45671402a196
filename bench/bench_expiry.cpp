// Stores N quotations (default 5000), all past their validity, in a fresh database and times
// the start-up expiry that marks them.
#include "C_ValidateQuote.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool storeQuotations(const QString& path, int count) {
    const QString name = QStringLiteral("bench");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery insert(db);
        ok = ok && insert.prepare(QStringLiteral(
                       "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator,"
                       " Id_Client, CreateDate) VALUES ('Cotización', 'valida', ?, 1, ?)"));
        const QString old = QDate::currentDate().addDays(-30).toString(Qt::ISODate);
        for (int i = 1; ok && i <= count; ++i) {
            insert.addBindValue(i);
            insert.addBindValue(old);
            ok = insert.exec();
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

int expiredCount(const QString& path) {
    const QString name = QStringLiteral("bench-count");
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() &&
            query.exec(
                QStringLiteral("SELECT count(*) FROM Project WHERE State_Project = 'Expiro'")) &&
            query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_expiry [QUOTATIONS]\n");
        return 2;
    }
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    if (!Schema::createDatabase() || !storeQuotations(ProgramFolder::databasePath(), count))
        return 1;

    QElapsedTimer timer;
    timer.start();
    C_ValidateQuote().UpdateStateQuote();
    const double first = timer.nsecsElapsed() / 1e6;
    timer.restart();
    C_ValidateQuote().UpdateStateQuote();
    const double again = timer.nsecsElapsed() / 1e6;

    std::printf("%d quotations: first start %.1f ms (%d marked), next start %.1f ms\n", count,
                first, expiredCount(ProgramFolder::databasePath()), again);
    return 0;
}
