/*
 * Tests how `C_Project` numbers quotations, invoices and sales. `Next_Number` proposes the next
 * number for a kind, and `Save_Project` stores a header with its lines and returns the saved
 * record with its `Id_Operator`. The executable plays two roles: with `--save-invoices <folder>
 * <count>` it runs `saveInvoices` as a child program, and otherwise it runs the test class. One
 * test starts two children on the same database folder to save at the same time. Other tests cover
 * a save refused by a trigger, a missing user, a database server stopped and restarted, and the
 * schema upgrade of a version-1 file.
 */
#include "C_Project.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "RecordingPresenter.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

// Project numbers come from one counter row per kind: two program instances saving at once
// get two numbers, a save that fails gives its number back, and an older file's counters
// start after the numbers it already holds.
namespace {

const QString kInvoice = QStringLiteral("Factura");
const QString kQuote = QStringLiteral("Cotización");
const QString kSale = QStringLiteral("Venta");
// The argument that makes `main` run the child role. It must be followed by the folder and the
// count.
const char* const kSaveInvoices = "--save-invoices";

// Defaults match the fixture: client 1 is the one `addTheClient` inserts, and user 1 is non-zero,
// since a user of 0 is refused.
C_Project::Header invoice(const QString& kind = kInvoice,
                          const QString& description = QStringLiteral("COCINA")) {
    C_Project::Header h;
    h.CampoType_Operator = kind;
    h.Id_Client = 1;
    h.Description = description;
    h.CreateDate = QDate(2026, 3, 5);
    h.VR_Total = 100000;
    h.Id_User = 1;
    return h;
}

// A single line: 2 × 98,000 = 196,000.
const QVector<C_Project::Line> kLine{
    {QStringLiteral("MDF 15MM"), QStringLiteral("15 MM"), 2, 98000, 196000}};

// The second program: saves `count` invoices on the database in `folder`; 0 when every save
// went through without a message box.
int saveInvoices(const QString& folder, int count) {
    // Points this process at the parent's database folder. Boxes are recorded instead of shown,
    // since the child runs without a GUI.
    ProgramFolder::setPath(folder);
    RecordingPresenter boxes;
    Messages::setPresenter(&boxes);
    for (int n = 0; n < count; ++n) {
        // The exit code tells the parent what went wrong: 1 if a save returned nothing, 2 if all
        // saves returned but some raised a box.
        if (!C_Project().Save_Project(invoice(), kLine))
            return 1;
    }
    return boxes.hasBoxes() ? 2 : 0;
}

// The client every saved invoice belongs to: a save refuses a client that is not stored.
void addTheClient(TestProgram& program) {
    QVERIFY(program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) "
                         "VALUES (1, 'ANA RUIZ', 0, '100')"));
}

qint64 number(const TestProgram& program, const QString& sql) {
    return program.value(sql).toLongLong();
}

// The file as the previous version left it: no counters, no unique number index.
void makeVersion1(TestProgram& program) {
    // Removing the unique index and the counter table, and setting SQLite's `user_version` to 1,
    // is what makes `Schema::upgrade` treat the file as old.
    QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
    QVERIFY(program.exec("DROP TABLE Project_Counter"));
    QVERIFY(program.exec("PRAGMA user_version = 1"));
}

void insertProject(TestProgram& program, const QString& kind, qint64 number) {
    // Only the kind and number vary. The client is 1, so `addTheClient` must run first.
    QVERIFY(program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                         "Id_Client, Description, CreateDate, Id_User) "
                         "VALUES (?, 'inicial', ?, 1, 'ANTERIOR', '2026-01-02', 1)",
                         {kind, number}));
}

} // namespace

class TestProjectNumbers : public QObject {
    Q_OBJECT
private slots:
    void proposedNumberIsTheOneStored();
    void twoProgramsSavingAtOnceGetTwoNumbers();
    void failedSaveGivesItsNumberBack();
    void saveWithoutUserIsRefused();
    void savesGoOnAcrossAServerStop();
    void upgradeStartsCountersAfterStoredNumbers();
};

