// Saves a 15-line invoice N times (default 300) through the code the screen's save button runs,
// first without its documents and then with them, and runs the same inserts N times as one
// transaction each in the sqlite3 command-line program, on a database of its own made the same
// way. Prints the milliseconds one save takes and the ratio to the command-line transaction.
// With --server (under scripts/with-test-server) both databases are on the PostgreSQL server
// and the reference is the save's own statements sent by psql, one transaction each.
//   bench_invoice_save [ROUNDS] [--server]
#include "BenchServer.h"
#include "C_Connections.h"
#include "Database.h"
#include "DocumentSample.h"
#include "InvoiceDraft.h"
#include "ProgramFolder.h"
#include "SampleInvoice.h"
#include "Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The project's insert with its number given as `number`, ended by `end` (";", or psql's
// "\gset" that keeps what it returns).
QString projectInsert(const C_Project::Header& h, const QString& number, const QString& end) {
    return QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                          "Id_Client, Description, CreateDate, TimeOfManufacture, VR_Inputs, "
                          "VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, "
                          "VR_Saldo, Id_User) VALUES ('Factura', 'inicial', ") +
           number +
           QStringLiteral(", %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13)")
               .arg(h.Id_Client)
               .arg(quoted(h.Description), quoted(h.CreateDate.toString(Qt::ISODate)))
               .arg(h.TimeOfManufacture)
               .arg(h.VR_Inputs)
               .arg(h.VR_Labor)
               .arg(h.VR_Winner)
               .arg(h.VR_Subtotal)
               .arg(h.VR_Iva)
               .arg(h.VR_Total)
               .arg(h.VR_Abono)
               .arg(h.VR_Saldo)
               .arg(h.Id_User) +
           end + QLatin1Char('\n');
}

// The lines' inserts, their project's id given as `project`.
QString lineInserts(const InvoiceDraft& draft, const QString& project) {
    QString sql;
    for (const C_Project::Line& line : InvoiceSave::lines(draft))
        sql += QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, "
                              "Measure, Quantity, VR_Unit, VR_Total) VALUES (") +
               project +
               QStringLiteral(", 'Factura', %1, %2, %3, %4, %5);\n")
                   .arg(quoted(line.Description), quoted(line.Measure))
                   .arg(line.Quantity)
                   .arg(line.VR_Unit)
                   .arg(line.VR_Total);
    return sql;
}

// The save's statements as one transaction of plain SQL text.
QString transactionScript(const InvoiceDraft& draft) {
    const C_Project::Header h = InvoiceSave::header(draft, 1);
    const QString next = QStringLiteral("(SELECT coalesce(max(Id_Operator), 0) + 1 FROM Project "
                                        "WHERE CampoType_Operator = 'Factura')");
    return QStringLiteral("BEGIN IMMEDIATE;\n") +
           QStringLiteral("SELECT Id FROM Client WHERE Id = %1;\n").arg(h.Id_Client) +
           QStringLiteral("SELECT coalesce(max(Id_Operator), 0) FROM Project "
                          "WHERE CampoType_Operator = 'Factura';\n") +
           projectInsert(h, next, QStringLiteral(";")) +
           lineInserts(draft, QStringLiteral("(SELECT last_insert_rowid())")) +
           QStringLiteral("COMMIT;\n");
}

// The save's statements on the server as psql sends them: the client's row kept until the
// commit, the number from the counter row, the project's id from its insert.
QString serverTransactionScript(const InvoiceDraft& draft) {
    const C_Project::Header h = InvoiceSave::header(draft, 1);
    const QString highest = QStringLiteral("(SELECT coalesce(max(Id_Operator), 0) FROM Project "
                                           "WHERE CampoType_Operator = 'Factura')");
    return QStringLiteral("BEGIN;\n") +
           QStringLiteral("SELECT Client.Id FROM Client WHERE Client.Id = %1 FOR SHARE;\n")
               .arg(h.Id_Client) +
           QStringLiteral("INSERT INTO Project_Counter (Kind, Last) VALUES ('Factura', ") +
           highest +
           QStringLiteral(" + 1) ON CONFLICT (Kind) DO UPDATE SET Last = GREATEST(Project_Counter."
                          "Last, ") +
           highest + QStringLiteral(") + 1 RETURNING Last AS number \\gset\n") +
           projectInsert(h, QStringLiteral(":number"),
                         QStringLiteral(" RETURNING Id AS project \\gset")) +
           lineInserts(draft, QStringLiteral(":project")) + QStringLiteral("COMMIT;\n");
}

