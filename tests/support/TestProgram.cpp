/*
 * Gives each test a fresh program database, either a file or a server database, chosen by
 * TARVELO_TEST_ENGINE. A template holding the installation data is built once per process. Each
 * test then gets a copy of it, either in its own temporary folder or as a server database made
 * from it. rows, value and exec reach that database over connections separate from the program's.
 * removeDatabase, emptyDatabase and serverCommand drop those connections before the database or
 * the server goes away. The destructor fails the test on boxes left untaken, then drops what the
 * constructor made.
 */
#include "TestProgram.h"

#include "C_Connections.h"
#include "Database.h"
#include "MenuCarpenter.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Session.h"
#include "frmLogin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The throwaway server of scripts/with-test-server: every test program makes its databases
// there under names of its own (its process id), so two programs on one server never meet.
class TestServer {
public:
    // Made on first use. The constructor ends the program when the host or port is missing, so
    // this must only be called on the server path.
    static TestServer& instance() {
        static TestServer server;
        return server;
    }

    QString host() const { return m_host; }
    int port() const { return m_port; }

    // A statement on the server's maintenance database (making and dropping databases).
    void run(const QString& sql) {
        // Uses the maintenance connection the constructor opened, without opening it again. Any
        // failed statement ends the whole test program.
        QSqlQuery query(QSqlDatabase::database(kAdmin, false));
        if (!query.exec(sql))
            qFatal("test server: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }

    QSqlDatabase connection(const QString& name, const QString& database) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(m_host);
        db.setPort(m_port);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(database);
        // Numeric columns come back exact, not as doubles.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        return db;
    }

    // The program folder names its database on the server, as a counter's would.
    void writeSettings(const QString& folder, const QString& database) const {
        // The file goes into the given folder. sync writes it now, before the program reads its
        // settings from there.
        QSettings settings(QDir(folder).filePath(QStringLiteral("tarvelo.conf")),
                           QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("database"));
        settings.setValue(QStringLiteral("engine"), QStringLiteral("postgresql"));
        settings.setValue(QStringLiteral("host"), m_host);
        settings.setValue(QStringLiteral("port"), m_port);
        settings.setValue(QStringLiteral("name"), database);
        settings.setValue(QStringLiteral("user"), QStringLiteral("postgres"));
        settings.setValue(QStringLiteral("sslmode"), QStringLiteral("disable"));
        settings.endGroup();
        settings.sync();
    }

    // After the server was stopped or restarted: the maintenance connection is opened anew.
    void reconnect() {
        QSqlDatabase admin = QSqlDatabase::database(kAdmin, false);
        // Closing first drops the handle the stopped server left behind.
        admin.close();
        if (!admin.open())
            qFatal("test server: %s", qPrintable(admin.lastError().text()));
    }

    bool databaseExists(const QString& name) const {
        QSqlQuery query(QSqlDatabase::database(kAdmin, false));
        return query.exec(
                   QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name)) &&
               query.next();
    }

    QString newDatabaseName() {
        // Process 4321 makes t4321_1, then t4321_2, and so on. The counter keeps names apart
        // within one process, and the process id keeps them apart between processes.
        return QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_made);
    }

private:
    TestServer() {
        m_host = qEnvironmentVariable("TARVELO_TEST_PGHOST");
        m_port = qEnvironmentVariableIntValue("TARVELO_TEST_PGPORT");
        // qEnvironmentVariableIntValue gives 0 for a port that is unset or not a number, so either
        // case ends the program here.
        if (m_host.isEmpty() || m_port == 0)
            qFatal("TARVELO_TEST_ENGINE=postgresql needs a test server: run the test through "
                   "scripts/with-test-server (scripts/test does)");
        QSqlDatabase admin = connection(kAdmin, QStringLiteral("postgres"));
        if (!admin.open())
            qFatal("test server: %s", qPrintable(admin.lastError().text()));
    }

    // The connection name of the maintenance database, which is opened on the "postgres" database.
    static constexpr const char* kAdmin = "test-server-admin";
    QString m_host;
    int m_port = 0;
    int m_made = 0;
};

void dropTemplate();

