#include "C_Users.h"
#include "InstallationData.h"
#include "MenuCarpenter.h"
#include "Schema.h"
#include "Startup.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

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

// Every row of every table of the file, table by table in name order.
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
};

void TestStartup::emptyFileBecomesACompleteDatabase_data() {
    QTest::addColumn<bool>("sqliteEmpty");
    QTest::newRow("zero bytes") << false;
    QTest::newRow("SQLite file without tables") << true;
}

void TestStartup::emptyFileBecomesACompleteDatabase() {
    QFETCH(bool, sqliteEmpty);
    TestProgram program;
    QVERIFY(QFile::remove(program.databasePath()));
    if (sqliteEmpty) {
        QVERIFY(program.exec("CREATE TABLE Scratch (Id INTEGER)"));
        QVERIFY(program.exec("DROP TABLE Scratch"));
        QVERIFY(QFileInfo(program.databasePath()).size() > 0);
    } else {
        QVERIFY(QFile(program.databasePath()).open(QIODevice::WriteOnly));
    }

    QVERIFY(Startup::prepareDatabase());
    QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());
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
    TestProgram program;
    if (kind == QLatin1String("newer")) {
        QVERIFY(program.exec("PRAGMA user_version = 99"));
    } else {
        QVERIFY(QFile::remove(program.databasePath()));
        if (kind == QLatin1String("foreign")) {
            QVERIFY(program.exec("CREATE TABLE Facturas (Numero INTEGER, Cliente TEXT)"));
            QVERIFY(program.exec("INSERT INTO Facturas VALUES (1, 'ANA')"));
        } else {
            QFile file(program.databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Cliente;Factura\nANA;1\n");
        }
    }
    const QByteArray before = bytes(program.databasePath());

    QVERIFY(!Startup::prepareDatabase());
    const Messages::Box box = program.messages().take();
    QVERIFY2(box.text.contains(text), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(bytes(program.databasePath()), before);
    QCOMPARE(program.messages().endRequests(), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestStartup::placeWithoutFileGivesTheDatabaseError() {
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
    TestProgram program;
    // The file as the first version left it, with a client and an invoice.
    QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
    QVERIFY(program.exec("DROP TABLE Project_Counter"));
    QVERIFY(program.exec("PRAGMA user_version = 1"));
    program.addUser(QStringLiteral("ANA"), QStringLiteral("clave"), 0);
    QVERIFY(program.exec("INSERT INTO Client (Name, IdDocument, Documents) VALUES ('LUIS', 0, 9)"));
    QVERIFY(program.exec("INSERT INTO Project (CampoType_Operator, Id_Operator, Id_Client) "
                         "VALUES ('Factura', 4, 1)"));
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
