/*
 * Covers how DatabaseSettings::read turns tarvelo.conf into an engine, server keys and a problem
 * text. A missing file, or an engine of sqlite, empty or mixed case with spaces, gives File with
 * no problem. Server keys are trimmed, some are lower-cased, and missing port and sslmode fall
 * back to 5432 and prefer. The data-driven test checks that each unusable value gives a problem
 * starting with "tarvelo.conf: " that names the key, and never contains the secret. The last test
 * runs Startup::prepareDatabase with a message handler installed, so it can check that neither the
 * box nor the log repeats the password.
 */
#include "C_Connections.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "ProgramFolder.h"
#include "Startup.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// tarvelo.conf in the program folder chooses the database: the file without it, a server with
// engine=postgresql. A value that cannot be used is refused with one message naming the key;
// a password is never taken from the file nor repeated anywhere.
namespace {

const QString kSecret = QStringLiteral("s3creto-del-taller");

// Filled by keepLog while it is installed as the Qt message handler, then searched for the secret.
QStringList g_logged;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_logged << message;
}

// `lines` below a [database] header, in a new tarvelo.conf of `folder`.
void writeConf(const QString& folder, const QString& lines) {
    // Truncates, so each call replaces the previous conf completely.
    QFile file(QDir(folder).filePath(DatabaseSettings::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(QStringLiteral("[database]\n").toUtf8() + lines.toUtf8()) > 0);
}

// Has no port and no sslmode, so serverKeysAreRead can check their defaults.
const QString kServer = QStringLiteral("engine=postgresql\nhost=servidor-taller\nname=tarvelo\n"
                                       "user=caja1\n");

} // namespace

class TestDatabaseSettings : public QObject {
    Q_OBJECT
private slots:
    void fileIsTheDefault();
    void serverKeysAreRead();
    void unusableValueIsRefused_data();
    void unusableValueIsRefused();
    void passwordInTheConfStopsTheProgramUnrepeated();
};

void TestDatabaseSettings::fileIsTheDefault() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(DatabaseSettings::fileName());
    // No file has been written yet, so this reads a missing conf.
    DatabaseSettings none = DatabaseSettings::read(path);
    QCOMPARE(none.engine, DatabaseSettings::Engine::File);
    QVERIFY(none.problem.isEmpty());
    // The third case shows that the engine is trimmed and matched without regard to case, and that
    // name is ignored for the file.
    for (const QString& lines : {QStringLiteral("engine=sqlite\n"), QStringLiteral("engine=\n"),
                                 QStringLiteral("engine= SQLite \nname=ignorada\n")}) {
        writeConf(folder.path(), lines);
        const DatabaseSettings file = DatabaseSettings::read(path);
        QCOMPARE(file.engine, DatabaseSettings::Engine::File);
        QVERIFY2(file.problem.isEmpty(), qPrintable(file.problem));
    }
}

void TestDatabaseSettings::serverKeysAreRead() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(DatabaseSettings::fileName());
    writeConf(folder.path(), kServer);
    DatabaseSettings read = DatabaseSettings::read(path);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.engine, DatabaseSettings::Engine::Server);
    QCOMPARE(read.host, QStringLiteral("servidor-taller"));
    QCOMPARE(read.name, QStringLiteral("tarvelo"));
    QCOMPARE(read.user, QStringLiteral("caja1"));
    QCOMPARE(read.port, 5432);
    QCOMPARE(read.sslmode, QStringLiteral("prefer"));

    // The host loses its spaces, sslmode is lower-cased, and user is left out.
    writeConf(folder.path(), QStringLiteral("engine=PostgreSQL\nhost= 10.0.0.5 \nport=6543\n"
                                            "name=taller\nsslmode=Verify-Full\n"));
    read = DatabaseSettings::read(path);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.host, QStringLiteral("10.0.0.5"));
    QCOMPARE(read.port, 6543);
    QVERIFY(read.user.isEmpty()); // libpq's default: the system user
    QCOMPARE(read.sslmode, QStringLiteral("verify-full"));
}

