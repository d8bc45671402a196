#include "C_Users.h"
#include "HeldWriteLock.h"
#include "InstallationData.h"
#include "MenuCarpenter.h"
#include "Schema.h"
#include "Startup.h"
#include "TestProgram.h"
#include "UpgradeProgress.h"
#include "frmLogin.h"

#include "Database.h"
#include "Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <sys/stat.h>

// What the start makes of the file in the database's place: a new database where there is
// none (or an empty one), a refusal that leaves a foreign or newer file untouched, the
// database error box where no file can be made, and a backup copy before an upgrade.
namespace {

const QString kDatabaseError =
    QStringLiteral("El archivo de la base de datos no existe! Revise su ubicación y vuelva a "
                   "intentarlo.");

QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of every table of the database, table by table in name order.
QStringList contents(const TestProgram& program) {
    QStringList out;
    const QString tables =
        TestProgram::onServer()
            ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"
                             " ORDER BY tablename")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const QVariantList& table : program.rows(tables)) {
        const QString name = table.first().toString();
        for (const QVariantList& row : program.rows(QStringLiteral("SELECT * FROM %1").arg(name))) {
            QStringList cells{name};
            for (const QVariant& cell : row)
                cells << cell.toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    out.sort();
    return out;
}

// Every row of every table of a database file, table by table in name order.
QStringList contents(const QString& path) {
    QStringList out;
    const QString name = QStringLiteral("startup-dump");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery tables(db);
            tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (tables.next()) {
                const QString table = tables.value(0).toString();
                QSqlQuery rows(db);
                rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                while (rows.next()) {
                    QStringList cells{table};
                    for (int f = 0; f < rows.record().count(); ++f)
                        cells << rows.value(f).toString();
                    out << cells.join(QLatin1Char('|'));
                }
            }
            QSqlQuery version(db);
            version.exec("PRAGMA user_version");
            if (version.next())
                out << QStringLiteral("version %1").arg(version.value(0).toInt());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The file as the first version left it, with a user, a client and an invoice.
void makeVersion1(TestProgram& program) {
    QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
    QVERIFY(program.exec("DROP TABLE Project_Counter"));
    QVERIFY(program.exec("PRAGMA user_version = 1"));
    program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 0);
    QVERIFY(program.exec("INSERT INTO Client (Name, IdDocument, Documents) VALUES ('LUIS', 0, 9)"));
    QVERIFY(program.exec("INSERT INTO Project (CampoType_Operator, Id_Operator, Id_Client) "
                         "VALUES ('Factura', 4, 1)"));
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Notes every progress window that is shown.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    int highestValue = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String("UpgradeProgress")) {
            ++shown;
            highestValue = std::max(highestValue, static_cast<QProgressDialog*>(watched)->value());
        }
        return false;
    }
};

qint64 addDueQuotation(TestProgram& program) {
    program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                 "CreateDate) VALUES ('Cotización', 'valida', 1, 1, ?)",
                 {Dates::toStored(QDate::currentDate().addDays(-20))});
    return program.value("SELECT max(Id) FROM Project").toLongLong();
}

QString stateOf(TestProgram& program, qint64 id) {
    return program.value("SELECT State_Project FROM Project WHERE Id = ?", {id}).toString();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void emptyFileBecomesACompleteDatabase_data();
    void emptyFileBecomesACompleteDatabase();
    void refusedFileStaysUntouched_data();
    void refusedFileStaysUntouched();
    void placeWithoutFileGivesTheDatabaseError();
    void upgradeKeepsACopyOfTheOlderFile();
    void upgradeCopyIsForItsOwnerOnly();
    void unfinishedCopyIsRemovedAndNeverNamed();
    void longUpgradeShowsItsProgress();
    void startBesideAHeldWriteLock();
    void expiryFollowsTheFirstPaint();
    void loginRunsAnExpiryNotYetRun();
};

void TestStartup::emptyFileBecomesACompleteDatabase_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("no database") << "none";
    QTest::newRow("zero bytes") << "zero bytes";
    QTest::newRow("SQLite file without tables") << "empty SQLite file";
    QTest::newRow("empty database but for a table dropped again") << "dropped table";
}

