#include "C_Connections.h"
#include "C_Project.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "Startup.h"
#include "TestProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QtTest>

// What the clerk is told when the server refuses: a privilege the program's user lacks, a login
// it does not accept, a connection cut in the middle of a save. Each names the server's database
// and the user, and the save stores nothing; after a cut the next save goes through.
namespace {

C_Project::Header invoice() {
    C_Project::Header h;
    h.CampoType_Operator = QStringLiteral("Factura");
    h.Id_Client = 1;
    h.Description = QStringLiteral("COCINA");
    h.CreateDate = QDate(2026, 3, 5);
    h.VR_Total = 100000;
    h.Id_User = 1;
    return h;
}

C_Project::Line line(qint64 quantity) {
    return {QStringLiteral("MDF 15MM"), QStringLiteral("15 MM"), quantity, 98000, 98000 * quantity};
}

void addTheClient(TestProgram& program) {
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA RUIZ', 0, '100')"));
}

// The program folder's tarvelo.conf logs in as `user` from now on.
void logInAs(const TestProgram& program, const QString& user) {
    QSettings settings(QDir(program.folder()).filePath(DatabaseSettings::fileName()),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("database/user"), user);
    settings.sync();
    QCOMPARE(DatabaseSettings::ofProgramFolder().user, user);
}

// A role of the server for one test, named after this process; dropped again at the end.
class Role {
public:
    // Empty `attributes`: the role is only named, never made.
    Role(TestProgram& program, const QString& label, const QString& attributes)
        : m_program(program)
        , m_name(QStringLiteral("%1_%2").arg(label).arg(QCoreApplication::applicationPid())) {
        if (!attributes.isEmpty())
            m_made = program.exec(QStringLiteral("CREATE ROLE %1 %2").arg(m_name, attributes));
    }
    ~Role() {
        // The program's connections as the role go first.
        Db::closeConnections();
        if (!m_made)
            return;
        m_program.exec(QStringLiteral("DROP OWNED BY %1").arg(m_name));
        m_program.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_name));
    }
    bool made() const { return m_made; }
    QString name() const { return m_name; }

private:
    TestProgram& m_program;
    QString m_name;
    bool m_made = false;
};