void TestDatabaseSettings::unusableValueIsRefused_data() {
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("named");
    // Each row's second column is the text the problem must contain, usually the key with its
    // value.
    QTest::newRow("unknown engine") << QStringLiteral("engine=oracle\nname=t\n") << "oracle";
    QTest::newRow("port not a number") << kServer + QStringLiteral("port=cinco\n") << "port=cinco";
    QTest::newRow("port 0") << kServer + QStringLiteral("port=0\n") << "port=0";
    QTest::newRow("port too high") << kServer + QStringLiteral("port=65536\n") << "port=65536";
    QTest::newRow("no database name")
        << QStringLiteral("engine=postgresql\nhost=servidor\nuser=caja1\n") << "name";
    QTest::newRow("unknown sslmode")
        << kServer + QStringLiteral("sslmode=maybe\n") << "sslmode=maybe";
    QTest::newRow("semicolon in a value")
        << QStringLiteral("engine=postgresql\nname=\"t;sslmode=disable\"\n") << "punto y coma";
    QTest::newRow("password") << kServer + QStringLiteral("password=") + kSecret + "\n"
                              << "contraseña";
}

void TestDatabaseSettings::unusableValueIsRefused() {
    QFETCH(QString, lines);
    QFETCH(QString, named);
    QTemporaryDir folder;
    writeConf(folder.path(), lines);
    const DatabaseSettings read =
        DatabaseSettings::read(QDir(folder.path()).filePath(DatabaseSettings::fileName()));
    // All problems must start with the file name, so the message points to tarvelo.conf.
    QVERIFY2(read.problem.startsWith(QStringLiteral("tarvelo.conf: ")), qPrintable(read.problem));
    QVERIFY2(read.problem.contains(named), qPrintable(read.problem));
    // Checked for every row; it matters most for the password row.
    QVERIFY2(!read.problem.contains(kSecret), qPrintable(read.problem));
}

// The program does not start on a conf that holds a password: one box says why (the file, not
// the password), the program ends, and neither the box nor the log repeats the password. The
// conf is read again once it is put right.
void TestDatabaseSettings::passwordInTheConfStopsTheProgramUnrepeated() {
    TestProgram program;
    const QString confPath = QDir(program.folder()).filePath(DatabaseSettings::fileName());
    QByteArray conf;
    // On a server the existing conf is kept, so it can be written back afterwards; otherwise a
    // conf choosing sqlite stands in for it.
    if (TestProgram::onServer()) {
        QFile good(confPath);
        QVERIFY(good.open(QIODevice::ReadOnly));
        conf = good.readAll();
    } else {
        conf = "[database]\nengine=sqlite\n";
    }
    QFile bad(confPath);
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(bad.write("[database]\nengine=postgresql\nname=tarvelo\npassword=" + kSecret.toUtf8() +
                      "\n") > 0);
    bad.close();

    g_logged.clear();
    // The previous handler is put back before any check, so a failing check does not leave keepLog
    // installed.
    const QtMessageHandler before = qInstallMessageHandler(keepLog);
    const bool started = Startup::prepareDatabase();
    qInstallMessageHandler(before);
    QVERIFY(!started);
    const Messages::Box box = program.messages().take();
    QVERIFY2(box.text.contains(QStringLiteral("tarvelo.conf")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("contraseña")), qPrintable(box.text));
    QVERIFY2(!box.text.contains(kSecret), qPrintable(box.text));
    QVERIFY2(!g_logged.join(QLatin1Char('\n')).contains(kSecret),
             qPrintable(g_logged.join(QLatin1Char('\n'))));
    // The program must be asked to end exactly once.
    QCOMPARE(program.messages().endRequests(), 1);

    // Put right (after a moment, so that the file's time changes), the conf is read again.
    QTest::qWait(1100);
    // Reuses the same QFile object, now closed, to write back the good conf.
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(bad.write(conf) > 0);
    bad.close();
    QVERIFY(Startup::prepareDatabase());
    // Counting TC_Rolls through the usual connection shows the database really opened after the
    // repair.
    QVERIFY(Db::valueFetch(C_Connections().StringConnect_Access(),
                           {QStringLiteral("SELECT count(*) FROM TC_Rolls"), {}}, {}) > 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestDatabaseSettings)
#include "tst_database_settings.moc"
