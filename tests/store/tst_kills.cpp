// Programs killed at random moments: two counters saving invoices and quotations and
// reconciling invoices on one database, a program copying its file before an upgrade, and one
// writing with the rollback journal. Whatever moment the kill hits, the database keeps no
// project without its lines, no half reconciliation, no number twice, and no copy under a
// backup's name that is not whole.
#include "C_Connections.h"
#include "C_Project.h"
#include "Database.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <cstdio>

namespace {

const char* const kWork = "--work";
const char* const kUpgrade = "--upgrade";
const char* const kHold = "--hold";

// A box in a child is a failure it could not avoid: it goes to standard error.
class ErrorPresenter : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return Messages::Answer::Ok;
    }
    void endProgram() override { std::exit(3); }
};

C_Project::Header header(const QString& kind) {
    C_Project::Header h;
    h.CampoType_Operator = kind;
    h.Id_Client = 1;
    h.Description = QStringLiteral("MUEBLE");
    h.CreateDate = QDate::currentDate();
    h.VR_Total = 1000;
    h.Id_User = 1;
    return h;
}

// Saves and reconciles without pause until it is killed.
int work(const QString& folder, quint32 seed) {
    ProgramFolder::setPath(folder);
    ErrorPresenter boxes;
    Messages::setPresenter(&boxes);
    QRandomGenerator random(seed);
    const QString data = C_Connections().StringConnect_Access();
    for (;;) {
        const int choice = random.bounded(100);
        if (choice < 65) {
            QVector<C_Project::Line> lines;
            for (int n = random.bounded(1, 16); n > 0; --n)
                lines.append({QStringLiteral("TRIPLEX"), QStringLiteral("9 MM"), 2, 50, 100});
            const QString kind =
                choice < 45 ? QStringLiteral("Factura") : QStringLiteral("Cotización");
            if (!C_Project().Save_Project(header(kind), lines))
                return 1;
            continue;
        }
        const std::optional<RecordArray> open = Db::rowFetch(
            data,
            {QStringLiteral("SELECT Id FROM Project WHERE CampoType_Operator = 'Factura' "
                            "AND State_Project = 'inicial' ORDER BY random() LIMIT 1"),
             {}},
            {{}, false, nullptr, true});
        if (!open)
            continue;
        const qint64 project = open->number(0, 0);
        const std::optional<RecordArray> lines = Db::rowFetch(
            data, {QStringLiteral("SELECT Id FROM Project_Detail WHERE Id_Project = ?"), {project}},
            {{}, false, nullptr, true});
        QVector<C_Project::Reconciliation> reconciled;
        for (qint64 row = 0; lines && row < lines->rowCount(); ++row)
            reconciled.append(
                {lines->number(0, row), QStringLiteral("FP-%1").arg(project), 90, 10});
        // Another counter may have closed it meanwhile: then it is refused, which is no harm.
        C_Project().Finish_Reconciliation(project, reconciled);
    }
}

int upgrade(const QString& folder) {
    ProgramFolder::setPath(folder);
    ErrorPresenter boxes;
    Messages::setPresenter(&boxes);
    return Schema::upgrade() ? 0 : 1;
}

// A program of the kind that wrote with the rollback journal (an older file, or one whose
// change to the write-ahead log was cut short): it changes a row and waits to be killed.
int holdJournal(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open())
        return 1;
    QSqlQuery query(db);
    // A small page cache spills the changed pages into the file before the commit, so the
    // journal is needed to undo them.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) ||
        !query.exec(QStringLiteral("PRAGMA cache_size = 2")) ||
        !query.exec(QStringLiteral("BEGIN IMMEDIATE")) ||
        !query.exec(QStringLiteral("UPDATE Config SET Head = 'A MEDIAS' WHERE Id = 1")) ||
        !query.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO Client (Name, IdDocument, Documents) SELECT 'CLIENTE ' || i, 0, i "
            "FROM n")))
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

qint64 number(const TestProgram& program, const char* sql) {
    return program.value(QString::fromUtf8(sql)).toLongLong();
}