// The database with installation data is made once per test program and copied per test: a
// file, or a database on the server.
QString templateDatabase() {
    // Both are static: the template folder lasts until the process ends, and the name stays empty
    // until the template is built.
    static QTemporaryDir dir;
    static QString made;
    // After the first build, every call returns the same name: a file path on the file engine, a
    // database name on the server.
    if (!made.isEmpty())
        return made;
    // createDatabase builds in whatever folder is current. The caller sets its own folder
    // afterwards.
    ProgramFolder::setPath(dir.path());
    if (TestProgram::onServer()) {
        TestServer& server = TestServer::instance();
        // The first name of the process, for example t4321_1_template. This uses up one counter
        // value, so the tests' databases start at _2.
        made = server.newDatabaseName() + QStringLiteral("_template");
        server.run(QStringLiteral("CREATE DATABASE %1").arg(made));
        server.writeSettings(dir.path(), made);
        // Runs when the application object goes away, so the server keeps no template after the
        // test program ends.
        qAddPostRoutine(dropTemplate);
    }
    if (!Schema::createDatabase())
        qFatal("cannot create the template database");
    // A database is copied only while nobody is connected to it.
    Db::closeConnections();
    // On the file engine the name is only known now: it is the path of the database file in the
    // template folder.
    if (!TestProgram::onServer())
        made = ProgramFolder::databasePath();
    return made;
}

void dropTemplate() {
    // By the time this runs, the name is already cached, so templateDatabase only returns it.
    TestServer::instance().run(
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templateDatabase()));
}

// Each call gives a new name (test-direct-1, test-direct-2, ...), so a connection being removed
// never shares a name with one being added.
QString directConnectionName() {
    static int made = 0;
    return QStringLiteral("test-direct-%1").arg(++made);
}

// Captures the table of an INSERT, whatever the case or leading spaces: "  insert into Users (..."
// yields Users.
const QRegularExpression kInsertInto(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)"),
                                     QRegularExpression::CaseInsensitiveOption);

} // namespace

bool TestProgram::onServer() {
    // Read once per process. Any other value, or none, means the file engine.
    static const bool server =
        qEnvironmentVariable("TARVELO_TEST_ENGINE") == QLatin1String("postgresql");
    return server;
}

TestProgram::TestProgram() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    // Must come before setPath below, because the first call points the program folder at the
    // template's folder.
    const QString source = templateDatabase();
    ProgramFolder::setPath(m_dir.path());
    if (onServer()) {
        TestServer& server = TestServer::instance();
        m_serverDatabase = server.newDatabaseName();
        server.run(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                       .arg(m_serverDatabase, source));
        server.writeSettings(m_dir.path(), m_serverDatabase);
    } else if (!QFile::copy(source, databasePath())) {
        qFatal("cannot copy the template database");
    }
    // The configured wallpaper is a real picture in the test's own folder.
    const QString wallpaper = QDir(m_dir.path()).filePath(QStringLiteral("wallpaper.png"));
    QImage picture(32, 20, QImage::Format_RGB32);
    picture.fill(QColor(150, 98, 52));
    picture.save(wallpaper, "PNG");
    // Points the configuration row with Id 1 at that picture.
    exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"), {wallpaper});
    Messages::setPresenter(&m_messages);
    // Nobody is logged in at the start of a test, whatever the test before did.
    Session::instance().logOut();
}

// Nothing is failed here for a test that has already failed, or for an object made outside a test
// function.
TestProgram::~TestProgram() {
    // Every test ends with no box left that it did not take, whether or not it says so.
    if (!QTest::currentTestFailed() && QTest::currentTestFunction() &&
        (m_messages.hasBoxes() || !m_messages.problems().isEmpty()))
        QTest::qFail(qPrintable(m_messages.describe()), __FILE__, __LINE__);
    Session::instance().logOut();
    // The folder goes with the test: so do the connections the program kept on its database.
    Db::closeConnections();
    // The kept direct connection is closed before its name is removed.
    if (!m_directName.isEmpty()) {
        QSqlDatabase::database(m_directName, false).close();
        QSqlDatabase::removeDatabase(m_directName);
    }
    // WITH (FORCE) ends any sessions still connected. IF EXISTS covers a database that
    // removeDatabase already dropped.
    if (!m_serverDatabase.isEmpty())
        TestServer::instance().run(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
    // Only cleared while it is still this object's presenter.
    if (Messages::presenter() == &m_messages)
        Messages::setPresenter(nullptr);
}

QString TestProgram::databasePath() const {
    return QDir(m_dir.path()).filePath("TARVELO_2003.mdb");
}

// Registers the connection under the given name without opening it. The caller opens it and
// removes it by that name when done.
QSqlDatabase TestProgram::otherConnection(const QString& name) const {
    if (onServer())
        return TestServer::instance().connection(name, m_serverDatabase);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databasePath());
    return db;
}