void TestStartup::emptyFileBecomesACompleteDatabase() {
    QFETCH(QString, start);
    if (start == QLatin1String("zero bytes") || start == QLatin1String("empty SQLite file"))
        SKIP_ON_SERVER("a file in the database's place");
    if (start == QLatin1String("dropped table"))
        SKIP_ON_FILE("on the file, the SQLite file without tables");
    TestProgram program;
    QVERIFY(program.emptyDatabase());
    if (start == QLatin1String("empty SQLite file") || start == QLatin1String("dropped table")) {
        QVERIFY(program.exec("CREATE TABLE Scratch (Id INTEGER)"));
        QVERIFY(program.exec("DROP TABLE Scratch"));
    }
    if (start == QLatin1String("empty SQLite file"))
        QVERIFY(QFileInfo(program.databasePath()).size() > 0);
    if (start == QLatin1String("zero bytes"))
        QVERIFY(QFile(program.databasePath()).open(QIODevice::WriteOnly));

    QVERIFY(Startup::prepareDatabase());
    QCOMPARE(program.schemaVersion(), Schema::currentVersion());
    QCOMPARE(program.value("SELECT count(*) FROM TC_Rolls").toInt(), 4);
    QCOMPARE(program.value("SELECT count(*) FROM Config WHERE Id = 1").toInt(), 1);
    QCOMPARE(program.value("SELECT count(*) FROM TC_OperatingValues WHERE Id = 1").toInt(), 1);
    // The first user, as the first-run dialog stores it, can log in.
    QCOMPARE(C_Users().Add_User(InstallationData::kEveryMenuRoleId, "PRIMERA", "1", "PRIMERA",
                                "300", "clave"),
             Db::kOk);
    frmLogin login;
    QVERIFY(logIn(login, QStringLiteral("PRIMERA"), QStringLiteral("clave")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestStartup::refusedFileStaysUntouched_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("SQLite file of another program")
        << "foreign"
        << "no es una base de datos de este programa; no se modificó.";
    QTest::newRow("not an SQLite file")
        << "text"
        << "no es una base de datos de este programa; no se modificó.";
    QTest::newRow("database of a newer version")
        << "newer"
        << "La base de datos es de una versión más nueva del programa (versión 99;";
}

void TestStartup::refusedFileStaysUntouched() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    if (kind == QLatin1String("text"))
        SKIP_ON_SERVER("a file that is no database");
    TestProgram program;
    if (kind == QLatin1String("newer")) {
        QVERIFY(program.setSchemaVersion(99));
    } else {
        QVERIFY(program.emptyDatabase());
        if (kind == QLatin1String("foreign")) {
            QVERIFY(program.exec("CREATE TABLE Facturas (Numero INTEGER, Cliente TEXT)"));
            QVERIFY(program.exec("INSERT INTO Facturas VALUES (1, 'ANA')"));
        } else {
            QFile file(program.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Cliente;Factura\nANA;1\n");
        }
    }
    const bool onFile = !TestProgram::onServer();
    const QByteArray before = onFile ? bytes(program.databasePath()) : QByteArray();
    // A text file has no rows to read; its bytes are compared.
    const bool readable = kind != QLatin1String("text");
    const QStringList rowsBefore = readable ? contents(program) : QStringList();

    QVERIFY(!Startup::prepareDatabase());
    const Messages::Box box = program.messages().take();
    QVERIFY2(box.text.contains(text), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("Error"));
    if (onFile)
        QCOMPARE(bytes(program.databasePath()), before);
    if (readable)
        QCOMPARE(contents(program), rowsBefore);
    QCOMPARE(program.messages().endRequests(), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestStartup::placeWithoutFileGivesTheDatabaseError() {
    SKIP_ON_SERVER("a link in the database file's place");
    TestProgram program;
    QVERIFY(QFile::remove(program.databasePath()));
    const QString target = program.folder() + QStringLiteral("/missing-share/TARVELO_2003.mdb");
    QVERIFY(QFile::link(target, program.databasePath()));

    QVERIFY(!Startup::prepareDatabase());
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, kDatabaseError);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(program.messages().endRequests(), 1);
    // The link is left as it was, still pointing at its share.
    QCOMPARE(QFileInfo(program.databasePath()).symLinkTarget(), target);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestStartup::upgradeKeepsACopyOfTheOlderFile() {
    SKIP_ON_SERVER("the upgrade of a file of the first version");
    TestProgram program;
    makeVersion1(program);
    const QStringList before = contents(program.databasePath());

    QVERIFY(Startup::prepareDatabase());
    const QString backup = program.databasePath() + QStringLiteral(".v1.bak");
    QVERIFY(QFileInfo::exists(backup));
    QCOMPARE(contents(backup), before);
    QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());

    // A file already at the program's version is not copied again.
    QVERIFY(QFile::remove(backup));
    QVERIFY(Startup::prepareDatabase());
    QVERIFY(!QFileInfo::exists(backup));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The copy holds the password hashes like the database does, and it is a whole database by
// itself: nothing of it is left in a log beside it.
void TestStartup::upgradeCopyIsForItsOwnerOnly() {
    SKIP_ON_SERVER("the upgrade of a file of the first version");
    TestProgram program;
    makeVersion1(program);
    const QStringList before = contents(program.databasePath());
    ::umask(022);
    QVERIFY(Startup::prepareDatabase());
    const QString backup = program.databasePath() + QStringLiteral(".v1.bak");
    QCOMPARE(modeOf(backup), mode_t(0600));
    QCOMPARE(modeOf(program.databasePath()), mode_t(0600));
    QVERIFY(!QFileInfo::exists(backup + QStringLiteral("-wal")));
    QVERIFY(!QFileInfo::exists(backup + QStringLiteral("-journal")));
    QCOMPARE(contents(backup), before);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A program killed while it copied left its unfinished copy: the next start removes it and
// makes a whole one, which takes its name only once it is complete.
void TestStartup::unfinishedCopyIsRemovedAndNeverNamed() {
    SKIP_ON_SERVER("the upgrade of a file of the first version");
    TestProgram program;
    makeVersion1(program);
    const QString backup = program.databasePath() + QStringLiteral(".v1.bak");
    const QStringList leftovers{backup + QStringLiteral(".partial"),
                                backup + QStringLiteral(".partial-journal")};
    for (const QString& leftover : leftovers)
        QVERIFY(QFile(leftover).open(QIODevice::WriteOnly));
    const QStringList before = contents(program.databasePath());

    QStringList seen;
    QVERIFY(Schema::upgrade([&](int done, int steps) {
        // Before the copy step is done there is no copy under the name; after it, a whole one.
        const QFileInfo named(backup);
        seen << QStringLiteral("%1/%2 %3")
                    .arg(done)
                    .arg(steps)
                    .arg(!named.exists()              ? QStringLiteral("none")
                         : contents(backup) == before ? QStringLiteral("whole")
                                                      : QStringLiteral("broken"));
    }));
    QVERIFY(!seen.isEmpty());
    for (const QString& step : seen) {
        QVERIFY2(step.startsWith(QStringLiteral("0/")) ? step.endsWith(QStringLiteral("none"))
                                                       : step.endsWith(QStringLiteral("whole")),
                 qPrintable(seen.join(QStringLiteral(", "))));
    }
    for (const QString& leftover : leftovers)
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
    QCOMPARE(QDir(program.folder()).entryList({QStringLiteral("*.partial*")}), QStringList());
    QCOMPARE(contents(backup), before);
    QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestStartup::longUpgradeShowsItsProgress() {
    SKIP_ON_SERVER("the upgrade of a file of the first version");
    TestProgram program;
    makeVersion1(program);
    ProgressWatch watch;
    Startup::setUpgradeDialogDelay(0);
    const bool prepared = Startup::prepareDatabase();
    Startup::setUpgradeDialogDelay(UpgradeProgress::kDelayMilliseconds);
    QVERIFY(prepared);
    QCOMPARE(watch.shown, 1);
    // The window is gone once the upgrade is done.
    QTRY_VERIFY(!qApp->findChild<QProgressDialog*>(QStringLiteral("UpgradeProgress")));
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(widget->objectName() != QLatin1String("UpgradeProgress"));

    // A file already at the program's version shows nothing.
    QVERIFY(Startup::prepareDatabase());
    QCOMPARE(watch.shown, 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Another counter holds the write lock for longer than any wait: the program still starts
// without a box, since a file at its version is only read, and the quotation expiry that
// cannot get the lock is put off to the login, where it runs once the lock is free.
void TestStartup::startBesideAHeldWriteLock() {
    TestProgram program;
    program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    const qint64 due = addDueQuotation(program);
    Db::setBusyTimeout(300);
    HeldWriteLock other(program);
    QVERIFY(other.held);

    QVERIFY(Startup::prepareDatabase());
    QVERIFY(Startup::ensureFirstUser());
    frmLogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QTest::qWait(1500); // the expiry's try after the first paint gives up silently
    QVERIFY(!login.quotationsExpired());
    QCOMPARE(stateOf(program, due), QStringLiteral("valida"));
    QVERIFY(!program.messages().hasBoxes());

    other.release();
    QVERIFY(logIn(login, QStringLiteral("ANA"), QStringLiteral("clave")));
    QVERIFY(login.quotationsExpired());
    QCOMPARE(stateOf(program, due), QStringLiteral("Expiro"));
    Db::setBusyTimeout(5000);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The expiry runs once the login window has painted, not while it loads: a program ended
// before that leaves the quotations due for the next start.
void TestStartup::expiryFollowsTheFirstPaint() {
    TestProgram program;
    program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    const qint64 due = addDueQuotation(program);
    {
        frmLogin ended;
        QCoreApplication::processEvents();
        QVERIFY(!ended.quotationsExpired());
    }
    QCOMPARE(stateOf(program, due), QStringLiteral("valida"));

    frmLogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QTRY_VERIFY(login.quotationsExpired());
    QCOMPARE(stateOf(program, due), QStringLiteral("Expiro"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestStartup::loginRunsAnExpiryNotYetRun() {
    TestProgram program;
    program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 3);
    const qint64 due = addDueQuotation(program);
    frmLogin login;
    QVERIFY(!login.quotationsExpired());
    QVERIFY(logIn(login, QStringLiteral("ANA"), QStringLiteral("clave")));
    QCOMPARE(stateOf(program, due), QStringLiteral("Expiro"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