void TestProjectNumbers::proposedNumberIsTheOneStored() {
    TestProgram program;
    addTheClient(program);
    const C_Project projects;
    // Proposing a number does not use it up: the save that follows takes that same 1. Each kind
    // counts on its own, so the first quotation is 1 after invoice 1, and a kind never saved still
    // proposes 1.
    QCOMPARE(projects.Next_Number(kInvoice), 1);
    QCOMPARE(projects.Save_Project(invoice(), kLine)->Id_Operator, 1);
    QCOMPARE(projects.Next_Number(kInvoice), 2);
    QCOMPARE(projects.Next_Number(kQuote), 1);
    QCOMPARE(projects.Save_Project(invoice(kQuote), {})->Id_Operator, 1);
    QCOMPARE(projects.Save_Project(invoice(), kLine)->Id_Operator, 2);
    QCOMPARE(projects.Next_Number(kSale), 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectNumbers::twoProgramsSavingAtOnceGetTwoNumbers() {
    TestProgram program;
    addTheClient(program);
    const int perProgram = 25;
    QProcess first;
    QProcess second;
    // Both children are started before either is awaited, so their saves overlap on the same
    // database.
    for (QProcess* other : {&first, &second})
        other->start(
            QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(kSaveInvoices), program.folder(), QString::number(perProgram)});
    for (QProcess* other : {&first, &second}) {
        // Each child gets up to two minutes.
        QVERIFY(other->waitForFinished(120000));
        QCOMPARE(other->exitStatus(), QProcess::NormalExit);
        QCOMPARE(other->exitCode(), 0);
    }
    const qint64 saved = 2 * perProgram;
    // 50 rows with 50 distinct positive numbers and a maximum of 50 means the numbers are exactly
    // 1 to 50, with no gap or repeat. Each invoice also stored its one line.
    QCOMPARE(number(program, "SELECT count(*) FROM Project"), saved);
    QCOMPARE(number(program, "SELECT count(DISTINCT Id_Operator) FROM Project"), saved);
    QCOMPARE(number(program, "SELECT max(Id_Operator) FROM Project"), saved);
    QCOMPARE(number(program, "SELECT count(*) FROM Project_Detail"), saved);
    QCOMPARE(C_Project().Next_Number(kInvoice), saved + 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectNumbers::failedSaveGivesItsNumberBack() {
    TestProgram program;
    addTheClient(program);
    const C_Project projects;
    QCOMPARE(projects.Save_Project(invoice(), kLine)->Id_Operator, 1);
    // A trigger rejects any detail line with quantity 0 using the message "rechazada". The header
    // is inserted first, so the save fails partway through.
    QVERIFY(program.refuseChanges("refuse_line", "BEFORE INSERT", "Project_Detail",
                                  "NEW.Quantity = 0", "rechazada"));
    C_Project::Line refused = kLine.first();
    refused.Quantity = 0;
    QVERIFY(!projects.Save_Project(invoice(), {refused}));
    // The failed save left no project row and gave its number back: the next proposal and the next
    // save are both 2. `take` consumes the expected box so the final check sees no others.
    QVERIFY(program.messages().take().text.contains("rechazada"));
    QCOMPARE(projects.Next_Number(kInvoice), 2);
    QCOMPARE(projects.Save_Project(invoice(), kLine)->Id_Operator, 2);
    QCOMPARE(number(program, "SELECT count(*) FROM Project"), 2);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The server stopped: the save stores nothing and says which server it cannot reach (the
// program then ends, as for a missing file). Started again, or restarted under an open
// connection, the next save goes through on a new connection, with the next number.
void TestProjectNumbers::savesGoOnAcrossAServerStop() {
    // Runs only against a server of its own, because it stops and restarts that server.
    SKIP_ON_FILE("the server stopped and started again");
    if (!TestProgram::ownServer())
        QSKIP("needs a server of its own: ctest runs it as test_server_stop_postgresql");
    TestProgram program;
    addTheClient(program);
    const C_Project projects;
    QCOMPARE(projects.Save_Project(invoice(), kLine)->Id_Operator, 1);

    QVERIFY(program.serverCommand({QStringLiteral("stop")}));
    QVERIFY(!projects.Save_Project(invoice(), kLine));
    const Messages::Box box = program.messages().take();
    // The box names both the database and the server kind, and the program is asked to end exactly
    // once.
    QVERIFY2(box.text.contains(program.serverDatabase()), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("postgres")), qPrintable(box.text));
    QCOMPARE(program.messages().endRequests(), 1);

    QVERIFY(program.serverCommand({QStringLiteral("start")}));
    // The failed save used no number, so the first save after the restart is number 2.
    std::optional<C_Project::Saved> saved = projects.Save_Project(invoice(), kLine);
    QVERIFY(saved);
    QCOMPARE(saved->Id_Operator, 2);
    // A restart under the open connection must not break the next save. The message text is shown
    // if it fails.
    QVERIFY(program.serverCommand({QStringLiteral("restart")}));
    saved = projects.Save_Project(invoice(), kLine);
    QVERIFY2(saved, qPrintable(program.messages().describe()));
    QCOMPARE(saved->Id_Operator, 3);
    // Three saves went through and the failed one stored neither header nor line.
    QCOMPARE(number(program, "SELECT count(*) FROM Project"), 3);
    QCOMPARE(number(program, "SELECT count(*) FROM Project_Detail"), 3);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectNumbers::saveWithoutUserIsRefused() {
    TestProgram program;
    C_Project::Header nobody = invoice();
    nobody.Id_User = 0;
    // No client was added, and the refusal reported is the one about the missing user. Nothing is
    // stored and no number is used.
    QVERIFY(!C_Project().Save_Project(nobody, kLine));
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, QStringLiteral("No hay un usuario en la sesión; no se guardó."));
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(number(program, "SELECT count(*) FROM Project"), 0);
    QCOMPARE(C_Project().Next_Number(kInvoice), 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectNumbers::upgradeStartsCountersAfterStoredNumbers() {
    // Only a file database starts from version 1.
    SKIP_ON_SERVER("a file of an older version upgraded; a server database is made at version 7");
    TestProgram program;
    addTheClient(program);
    makeVersion1(program);
    // Two counters of the older version shared invoice 2 once.
    for (qint64 n : {1, 2, 2, 7})
        insertProject(program, kInvoice, n);
    insertProject(program, kQuote, 3);

    QVERIFY(Schema::upgrade());
    QCOMPARE(number(program, "PRAGMA user_version"), Schema::currentVersion());
    const C_Project projects;
    // Counters start after the highest stored number of each kind: invoice 7 gives 8, quotation 3
    // gives 4, and a sale with none gives 1.
    QCOMPARE(projects.Next_Number(kInvoice), 8);
    QCOMPARE(projects.Next_Number(kQuote), 4);
    QCOMPARE(projects.Next_Number(kSale), 1);
    QCOMPARE(projects.Save_Project(invoice(), kLine)->Id_Operator, 8);
    // The index keeps any new row from taking a number already stored.
    QVERIFY(!program.exec("INSERT INTO Project (CampoType_Operator, Id_Operator) "
                          "VALUES ('Factura', 8)"));
    // The upgrade renumbers nothing, so both rows numbered 2 remain.
    QCOMPARE(number(program, "SELECT count(*) FROM Project WHERE Id_Operator = 2"), 2);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

int main(int argc, char* argv[]) {
    // The child role is chosen only with exactly three arguments after the program name. It needs
    // no GUI, so a core application is enough.
    if (argc == 4 && qstrcmp(argv[1], kSaveInvoices) == 0) {
        QCoreApplication app(argc, argv);
        return saveInvoices(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    // The test role gets a full `QApplication`, and all arguments go on to `QTest::qExec`.
    QApplication app(argc, argv);
    TestProjectNumbers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_project_numbers.moc"
