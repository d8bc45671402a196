/*
 * Builds a small workshop database file, copies it into a program folder and runs the
 * copy-to-server command on it as a separate process. Each table listed in kFigures is reduced to
 * its row count and the sum of one whole-number column, once from the file and once from the
 * server, and the two lists must match. A SHA-256 checksum taken before the run must still match
 * after it, which shows the file was not touched. A second run, and a run on a file whose
 * user_version is one above Schema::currentVersion(), must both exit with 1 and change nothing on
 * the server.
 */
#include "C_Connections.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// tarvelo-copy-to-server on a small workshop file: every row reaches the empty server database
// with the same counts and sums, the file is left byte for byte as it was, and a server that
// already holds the data or a file of another version is refused with nothing copied.
namespace {

// The tables and the whole-number column whose sum is compared.
const QVector<QPair<QString, QString>> kFigures{
    {QStringLiteral("Client"), QStringLiteral("Id")},
    {QStringLiteral("Project"), QStringLiteral("VR_Total")},
    {QStringLiteral("Project_Detail"), QStringLiteral("VR_Total")},
    {QStringLiteral("Project_Counter"), QStringLiteral("Last")},
    {QStringLiteral("Users"), QStringLiteral("Id")}};

QString figuresSql(const QString& table, const QString& column) {
    // %1 takes the table and %2 the column. coalesce turns the NULL sum of an empty table into 0,
    // so an empty table still gives one row, such as "Client 0 0", and is compared like the
    // others.
    return QStringLiteral("SELECT count(*), coalesce(sum(%2), 0) FROM %1").arg(table, column);
}

// A workshop's file in `folder`: the installation data, two clients, an invoice of two lines and
// a quotation of one, amounts past what 32 bits hold, and the counters past them.
void makeWorkshopFile(const QString& folder) {
    // Schema::createDatabase and C_Connections both work on the folder set here, so the caller
    // must set its own folder again afterwards.
    ProgramFolder::setPath(folder);
    QVERIFY(Schema::createDatabase());
    const QString data = C_Connections().StringConnect_Access();
    // The invoice total is 2000000000 + 1000000000 = 3000000000, which is above 2147483647, the
    // largest signed 32-bit value. The counters are set to 41 and 9, the operator numbers of the
    // two projects.
    const QStringList rows{
        "INSERT INTO Client (Id, Name, IdDocument, Documents) VALUES (1, 'ANA RUIZ', 0, '100')",
        "INSERT INTO Client (Id, Name, IdDocument, Documents) VALUES (7, 'CARPAS SAS', 1, '900')",
        "INSERT INTO Project (Id, CampoType_Operator, State_Project, Id_Operator, Id_Client, "
        "Description, CreateDate, VR_Total) VALUES (1, 'Factura', 'inicial', 41, 1, 'COCINA', "
        "'2026-03-05', 3000000000)",
        "INSERT INTO Project (Id, CampoType_Operator, State_Project, Id_Operator, Id_Client, "
        "Description, CreateDate, VR_Total) VALUES (5, 'Cotización', 'valida', 9, 7, 'CLOSET', "
        "'2026-03-06', 250000)",
        "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, "
        "VR_Unit, VR_Total) VALUES (1, 'Factura', 'MDF', '15 MM', 2, 1000000000, 2000000000)",
        "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, "
        "VR_Unit, VR_Total) VALUES (1, 'Factura', 'HERRAJES', 'UND', 1, 1000000000, 1000000000)",
        "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, "
        "VR_Unit, VR_Total) VALUES (5, 'Cotización', 'MDF', '15 MM', 1, 250000, 250000)",
        "UPDATE Project_Counter SET Last = 41 WHERE Kind = 'Factura'",
        "UPDATE Project_Counter SET Last = 9 WHERE Kind = 'Cotización'"};
    // Each statement must return Db::kOk; a failed insert stops the helper here.
    for (const QString& sql : rows)
        QCOMPARE(Db::writeStatement(data, {sql, {}}), Db::kOk);
    // The log is written back into the file as its last connection closes.
    Db::closeConnections();
}

// Hashes the whole file with SHA-256 and returns an empty array if the file cannot be opened.
QByteArray checksum(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The figures of the file at `path`, read on a read-only connection of the test's own.
QStringList fileFigures(const QString& path) {
    QStringList figures;
    const QString name = QStringLiteral("copy-test-file");
    {
        // The connection and the query live in their own block so that both are destroyed before
        // removeDatabase runs. Opening read-only keeps this check from writing to the file whose
        // checksum is compared.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            for (const auto& [table, column] : kFigures) {
                // A table whose query fails adds no line, so the size check in the test catches
                // it.
                if (query.exec(figuresSql(table, column)) && query.next())
                    figures << QStringLiteral("%1 %2 %3")
                                   .arg(table, query.value(0).toString(),
                                        query.value(1).toString());
            }
        }
    }
    // Runs after the block closes, once no QSqlDatabase object still uses the connection name.
    QSqlDatabase::removeDatabase(name);
    return figures;
}