qint64 count(const TestProgram& program, const QString& table) {
    return program.value(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

} // namespace

class TestServerFailures : public QObject {
    Q_OBJECT
private slots:
    void missingPrivilegeNamesServerAndUser();
    void refusedLoginNamesServerAndUser_data();
    void refusedLoginNamesServerAndUser();
    void connectionCutInASaveStoresNothing();
    void connectionEndedBetweenSavesIsReplaced();
};

// A user who may read and write the projects but not their lines: the save stops at the first
// line, says what was refused to whom on which server, and gives its number back.
void TestServerFailures::missingPrivilegeNamesServerAndUser() {
    SKIP_ON_FILE("privileges of the server's users");
    TestProgram program;
    addTheClient(program);
    Role clerk(program, QStringLiteral("caja"), QStringLiteral("LOGIN"));
    QVERIFY(clerk.made());
    QVERIFY(program.exec(
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
            .arg(clerk.name())));
    QVERIFY(
        program.exec(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1")
                         .arg(clerk.name())));
    QVERIFY(
        program.exec(QStringLiteral("REVOKE INSERT ON Project_Detail FROM %1").arg(clerk.name())));
    logInAs(program, clerk.name());

    QVERIFY(!C_Project().Save_Project(invoice(), {line(2)}));
    const Messages::Box box = program.messages().take();
    QVERIFY2(box.text.contains(clerk.name()), qPrintable(box.text));
    QVERIFY2(box.text.contains(program.serverDatabase()), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("project_detail")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("No se guardó nada")), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(program.messages().endRequests(), 0);
    QCOMPARE(count(program, "Project"), 0);
    QCOMPARE(count(program, "Project_Detail"), 0);
    QCOMPARE(C_Project().Next_Number(QStringLiteral("Factura")), 1);
    logInAs(program, QStringLiteral("postgres"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestServerFailures::refusedLoginNamesServerAndUser_data() {
    QTest::addColumn<QString>("attributes"); // empty: the role does not exist
    QTest::newRow("role may not log in") << QStringLiteral("NOLOGIN");
    QTest::newRow("no such role") << QString();
}

// The server refuses the login: the start says which server and user, and ends as for a
// missing file; a save does the same and stores nothing.
void TestServerFailures::refusedLoginNamesServerAndUser() {
    SKIP_ON_FILE("logins of the server");
    QFETCH(QString, attributes);
    TestProgram program;
    addTheClient(program);
    Role role(program, QStringLiteral("sin_acceso"), attributes);
    QCOMPARE(role.made(), !attributes.isEmpty());
    logInAs(program, role.name());

    QVERIFY(!Startup::prepareDatabase());
    QVERIFY(!C_Project().Save_Project(invoice(), {line(2)}));
    for (int box = 0; box < 2; ++box) {
        const Messages::Box shown = program.messages().take();
        QVERIFY2(shown.text.contains(role.name()), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(program.serverDatabase()), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(qEnvironmentVariable("TARVELO_TEST_PGHOST")),
                 qPrintable(shown.text));
    }
    QCOMPARE(program.messages().endRequests(), 2);
    logInAs(program, QStringLiteral("postgres"));
    QCOMPARE(count(program, "Project"), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The server ends the save's connection at its second line: nothing of the save is stored, the
// clerk is told the connection was lost and to try again, and the next save, on a new
// connection, goes through with the number the cut save gave back.
void TestServerFailures::connectionCutInASaveStoresNothing() {
    SKIP_ON_FILE("a file has no connection to cut");
    TestProgram program;
    addTheClient(program);
    const C_Project projects;
    QCOMPARE(projects.Save_Project(invoice(), {line(1)})->Id_Operator, 1);
    QVERIFY(program.addTrigger(QStringLiteral("cut_connection"), QStringLiteral("BEFORE INSERT"),
                               QStringLiteral("Project_Detail"), QStringLiteral("NEW.Quantity = 7"),
                               QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid())")));

    QVERIFY(!projects.Save_Project(invoice(), {line(3), line(7), line(4)}));
    const Messages::Box box = program.messages().take();
    QVERIFY2(box.text.contains(QStringLiteral("Se perdió la conexión")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("no se guardó nada")), qPrintable(box.text));
    QCOMPARE(program.messages().endRequests(), 0);
    QCOMPARE(count(program, "Project"), 1);
    QCOMPARE(count(program, "Project_Detail"), 1);

    QVERIFY(
        program.dropTrigger(QStringLiteral("cut_connection"), QStringLiteral("Project_Detail")));
    const std::optional<C_Project::Saved> saved =
        projects.Save_Project(invoice(), {line(3), line(7), line(4)});
    QVERIFY2(saved, qPrintable(program.messages().describe()));
    QCOMPARE(saved->Id_Operator, 2);
    QCOMPARE(count(program, "Project"), 2);
    QCOMPARE(count(program, "Project_Detail"), 4);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The server ends the program's kept connection while the counter is idle (a restart, an
// administrator): the next save finds it ended before using it and goes through on a new
// connection, with no message.
void TestServerFailures::connectionEndedBetweenSavesIsReplaced() {
    SKIP_ON_FILE("a file has no connection to end");
    TestProgram program;
    addTheClient(program);
    const C_Project projects;
    QCOMPARE(projects.Save_Project(invoice(), {line(1)})->Id_Operator, 1);
    const QString others = QStringLiteral(
        "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
    QVERIFY(program.value(QStringLiteral("SELECT count(*) ") + others).toInt() > 0);
    QVERIFY(program.exec(QStringLiteral("SELECT pg_terminate_backend(pid) ") + others));
    QTRY_COMPARE(program.value(QStringLiteral("SELECT count(*) ") + others).toInt(), 0);
    // A backend leaves the list a moment before its process ends and closes the socket.
    QTest::qWait(500);

    const std::optional<C_Project::Saved> saved = projects.Save_Project(invoice(), {line(2)});
    QVERIFY2(saved, qPrintable(program.messages().describe()));
    QCOMPARE(saved->Id_Operator, 2);
    QCOMPARE(count(program, "Project"), 2);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestServerFailures)
#include "tst_server_failures.moc"