// Milliseconds psql takes to run the script on the server's database; negative on failure.
double runPsql(const Bench::Server& server, const QString& database, const QString& scriptPath) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(server.psql(), server.psqlArguments(database)
                                     << QStringLiteral("-f") << scriptPath);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "psql: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Milliseconds the sqlite3 program takes to run the script on the database; negative on failure.
double runSqlite(const QString& sqlite, const QString& database, const QString& scriptPath) {
    QProcess process;
    process.setStandardInputFile(scriptPath);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(sqlite, {QStringLiteral("-batch"), QStringLiteral("-bail"), database});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The invoice's client, in a database of the program folder: a save checks that it is stored.
bool addClient(const InvoiceDraft& draft) {
    return Db::writeStatement(C_Connections().StringConnect_Access(),
                              {QStringLiteral("INSERT INTO Client (Id, Name, Documents) "
                                              "VALUES (?, ?, ?)"),
                               {draft.client.id, draft.client.name, draft.client.document}}) ==
           Db::kOk;
}

// The scripts a command-line program runs for the comparison: an empty one (its own start and
// connection, measured alone and taken off) and `rounds` times one save's transaction.
bool writeScripts(const QString& oneSave, int rounds, const QString& emptyPath,
                  const QString& scriptPath) {
    QFile empty(emptyPath);
    QFile script(scriptPath);
    return empty.open(QIODevice::WriteOnly) && script.open(QIODevice::WriteOnly) &&
           script.write(oneSave.repeated(rounds).toUtf8()) >= 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    QStringList args = app.arguments().mid(1);
    const bool onServer = args.removeAll(QStringLiteral("--server")) > 0;
    const int rounds = args.isEmpty() ? 300 : args.first().toInt();
    if (rounds <= 0 || args.size() > 1) {
        std::fprintf(stderr, "usage: bench_invoice_save [ROUNDS] [--server]\n");
        return 2;
    }
    Bench::Server server;
    if (onServer && !server.found())
        return 1;
    const InvoiceDraft draft = Bench::sampleInvoice();

    // The command-line program on a database of its own, made the same way.
    QTemporaryDir cliFolder;
    ProgramFolder::setPath(cliFolder.path());
    const QString cliServerDatabase =
        onServer ? server.newDatabase(cliFolder.path(), QStringLiteral("cli")) : QString();
    if ((onServer && cliServerDatabase.isEmpty()) || !Schema::createDatabase() || !addClient(draft))
        return 1;
    const QString cliDatabase = ProgramFolder::databasePath();

    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    if ((onServer && server.newDatabase(folder.path(), QStringLiteral("save")).isEmpty()) ||
        !Schema::createDatabase() || !addClient(draft))
        return 1;
    const QString missing = DocumentSample::copyTemplates(folder.path());
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "template %s not found\n", qPrintable(missing));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        if (!InvoiceSave::store(draft, 1)) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
    }
    const double save = double(timer.nsecsElapsed()) / 1e6 / rounds;

    const int documentRounds = std::max(1, rounds / 5);
    timer.restart();
    for (int i = 0; i < documentRounds; ++i) {
        const std::optional<C_Project::Saved> saved = InvoiceSave::store(draft, 1);
        const QString error =
            saved ? InvoiceSave::writeDocuments(draft, saved->Id_Operator) : QStringLiteral("save");
        if (!error.isEmpty()) {
            std::fprintf(stderr, "save with documents failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    const double withDocuments = double(timer.nsecsElapsed()) / 1e6 / documentRounds;

    std::printf("%d-line invoice, %d saves: %.3f ms per save; with its two documents %.3f ms "
                "(%d saves)\n",
                Bench::kSampleLines, rounds, save, withDocuments, documentRounds);

    if (onServer) {
        const QString emptyPath = QDir(cliFolder.path()).filePath(QStringLiteral("empty.sql"));
        const QString scriptPath = QDir(cliFolder.path()).filePath(QStringLiteral("saves.sql"));
        const QString one = serverTransactionScript(draft);
        if (!writeScripts(one, rounds, emptyPath, scriptPath))
            return 1;
        // psql's own start and connection, measured alone and taken off.
        const double start = runPsql(server, cliServerDatabase, emptyPath);
        const double total = runPsql(server, cliServerDatabase, scriptPath);
        if (start < 0 || total < 0)
            return 1;
        // Every transaction went through: one project and its lines each.
        QProcess count;
        count.start(server.psql(),
                    server.psqlArguments(cliServerDatabase)
                        << QStringLiteral("-A") << QStringLiteral("-t") << QStringLiteral("-c")
                        << QStringLiteral("SELECT count(*) FROM Project") << QStringLiteral("-c")
                        << QStringLiteral("SELECT count(*) FROM Project_Detail"));
        count.waitForFinished(-1);
        const QStringList counts = QString::fromUtf8(count.readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (counts !=
            QStringList{QString::number(rounds), QString::number(rounds * Bench::kSampleLines)}) {
            std::fprintf(stderr, "psql stored %s\n", qPrintable(counts.join(QLatin1Char(' '))));
            return 1;
        }
        const double cli = (total - start) / rounds;
        std::printf("psql on the server, the same statements as one transaction each: %.3f ms "
                    "per transaction (its start and connection, %.1f ms, taken off)\n",
                    cli, start);
        std::printf("ratio save / psql: %.2f\n", save / cli);

        // The same again in ten alternating blocks, so that a change of the machine's load
        // during the run weighs on both sides alike.
        const int blocks = 10;
        const int perBlock = std::max(1, rounds / blocks);
        const QString block = one.repeated(perBlock);
        const QString blockPath = QDir(cliFolder.path()).filePath(QStringLiteral("block.sql"));
        QFile blockFile(blockPath);
        if (!blockFile.open(QIODevice::WriteOnly) || blockFile.write(block.toUtf8()) < 0)
            return 1;
        blockFile.close();
        double saving = 0, sending = 0;
        for (int b = 0; b < blocks; ++b) {
            timer.restart();
            for (int i = 0; i < perBlock; ++i) {
                if (!InvoiceSave::store(draft, 1)) {
                    std::fprintf(stderr, "save failed\n");
                    return 1;
                }
            }
            saving += double(timer.nsecsElapsed()) / 1e6;
            const double blockStart = runPsql(server, cliServerDatabase, emptyPath);
            const double blockTotal = runPsql(server, cliServerDatabase, blockPath);
            if (blockStart < 0 || blockTotal < 0)
                return 1;
            sending += blockTotal - blockStart;
        }
        const int alternated = blocks * perBlock;
        std::printf("alternating, %d blocks of %d: save %.3f ms, psql %.3f ms, ratio %.2f\n",
                    blocks, perBlock, saving / alternated, sending / alternated, saving / sending);
        return 0;
    }

    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty()) {
        std::printf("sqlite3 not found: no comparison (install the package sqlite3)\n");
        return 0;
    }
    const QString emptyPath = QDir(cliFolder.path()).filePath(QStringLiteral("empty.sql"));
    const QString scriptPath = QDir(cliFolder.path()).filePath(QStringLiteral("saves.sql"));
    if (!writeScripts(transactionScript(draft), rounds, emptyPath, scriptPath))
        return 1;
    // The program's own start, measured alone and taken off.
    const double start = runSqlite(sqlite, cliDatabase, emptyPath);
    const double total = runSqlite(sqlite, cliDatabase, scriptPath);
    if (start < 0 || total < 0)
        return 1;
    // Every transaction went through: one project and its lines each.
    QProcess count;
    count.start(sqlite, {cliDatabase, QStringLiteral("SELECT count(*) FROM Project; SELECT "
                                                     "count(*) FROM Project_Detail;")});
    count.waitForFinished(-1);
    const QStringList counts = QString::fromUtf8(count.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (counts !=
        QStringList{QString::number(rounds), QString::number(rounds * Bench::kSampleLines)}) {
        std::fprintf(stderr, "sqlite3 stored %s\n", qPrintable(counts.join(QLatin1Char(' '))));
        return 1;
    }
    const double cli = (total - start) / rounds;
    std::printf("sqlite3 command line, the same inserts as one transaction each: %.3f ms per "
                "transaction (its start, %.1f ms, taken off)\n",
                cli, start);
    std::printf("ratio save / command line: %.2f\n", save / cli);
    return 0;
}