QString startChild(QProcess& child, const QStringList& arguments) {
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    return child.waitForStarted() ? QString() : child.errorString();
}

void killAndWait(QProcess& child) {
    if (child.state() != QProcess::NotRunning)
        child.kill();
    child.waitForFinished(30000);
}

} // namespace

class TestKills : public QObject {
    Q_OBJECT
private slots:
    void killedCountersLeaveNoHalfWork();
    void killedCopyNeverTakesTheBackupName();
    void startAfterAKillInTheRollbackJournal();
};

void TestKills::killedCountersLeaveNoHalfWork() {
    TestProgram program;
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA', 0, '10')"));
    QRandomGenerator random(20260501);
    constexpr int kRounds = 24;
    int killedWhileRunning = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess first, second;
        QCOMPARE(startChild(first, {QString::fromLatin1(kWork), program.folder(),
                                    QString::number(random.generate())}),
                 QString());
        QCOMPARE(startChild(second, {QString::fromLatin1(kWork), program.folder(),
                                     QString::number(random.generate())}),
                 QString());
        // Past the start-up, into the saves: a random moment, then one of them, then the other.
        QTest::qWait(random.bounded(150, 450));
        QProcess& victim = random.bounded(2) ? first : second;
        QProcess& other = &victim == &first ? second : first;
        killedWhileRunning += victim.state() == QProcess::Running ? 1 : 0;
        killAndWait(victim);
        QTest::qWait(random.bounded(0, 120));
        killAndWait(other);
        // A child that ended by itself met a failure.
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QCOMPARE(second.exitStatus(), QProcess::CrashExit);
    }
    QCOMPARE(killedWhileRunning, kRounds);

    if (!TestProgram::onServer())
        QCOMPARE(program.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QVERIFY(number(program, "SELECT count(*) FROM Project") > 0);
    QVERIFY(number(program, "SELECT count(*) FROM Project WHERE State_Project = 'Cancelado'") > 0);
    // Every project has its lines.
    QCOMPARE(number(program, "SELECT count(*) FROM Project p WHERE NOT EXISTS "
                             "(SELECT 1 FROM Project_Detail d WHERE d.Id_Project = p.Id)"),
             0);
    QCOMPARE(number(program, "SELECT count(*) FROM Project_Detail d WHERE NOT EXISTS "
                             "(SELECT 1 FROM Project p WHERE p.Id = d.Id_Project)"),
             0);
    // A closed invoice has every line reconciled; an open one none.
    QCOMPARE(
        number(program,
               "SELECT count(*) FROM Project p JOIN Project_Detail d ON d.Id_Project = p.Id "
               "WHERE p.CampoType_Operator = 'Factura' AND ("
               "(p.State_Project = 'Cancelado' AND coalesce(d.NumberProviderFact, '') = '') "
               "OR (p.State_Project = 'inicial' AND coalesce(d.NumberProviderFact, '') <> ''))"),
        0);
    // No number twice within a kind.
    QCOMPARE(number(program,
                    "SELECT count(*) FROM (SELECT 1 FROM Project "
                    "GROUP BY CampoType_Operator, Id_Operator HAVING count(*) > 1) shared"),
             0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestKills::killedCopyNeverTakesTheBackupName() {
    SKIP_ON_SERVER("the copy of the file before an upgrade");
    TestProgram program;
    // An older file big enough for the copy to take a while.
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA', 0, '10')"));
    QVERIFY(program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
        "Description, CreateDate) SELECT 'Factura', 'inicial', i, 1, "
        "'MUEBLE DE COCINA EN ROBLE NUMERO ' || i, '2025-01-02' FROM n"));
    QVERIFY(program.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, "
                         "Measure, Quantity, VR_Unit, VR_Total) SELECT Id, 'Factura', "
                         "'LAMINA TRIPLEX', '9 MM', '2', '5000', '10000' FROM Project"));
    QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
    QVERIFY(program.exec("DROP TABLE Project_Counter"));
    QVERIFY(program.exec("PRAGMA user_version = 1"));
    const QString pristine = program.folder() + QStringLiteral("/version1.db");
    QVERIFY(program.exec("VACUUM INTO ?", {pristine}));
    const QString database = program.databasePath();
    const auto restore = [&] {
        for (const char* ending : {"", "-wal", "-shm"})
            QFile::remove(database + QLatin1String(ending));
        return QFile::copy(pristine, database);
    };

    // How long a whole upgrade takes here, so the kills land during it.
    QVERIFY(restore());
    QElapsedTimer timer;
    timer.start();
    {
        QProcess child;
        QCOMPARE(startChild(child, {QString::fromLatin1(kUpgrade), program.folder()}), QString());
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
    }
    const int whole = int(timer.elapsed());

    QRandomGenerator random(20260502);
    QDir folder(program.folder());
    for (int round = 0; round < 10; ++round) {
        for (const QString& name : folder.entryList({QStringLiteral("*.bak*")}))
            QVERIFY(folder.remove(name));
        QVERIFY(restore());
        QProcess child;
        QCOMPARE(startChild(child, {QString::fromLatin1(kUpgrade), program.folder()}), QString());
        QTest::qWait(random.bounded(whole / 4, whole));
        killAndWait(child);
        // Any copy under a backup's name is the whole older file.
        for (const QString& name : folder.entryList({QStringLiteral("*.bak")})) {
            const QString path = folder.filePath(name);
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(name));
            const QString connection = QStringLiteral("backup-check");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(path);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                QVERIFY(db.open());
                QSqlQuery query(db);
                QVERIFY(
                    query.exec(QStringLiteral("SELECT (SELECT count(*) FROM Project), "
                                              "(SELECT count(*) FROM Project_Detail), "
                                              "(SELECT user_version FROM pragma_user_version)")));
                QVERIFY(query.next());
                QCOMPARE(query.value(0).toInt(), 30000);
                QCOMPARE(query.value(1).toInt(), 30000);
                QCOMPARE(query.value(2).toInt(), 1);
            }
            QSqlDatabase::removeDatabase(connection);
        }
    }
    // The next start removes what a kill left unfinished and upgrades.
    QVERIFY(Schema::upgrade());
    QCOMPARE(folder.entryList({QStringLiteral("*.partial*")}), QStringList());
    QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());
    if (!TestProgram::onServer())
        QCOMPARE(program.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A program killed in the middle of a write with the rollback journal left the journal behind:
// the next start rolls it back and starts, although its first look at the file only reads.
void TestKills::startAfterAKillInTheRollbackJournal() {
    SKIP_ON_SERVER("the file's rollback journal");
    TestProgram program;
    QVERIFY(program.exec("UPDATE Config SET Head = 'ENTERO' WHERE Id = 1"));
    QProcess child;
    QCOMPARE(startChild(child, {QString::fromLatin1(kHold), program.databasePath()}), QString());
    QByteArray out;
    while (!out.contains("held") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    QVERIFY(out.contains("held"));
    killAndWait(child);
    QVERIFY(QFileInfo(program.databasePath() + QStringLiteral("-journal")).size() > 0);

    QCOMPARE(Schema::checkDatabase().state, Schema::FileState::Ours);
    QVERIFY(Schema::upgrade());
    const std::optional<RecordArray> head =
        Db::rowFetch(C_Connections().StringConnect_Access_consult(),
                     {QStringLiteral("SELECT Head FROM Config WHERE Id = 1"), {}}, {});
    QVERIFY(head);
    QCOMPARE(head->text(0, 0), QStringLiteral("ENTERO"));
    QCOMPARE(number(program, "SELECT count(*) FROM Client"), 0);
    QVERIFY(!QFileInfo::exists(program.databasePath() + QStringLiteral("-journal")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

int main(int argc, char* argv[]) {
    if (argc == 4 && qstrcmp(argv[1], kWork) == 0) {
        QCoreApplication app(argc, argv);
        return work(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());
    }
    if (argc == 3 && qstrcmp(argv[1], kHold) == 0) {
        QCoreApplication app(argc, argv);
        return holdJournal(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], kUpgrade) == 0) {
        QCoreApplication app(argc, argv);
        return upgrade(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestKills test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kills.moc"