QStringList serverFigures(const TestProgram& program) {
    QStringList figures;
    for (const auto& [table, column] : kFigures) {
        // A table that does not give exactly one row adds no line, so the list compared with the
        // file's figures comes out shorter.
        const QVector<QVariantList> rows = program.rows(figuresSql(table, column));
        if (rows.size() == 1)
            figures << QStringLiteral("%1 %2 %3")
                           .arg(table, rows.first().at(0).toString(),
                                rows.first().at(1).toString());
    }
    return figures;
}

// The defaults, exit code -1 and empty output, are what a timed-out run returns.
struct Run {
    int exitCode = -1;
    QString output;
};

Run copyCommand(const QString& folder) {
    QProcess process;
    // Merges standard error into standard output, so every message checks against one text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(COPY_TO_SERVER), {folder});
    // Waits at most 120000 ms, two minutes, before giving up on the command.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Counts the tables in the server's current schema; 0 means the refused run created nothing.
qint64 serverTables(const TestProgram& program) {
    return program
        .value("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = "
               "current_schema()")
        .toLongLong();
}

} // namespace

class TestCopyToServer : public QObject {
    Q_OBJECT
private slots:
    void copiesEveryRowAndLeavesTheFile();
    void refusesAFileOfAnotherVersion();
};

void TestCopyToServer::copiesEveryRowAndLeavesTheFile() {
    SKIP_ON_FILE("the copy goes from the file onto a server");
    TestProgram program;
    QTemporaryDir workshop;
    makeWorkshopFile(workshop.path());
    // makeWorkshopFile left the program folder pointing at the temporary folder; this points it
    // back before the copy and the server checks.
    ProgramFolder::setPath(program.folder());
    const QString file = QDir(program.folder()).filePath(QStringLiteral("TARVELO_2003.mdb"));
    QVERIFY(QFile::copy(QDir(workshop.path()).filePath(QStringLiteral("TARVELO_2003.mdb")), file));
    // Compared after each run, to show the file is left byte for byte as it was.
    const QByteArray before = checksum(file);
    const QStringList inFile = fileFigures(file);
    // All five tables must have given a line; otherwise the compare with the server would check
    // less than it seems to.
    QCOMPARE(inFile.size(), kFigures.size());
    QVERIFY(program.emptyDatabase());

    const Run copied = copyCommand(program.folder());
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.output));
    QVERIFY2(copied.output.contains(QStringLiteral("Copiadas")), qPrintable(copied.output));
    QVERIFY2(!copied.output.contains(QStringLiteral("DISTINTO")), qPrintable(copied.output));
    QCOMPARE(serverFigures(program), inFile);
    // The file's two project totals add up as 3000000000 + 250000 = 3000250000, a sum that needs
    // more than 32 bits.
    QVERIFY(inFile.contains(QStringLiteral("Project 2 3000250000")));
    QCOMPARE(checksum(file), before);
    // The server numbers on after the copied rows: its next ids and project numbers.
    QCOMPARE(program.value("INSERT INTO Client (Name) VALUES ('NUEVO') RETURNING Id").toLongLong(),
             8);
    // 41 is the Factura counter set in the file.
    QCOMPARE(program.value("SELECT Last FROM Project_Counter WHERE Kind = 'Factura'").toLongLong(),
             41);
    QCOMPARE(program.value("SELECT Version FROM Schema_Version").toInt(), Schema::currentVersion());

    // A second run finds the data there and copies nothing.
    const Run again = copyCommand(program.folder());
    // Exit code 1 together with an unchanged project count of 2 shows nothing was copied a second
    // time.
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.output.contains(QStringLiteral("ya tiene tablas")), qPrintable(again.output));
    QCOMPARE(program.value("SELECT count(*) FROM Project").toLongLong(), 2);
    QCOMPARE(checksum(file), before);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestCopyToServer::refusesAFileOfAnotherVersion() {
    SKIP_ON_FILE("the copy goes from the file onto a server");
    TestProgram program;
    QTemporaryDir workshop;
    makeWorkshopFile(workshop.path());
    const QString file = QDir(program.folder()).filePath(QStringLiteral("TARVELO_2003.mdb"));
    QVERIFY(QFile::copy(QDir(workshop.path()).filePath(QStringLiteral("TARVELO_2003.mdb")), file));
    {
        const QString name = QStringLiteral("copy-test-version");
        {
            // Opened read-write on purpose, to raise user_version to one above the program's
            // version.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("PRAGMA user_version = %1").arg(Schema::currentVersion() + 1)));
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Set only after the version change, since the block above uses its own named connection.
    ProgramFolder::setPath(program.folder());
    const QByteArray before = checksum(file);
    QVERIFY(program.emptyDatabase());

    const Run refused = copyCommand(program.folder());
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(
        refused.output.contains(QStringLiteral("versión %1").arg(Schema::currentVersion() + 1)),
        qPrintable(refused.output));
    QVERIFY2(refused.output.contains(QStringLiteral("No se copió nada")),
             qPrintable(refused.output));
    // No table exists on the server after the refusal.
    QCOMPARE(serverTables(program), 0);
    QCOMPARE(checksum(file), before);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestCopyToServer)
#include "tst_copy_to_server.moc"