namespace {

// Runs `use` on a connection to the program's database: on the file a connection of its own
// each time (a test may replace the file between two calls), on the server the test's one.
template <typename Use> auto withConnection(const TestProgram& program, QString& kept, Use use) {
    // On the server, one connection is opened on first use and its name is stored in m_directName.
    // It stays until removeDatabase, serverCommand or the destructor drops it. A failure to open
    // ends the program.
    if (TestProgram::onServer()) {
        if (kept.isEmpty()) {
            kept = directConnectionName();
            QSqlDatabase db = program.otherConnection(kept);
            if (!db.open())
                qFatal("cannot open the test database: %s", qPrintable(db.lastError().text()));
        }
        return use(QSqlDatabase::database(kept, false));
    }
    // On the file, each call opens a new connection under a new name and removes it afterwards.
    // The handles live in inner blocks, so none are left when removeDatabase runs.
    const QString name = directConnectionName();
    {
        QSqlDatabase db = program.otherConnection(name);
        if (!db.open())
            qFatal("cannot open the test database");
    }
    auto result = use(QSqlDatabase::database(name, false));
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Without values the statement runs as written. With values, they bind to the ? placeholders in
// order. A failed prepare or exec returns false.
bool runOn(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

QVector<QVariantList> TestProgram::rows(const QString& sql, const QVariantList& values) const {
    // rows is const, yet its first call on the server stores the kept connection's name.
    QString& kept = const_cast<QString&>(m_directName);
    return withConnection(*this, kept, [&](QSqlDatabase db) {
        QVector<QVariantList> out;
        QSqlQuery query(db);
        // A statement of the test that fails fails the test: its answer would be no answer.
        if (!runOn(query, sql, values))
            QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(sql, query.lastError().text())),
                         __FILE__, __LINE__);
        // qFail only records the failure. After a failed statement no row is read, so the answer
        // is empty.
        while (query.next()) {
            QVariantList row;
            for (int f = 0; f < query.record().count(); ++f)
                row << query.value(f);
            out << row;
        }
        return out;
    });
}

QVariant TestProgram::value(const QString& sql, const QVariantList& values) const {
    const QVector<QVariantList> found = rows(sql, values);
    // An empty QVariant when there is no row or no column. A NULL read from the first column is
    // returned as it came.
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}

// After an INSERT whose table Schema::checkedTable names, the dialect's identityPastStored
// statement for that table runs too, when the dialect gives one. For example, "INSERT INTO Users
// ..." runs the statement for Users. A failed insert returns false without running it.
bool TestProgram::exec(const QString& sql, const QVariantList& values) const {
    QString& kept = const_cast<QString&>(m_directName);
    return withConnection(*this, kept, [&](QSqlDatabase db) {
        QSqlQuery query(db);
        if (!runOn(query, sql, values))
            return false;
        const QRegularExpressionMatch insert = kInsertInto.match(sql);
        const QString table = insert.hasMatch() ? Schema::checkedTable(insert.captured(1)) : "";
        const QString past =
            table.isEmpty()
                ? QString()
                : Db::dialect(C_Connections().StringConnect_Access()).identityPastStored(table);
        return past.isEmpty() || QSqlQuery(db).exec(past);
    });
}

// TARVELO_TEST_PGCTL is split on spaces: the first word is the program, the rest go before the
// given arguments. With "ctl -w" and {"restart"}, it runs ctl -w restart. The result is false when
// the variable is unset, the command runs over 60 seconds, crashes, or exits nonzero.
bool TestProgram::serverCommand(const QStringList& arguments) {
    const QStringList command =
        qEnvironmentVariable("TARVELO_TEST_PGCTL").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (command.isEmpty())
        return false;
    QProcess ctl;
    ctl.start(command.first(), command.mid(1) + arguments);
    if (!ctl.waitForFinished(60000) || ctl.exitStatus() != QProcess::NormalExit ||
        ctl.exitCode() != 0)
        return false;
    // After a stop there is no server to reconnect to.
    if (arguments.contains(QStringLiteral("stop")))
        return true;
    // The test's own connections went with the server.
    TestServer::instance().reconnect();
    if (!m_directName.isEmpty()) {
        QSqlDatabase::database(m_directName, false).close();
        QSqlDatabase::removeDatabase(m_directName);
        m_directName.clear();
    }
    return true;
}

// Both the program's connections and the kept direct one are dropped before the file or database
// goes. The result says whether it is gone.
bool TestProgram::removeDatabase() {
    Db::closeConnections();
    if (!m_directName.isEmpty()) {
        QSqlDatabase::database(m_directName, false).close();
        QSqlDatabase::removeDatabase(m_directName);
        m_directName.clear();
    }
    if (!onServer())
        return QFile::remove(databasePath());
    TestServer::instance().run(
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
    return !databaseExists();
}

bool TestProgram::emptyDatabase() {
    // On the file, no database is left at all. On the server, a database of the same name is made
    // again, without the installation data.
    if (!removeDatabase())
        return false;
    if (onServer())
        TestServer::instance().run(QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
    return true;
}

bool TestProgram::databaseExists() const {
    if (!onServer())
        return QFile::exists(databasePath());
    return TestServer::instance().databaseExists(m_serverDatabase);
}

// Example: name no_del, when BEFORE DELETE, table Users, condition OLD.Id = 1. On the file this
// gives CREATE TRIGGER no_del BEFORE DELETE ON Users WHEN OLD.Id = 1 BEGIN ...; END. On the
// server, a plpgsql function named no_del comes first, then a row trigger calling it, with the
// condition in parentheses.
bool TestProgram::addTrigger(const QString& name, const QString& when, const QString& table,
                             const QString& condition, const QString& statement) const {
    if (!onServer())
        return exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 %4 BEGIN %5; END")
                        .arg(name, when, table,
                             condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition,
                             statement));
    return exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "%2; RETURN NEW; END $$")
                    .arg(name, statement)) &&
           exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                    .arg(name, when, table,
                         condition.isEmpty() ? QString()
                                             : QStringLiteral("WHEN (%1)").arg(condition)));
}

