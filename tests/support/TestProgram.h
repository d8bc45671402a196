#pragma once

#include "RecordingPresenter.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVector>
#include <memory>

// A fresh program folder for one test: a temporary folder holding a new database with the
// installation data, a recorder for message boxes, and the locale pinned to es_CO. Nobody is
// logged in at the start. When it goes at the end of a test, a message box that the test
// did not take fails the test.
//
// The environment variable TARVELO_TEST_ENGINE chooses the engine: "sqlite" (or nothing) puts
// the database file in the folder; "postgresql" gives each test a database of its own on the
// test server that scripts/with-test-server started (TARVELO_TEST_PGHOST, TARVELO_TEST_PGPORT),
// named by a tarvelo.conf in the folder. The database is made from a template that holds the
// installation data, once per test program, and dropped when the test ends.
class TestProgram {
public:
    TestProgram();
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    // Whether this run's tests use the server.
    static bool onServer();

    QString folder() const { return m_dir.path(); }
    // The database file (only on the file engine).
    QString databasePath() const;
    // The test's database on the server (only on the server engine).
    QString serverDatabase() const { return m_serverDatabase; }
    RecordingPresenter& messages() { return m_messages; }

    // Direct SQL on the test's database, independent of the program's own store. On the server,
    // an INSERT that gave ids of its own moves the table's numbering past them, as the program's
    // own inserts expect.
    QVector<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const;
    QVariant value(const QString& sql, const QVariantList& values = {}) const;
    bool exec(const QString& sql, const QVariantList& values = {}) const;

    // A connection of its own to the test's database (not opened), named `name`: another
    // counter, for a test. The caller opens it on the thread that uses it and removes it.
    QSqlDatabase otherConnection(const QString& name) const;

    // Runs pg_ctl on the test's own server (scripts/with-test-server --own gives its command
    // line): {"stop"}, {"start"}, {"restart"}. False when there is no server of its own.
    static bool ownServer() { return !qEnvironmentVariableIsEmpty("TARVELO_TEST_PGCTL"); }
    bool serverCommand(const QStringList& arguments);

    // The database goes, as a file deleted or a database dropped on the server; the program's
    // connections to it are closed first.
    bool removeDatabase();
    bool databaseExists() const;
    // The database as a workshop has it before the first start: no file, or an empty database
    // on the server (the program's role may not make one).
    bool emptyDatabase();

    // A trigger for a test, on either engine: `when` is BEFORE or AFTER and the event
    // ("BEFORE INSERT", "BEFORE UPDATE OF State_Project"); it fires for each row of `table` for
    // which `condition` holds (on NEW; empty: always) and runs `statement`.
    bool addTrigger(const QString& name, const QString& when, const QString& table,
                    const QString& condition, const QString& statement) const;
    // The trigger goes (and on the server its function).
    bool dropTrigger(const QString& name, const QString& table) const;
    // A trigger that refuses the change with `message`, as a failing disk or a refusing
    // database would.
    bool refuseChanges(const QString& name, const QString& when, const QString& table,
                       const QString& condition, const QString& message) const;

    // The schema version the database says it has, as the engine stores it.
    bool setSchemaVersion(int version) const;
    int schemaVersion() const;

    // Adds a user with a hashed password; returns the new Users.Id.
    qint64 addUser(const QString& nick, const QString& password, qint64 roleId,
                   const QString& name = QStringLiteral("USUARIO DE PRUEBA"),
                   const QString& document = QStringLiteral("1000"));

private:
    QTemporaryDir m_dir;
    RecordingPresenter m_messages;
    QString m_serverDatabase;
    QString m_directName;
};

class frmLogin;
class MenuCarpenter;

// Logs in through the login dialog as a user would; the main window when the nick and the
// password are right, else nullptr.
MenuCarpenter* logIn(frmLogin& login, const QString& nick, const QString& password);

// Fails the running test when a message box was shown that the test did not take.
#define VERIFY_NO_UNEXPECTED_BOXES(program)                                                        \
    QVERIFY2(!(program).messages().hasBoxes() && (program).messages().problems().isEmpty(),        \
             qPrintable((program).messages().describe()))

// A test of something only the database file has (its mode, its copy before an upgrade, the
// zero-byte file, the write-ahead log) says so and is skipped on the server.
#define SKIP_ON_SERVER(reason)                                                                     \
    do {                                                                                           \
        if (TestProgram::onServer())                                                               \
            QSKIP("only the database file: " reason);                                              \
    } while (false)
// A test of something only the server has is skipped on the file.
#define SKIP_ON_FILE(reason)                                                                       \
    do {                                                                                           \
        if (!TestProgram::onServer())                                                              \
            QSKIP("only the server: " reason);                                                     \
    } while (false)