// On the server the function is dropped only after the trigger drop succeeds.
bool TestProgram::dropTrigger(const QString& name, const QString& table) const {
    if (!onServer())
        return exec(QStringLiteral("DROP TRIGGER %1").arg(name));
    return exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)) &&
           exec(QStringLiteral("DROP FUNCTION %1()").arg(name));
}

// The trigger's statement aborts the change with the message: RAISE EXCEPTION on the server,
// RAISE(ABORT) on the file.
bool TestProgram::refuseChanges(const QString& name, const QString& when, const QString& table,
                                const QString& condition, const QString& message) const {
    return addTrigger(name, when, table, condition,
                      onServer() ? QStringLiteral("RAISE EXCEPTION '%1'").arg(message)
                                 : QStringLiteral("SELECT RAISE(ABORT, '%1')").arg(message));
}

// Both statements come from the dialect of the program's connection string.
bool TestProgram::setSchemaVersion(int version) const {
    return exec(Db::dialect(C_Connections().StringConnect_Access()).versionWrite(version));
}

// Nothing read gives 0.
int TestProgram::schemaVersion() const {
    return value(Db::dialect(C_Connections().StringConnect_Access()).versionRead()).toInt();
}

// The phone and the create date are fixed. The insert's result is not checked, so after a failed
// insert the id returned is simply the highest one stored.
qint64 TestProgram::addUser(const QString& nick, const QString& password, qint64 roleId,
                            const QString& name, const QString& document) {
    exec(QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password,"
                        " CreateDate) VALUES (?, ?, ?, ?, '3000000', ?, '2026-01-01')"),
         {roleId, name, document, nick, PasswordHash::hash(password)});
    return value(QStringLiteral("SELECT max(Id) FROM Users")).toLongLong();
}

// Fills in the login screen and clicks OK as a user would. The main window is returned only when
// LoginSucceeded is set.
MenuCarpenter* logIn(frmLogin& login, const QString& nick, const QString& password) {
    login.show();
    login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->setEditText(nick);
    login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    return login.LoginSucceeded ? login.mainWindow() : nullptr;
}
