#include "Schema.h"

#include "AmountDue.h"
#include "Amounts.h"
#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "Engine.h"
#include "InstallationData.h"
#include "MaterialMonthSums.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "SchemaSteps.h"
#include "ServerSchema.h"
#include "WallpaperPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

namespace FileSync {

bool path(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool file(const QString& filePath) {
    return path(filePath, O_RDONLY);
}

bool folderOf(const QString& filePath) {
    return path(QFileInfo(filePath).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace FileSync

// Text columns compare without regard to case, as the workshop's lookups always have;
// passwords (hashes) compare exactly.
const char* const kVersion1[] = {
    "CREATE TABLE TC_Document (Id INTEGER PRIMARY KEY, Description TEXT COLLATE NOCASE)",
    "CREATE TABLE TC_Rolls (Id INTEGER PRIMARY KEY, Description TEXT COLLATE NOCASE,"
    " Alias TEXT COLLATE NOCASE)",
    "CREATE TABLE TC_Inputs (Id INTEGER PRIMARY KEY, Description TEXT COLLATE NOCASE)",
    "CREATE TABLE TC_Measure (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Description TEXT COLLATE NOCASE, Id_TC_Inputs INTEGER)",
    "CREATE TABLE Users (Id INTEGER PRIMARY KEY AUTOINCREMENT, Id_TC_Rolls INTEGER,"
    " Name TEXT COLLATE NOCASE, Documents TEXT COLLATE NOCASE, Nick TEXT COLLATE NOCASE,"
    " Phone TEXT COLLATE NOCASE, Password TEXT, CreateDate TEXT)",
    "CREATE TABLE Client (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE,"
    " IdDocument INTEGER, Documents TEXT COLLATE NOCASE, StreetAddress TEXT COLLATE NOCASE,"
    " Phone TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, Observations TEXT COLLATE NOCASE,"
    " Id_user INTEGER, CreateDate TEXT)",
    "CREATE TABLE Provider (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE,"
    " IdDocument INTEGER, Documents TEXT COLLATE NOCASE, StreetAddress TEXT COLLATE NOCASE,"
    " Phone TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, Observations TEXT COLLATE NOCASE,"
    " Id_User INTEGER, CreateDate TEXT)",
    "CREATE TABLE Suppliers_List_Prices (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Id_TC_Inputs INTEGER, Id_TC_Measure INTEGER, Id_Provider INTEGER,"
    " Description TEXT COLLATE NOCASE, Price TEXT COLLATE NOCASE, Id_User INTEGER,"
    " CreateDate TEXT)",
    "CREATE TABLE Project (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " CampoType_Operator TEXT COLLATE NOCASE, State_Project TEXT COLLATE NOCASE,"
    " Id_Operator INTEGER, Id_Client INTEGER, Description TEXT COLLATE NOCASE,"
    " CreateDate TEXT, TimeOfManufacture INTEGER, VR_Inputs INTEGER, VR_Labor INTEGER,"
    " VR_Winner INTEGER, VR_Subtotal INTEGER, VR_Iva INTEGER, VR_Total INTEGER,"
    " VR_Abono INTEGER, VR_Saldo INTEGER, Id_User INTEGER)",
    "CREATE TABLE Project_Detail (Id INTEGER PRIMARY KEY AUTOINCREMENT, Id_Project INTEGER,"
    " CampoType TEXT COLLATE NOCASE, Description TEXT COLLATE NOCASE,"
    " Measure TEXT COLLATE NOCASE, Quantity TEXT COLLATE NOCASE, VR_Unit TEXT COLLATE NOCASE,"
    " VR_Total TEXT COLLATE NOCASE, NumberProviderFact TEXT COLLATE NOCASE,"
    " Vr_FactProvider TEXT COLLATE NOCASE, Winner_Loser TEXT COLLATE NOCASE)",
    "CREATE TABLE TC_OperatingValues (Id INTEGER PRIMARY KEY, IVA TEXT, Winner TEXT,"
    " Labor TEXT)",
    "CREATE TABLE Config (Id INTEGER PRIMARY KEY, WallPaper TEXT, Head TEXT, Foot TEXT)",
    "CREATE INDEX Client_Name ON Client (Name)",
    "CREATE INDEX Client_Documents ON Client (Documents)",
    "CREATE INDEX Provider_Name ON Provider (Name)",
    "CREATE INDEX Users_Nick ON Users (Nick)",
    "CREATE INDEX TC_Measure_Input ON TC_Measure (Id_TC_Inputs)",
    "CREATE INDEX Prices_Input_Measure ON Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure)",
    "CREATE INDEX Prices_Provider ON Suppliers_List_Prices (Id_Provider)",
    "CREATE INDEX Project_Kind_State ON Project (CampoType_Operator, State_Project)",
    "CREATE INDEX Project_Client ON Project (Id_Client)",
    "CREATE INDEX Project_Detail_Project ON Project_Detail (Id_Project)",
};

// Version 2: the wallpaper path is stored relative to the program folder. A file made
// before stored the absolute path of the folder it was made in, which breaks once the folder
// moves; whether a path still exists is a question for the file system, not for SQL.
void relocateWallpaper(Db::WriteTransaction& transaction) {
    const std::optional<RecordArray> config =
        transaction.select({QStringLiteral("SELECT WallPaper FROM Config WHERE Id = 1"), {}});
    if (!config || config->isEmpty())
        return;
    const QString stored = config->text(0, 0);
    const QString relocated = WallpaperPath::relocated(stored);
    if (relocated != stored)
        transaction.exec(
            {QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"), {relocated}});
}

// Each project kind numbers its projects from a counter row of its own. The save takes the
// next number from it as its first statement, so two counters saving at once never share a
// number; the unique index is the last guard. Numbers that two counters already shared in an
// older file stay as they are: only rows stored from now on are held to the index.
void addProjectCounters(Db::WriteTransaction& transaction) {
    transaction.exec({QStringLiteral("CREATE TABLE IF NOT EXISTS Project_Counter ("
                                     "Kind TEXT COLLATE NOCASE PRIMARY KEY, "
                                     "Last INTEGER NOT NULL)"),
                      {}});
    transaction.exec({QStringLiteral("INSERT INTO Project_Counter (Kind, Last) "
                                     "SELECT CampoType_Operator, coalesce(max(Id_Operator), 0) "
                                     "FROM Project WHERE CampoType_Operator IS NOT NULL "
                                     "GROUP BY CampoType_Operator ON CONFLICT DO NOTHING"),
                      {}});
    for (const char* kind : {"Factura", "Cotización", "Venta"})
        transaction.exec({QStringLiteral("INSERT INTO Project_Counter (Kind, Last) VALUES (?, 0) "
                                         "ON CONFLICT DO NOTHING"),
                          {QString::fromUtf8(kind)}});
    // The last project whose number another project of its kind also holds: one pass over
    // the projects grouped by kind and number (a sort), never each project against the others.
    const std::optional<RecordArray> shared = transaction.select(
        {QStringLiteral("SELECT coalesce(max(LastId), 0) FROM (SELECT max(Id) AS LastId "
                        "FROM Project WHERE CampoType_Operator IS NOT NULL "
                        "AND Id_Operator IS NOT NULL "
                        "GROUP BY CampoType_Operator, Id_Operator HAVING count(*) > 1) shared"),
         {}});
    const qint64 lastShared = shared && !shared->isEmpty() ? shared->number(0, 0) : 0;
    // An index condition cannot take a bound value; the number is the program's own.
    transaction.exec(
        {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS Project_Kind_Number_Unique ON Project "
                        "(CampoType_Operator, Id_Operator) WHERE Id > %1")
             .arg(lastShared),
         {}});
}

// Indexes for a workshop's years of data: the next project number and the invoice-number
// lookups, the duplicate checks of providers and users, and the start-up expiry, whose partial
// index holds only the quotations not yet marked (the expiry's statement repeats its condition
// word for word so that the index serves it).
const char* const kVersion4[] = {
    "CREATE INDEX IF NOT EXISTS Project_Kind_Number ON Project (CampoType_Operator, Id_Operator)",
    "CREATE INDEX IF NOT EXISTS Provider_Documents ON Provider (Documents)",
    "CREATE INDEX IF NOT EXISTS Users_Name ON Users (Name)",
    "CREATE INDEX IF NOT EXISTS Users_Documents ON Users (Documents)",
    "CREATE INDEX IF NOT EXISTS Project_Open_Quotations ON Project (CreateDate)"
    " WHERE CampoType_Operator = 'Cotización' AND State_Project IS NOT 'Expiro'",
};

// Version 6: the amounts of the price list and of the project lines become whole-number
// columns. Each table is rebuilt (SQLite cannot change a column's type in place) with its ids,
// its indexes and its triggers. A stored text that is a whole number within the limit becomes
// that number ("1500", " 7 "); an empty text becomes no value (a line not reconciled yet); any
// other text ("12a", "1.500", which may mean 1500 or 1.5) is not guessed at: its column is left
// empty and the text is kept in Set_Aside_Values with its table, row and column.
struct WholeColumns {
    const char* table;
    const char* createNew; // the rebuilt table, named <table>_new
    const char* columns;   // every column, in the order of both tables
    QStringList amounts;   // the columns that become whole numbers
};

const WholeColumns kWholeColumns[] = {
    {"Suppliers_List_Prices",
     "CREATE TABLE Suppliers_List_Prices_new (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " Id_TC_Inputs INTEGER, Id_TC_Measure INTEGER, Id_Provider INTEGER,"
     " Description TEXT COLLATE NOCASE, Price INTEGER, Id_User INTEGER, CreateDate TEXT)",
     "Id, Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, Id_User, CreateDate",
     {QStringLiteral("Price")}},
    {"Project_Detail",
     "CREATE TABLE Project_Detail_new (Id INTEGER PRIMARY KEY AUTOINCREMENT, Id_Project INTEGER,"
     " CampoType TEXT COLLATE NOCASE, Description TEXT COLLATE NOCASE,"
     " Measure TEXT COLLATE NOCASE, Quantity INTEGER, VR_Unit INTEGER, VR_Total INTEGER,"
     " NumberProviderFact TEXT COLLATE NOCASE, Vr_FactProvider INTEGER, Winner_Loser INTEGER)",
     "Id, Id_Project, CampoType, Description, Measure, Quantity, VR_Unit, VR_Total,"
     " NumberProviderFact, Vr_FactProvider, Winner_Loser",
     {QStringLiteral("Quantity"), QStringLiteral("VR_Unit"), QStringLiteral("VR_Total"),
      QStringLiteral("Vr_FactProvider"), QStringLiteral("Winner_Loser")}},
};

// The column's value when it is already a whole number written the way the number prints
// ("1500", "-20") within the limit; NULL otherwise, for the program to look at.
QString plainWhole(const QString& column) {
    const QString limit = QString::number(Amounts::kLimit);
    return QStringLiteral("CASE WHEN typeof(%1) = 'integer' AND abs(%1) <= %2 THEN %1"
                          " WHEN typeof(%1) = 'text' AND CAST(CAST(%1 AS INTEGER) AS TEXT) = %1"
                          " AND abs(CAST(%1 AS INTEGER)) <= %2 THEN CAST(%1 AS INTEGER) END")
        .arg(column, limit);
}

void makeColumnsWhole(Db::WriteTransaction& transaction, const WholeColumns& rebuilt) {
    const QString table = QString::fromLatin1(rebuilt.table);
    const QString fresh = table + QStringLiteral("_new");
    const QString columns = QString::fromLatin1(rebuilt.columns);
    // The indexes and triggers go with the old table; they are made again on the new one.
    const std::optional<RecordArray> dependents = transaction.select(
        {QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ?"
                        " AND type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY rowid"),
         {table}});
    const std::optional<RecordArray> sequence = transaction.select(
        {QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}});

    transaction.exec({QStringLiteral("DROP TABLE IF EXISTS ") + fresh, {}});
    transaction.exec({QString::fromLatin1(rebuilt.createNew), {}});
    QStringList values;
    for (const QString& column : columns.split(QLatin1Char(','))) {
        const QString name = column.trimmed();
        values << (rebuilt.amounts.contains(name) ? plainWhole(name) : name);
    }
    transaction.exec({QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                          .arg(fresh, columns, values.join(QStringLiteral(", ")), table),
                      {}});

    // What the statement left empty though the old row held something.
    QStringList pending;
    QString selected;
    for (const QString& amount : rebuilt.amounts) {
        pending << QStringLiteral("(n.%1 IS NULL AND trim(o.%1) <> '')").arg(amount);
        selected += QStringLiteral(", o.%1").arg(amount);
    }
    const std::optional<RecordArray> odd = transaction.select(
        {QStringLiteral("SELECT o.Id%1 FROM %2 o JOIN %3 n ON n.Id = o.Id WHERE %4 ORDER BY o.Id")
             .arg(selected, table, fresh, pending.join(QStringLiteral(" OR "))),
         {}});
    for (qint64 row = 0; odd && row < odd->rowCount(); ++row) {
        const qint64 id = odd->number(0, row);
        for (int field = 0; field < rebuilt.amounts.size(); ++field) {
            const QString stored = odd->text(field + 1, row);
            if (stored.trimmed().isEmpty())
                continue;
            const QString& column = rebuilt.amounts.at(field);
            // What the statement took is a whole number here too, written again unchanged.
            if (const std::optional<qint64> whole = Amounts::stored(stored)) {
                transaction.exec(
                    {QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(fresh, column),
                     {*whole, id}});
                continue;
            }
            transaction.exec({QStringLiteral("INSERT INTO Set_Aside_Values (Table_Name, Row_Id,"
                                             " Column_Name, Stored_Text, Set_Aside_On, Reported)"
                                             " VALUES (?, ?, ?, ?, ?, 0)"),
                              {table, id, column, stored, Dates::todayStored()}});
        }
    }

    transaction.exec({QStringLiteral("DROP TABLE ") + table, {}});
    transaction.exec({QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table), {}});
    // Ids taken once are not given again, as before the rebuild.
    if (sequence && !sequence->isEmpty())
        transaction.exec(
            {QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
             {sequence->number(0, 0), table}});
    for (qint64 row = 0; dependents && row < dependents->rowCount(); ++row)
        transaction.exec({dependents->text(0, row), {}});
}

constexpr int kWholeAmountsVersion = 6;

// Once, after the upgrade that set them aside: how many stored texts were no whole number,
// and in which columns.
void reportSetAside() {
    Db::ReadReport quiet;
    quiet.silentNoRow = true;
    const std::optional<RecordArray> columns = Db::rowFetch(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("SELECT Table_Name, Column_Name, count(*) FROM Set_Aside_Values"
                        " WHERE Reported = 0 GROUP BY Table_Name, Column_Name"
                        " ORDER BY Table_Name, Column_Name"),
         {}},
        quiet);
    if (!columns || columns->isEmpty())
        return;
    qint64 total = 0;
    QStringList where;
    for (qint64 row = 0; row < columns->rowCount(); ++row) {
        total += columns->number(2, row);
        where << QStringLiteral("%1 en %2.%3")
                     .arg(columns->number(2, row))
                     .arg(columns->text(0, row), columns->text(1, row));
    }
    const QString count = total == 1
                              ? QStringLiteral("se apartó 1 valor guardado que no era un número "
                                               "entero")
                              : QStringLiteral("se apartaron %1 valores guardados que no eran "
                                               "números enteros")
                                    .arg(total);
    Messages::show(QStringLiteral("Al actualizar la base de datos %1 (%2). Esas casillas quedaron "
                                  "vacías; los textos guardados se conservan en la tabla "
                                  "Set_Aside_Values para corregirlos a mano.")
                       .arg(count, where.join(QStringLiteral(", "))),
                   Messages::Icon::Information, Messages::Buttons::Ok,
                   QStringLiteral("Información!"));
    Db::writeStatement(C_Connections().StringConnect_Access(),
                       {QStringLiteral("UPDATE Set_Aside_Values SET Reported = 1"
                                       " WHERE Reported = 0"),
                        {}});
}

void makeAmountsWhole(Db::WriteTransaction& transaction) {
    // A file at a later version run through this one again: version 13 makes them anew.
    MaterialMonthSums::dropTriggersOfFile(transaction);
    transaction.exec({QStringLiteral("CREATE TABLE IF NOT EXISTS Set_Aside_Values ("
                                     "Id INTEGER PRIMARY KEY, Table_Name TEXT NOT NULL,"
                                     " Row_Id INTEGER NOT NULL, Column_Name TEXT NOT NULL,"
                                     " Stored_Text TEXT, Set_Aside_On TEXT,"
                                     " Reported INTEGER NOT NULL DEFAULT 0)"),
                      {}});
    for (const WholeColumns& rebuilt : kWholeColumns)
        makeColumnsWhole(transaction, rebuilt);
}

// Version 10: payments against invoices after their deposit. A payment is never changed or
// deleted (a mistake gets a counter-entry that names the payment it cancels, at most one each);
// each payment carries the number of its receipt, taken from the counter row "Recibo" inside
// the payment's own transaction, as the project numbers are.
void addPayments(Db::WriteTransaction& transaction) {
    transaction.exec(
        {QStringLiteral("CREATE TABLE IF NOT EXISTS Payment (") + transaction.dialect().idColumn() +
             QStringLiteral(", Id_Project BIGINT NOT NULL, PaymentDate TEXT NOT NULL,"
                            " Amount BIGINT NOT NULL, Method TEXT COLLATE nocase NOT NULL,"
                            " Reference TEXT COLLATE nocase, Id_Annulled BIGINT,"
                            " Receipt_Number BIGINT NOT NULL, Id_User BIGINT NOT NULL,"
                            " CreateDate TEXT NOT NULL)"),
         {}});
    for (const char* sql :
         {"CREATE INDEX IF NOT EXISTS Payment_Project ON Payment (Id_Project)",
          "CREATE UNIQUE INDEX IF NOT EXISTS Payment_Receipt ON Payment (Receipt_Number)",
          "CREATE UNIQUE INDEX IF NOT EXISTS Payment_Annulled ON Payment (Id_Annulled)"
          " WHERE Id_Annulled IS NOT NULL",
          "INSERT INTO Project_Counter (Kind, Last) VALUES ('Recibo', 0) ON CONFLICT DO NOTHING"})
        transaction.exec({QString::fromUtf8(sql), {}});
}

struct Migration {
    int version;
    std::function<void(Db::WriteTransaction&)> apply;
};

template <std::size_t N> QStringList statementsOf(const char* const (&sql)[N]) {
    QStringList out;
    for (const char* statement : sql)
        out << QString::fromUtf8(statement);
    return out;
}

// Versions need not be contiguous: a file gets every version above its own, in order. A
// database on a server is made at ServerSchema::version() and gets the versions above it; a
// version above it runs on both engines, so its statements are written for both (the README's
// store section says how).
QVector<Migration> migrations() {
    const auto statements = [](QStringList sql) {
        return [sql](Db::WriteTransaction& transaction) {
            for (const QString& statement : sql)
                transaction.exec({statement, {}});
        };
    };
    // Version 5: the closed invoices of a date range, for the profitability views.
    const QStringList version5{
        QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Kind_State_Date"
                       " ON Project (CampoType_Operator, State_Project, CreateDate)")};
    // Version 7: the open invoices in the order of their numbers, for the reconciliation's list.
    const QStringList version7{
        QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Kind_State_Number"
                       " ON Project (CampoType_Operator, State_Project, Id_Operator)")};
    // Version 8: the workshop's own details, which head its documents, in a table whose one row
    // has Id 1 from the start (a file that has them already keeps them).
    const QStringList version8{
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Workshop_Details (Id INTEGER PRIMARY KEY, Name TEXT,"
            " Nit TEXT, Address TEXT, City TEXT, Phone TEXT, Email TEXT,"
            " Tax_Regime TEXT, Payment_Terms TEXT, Logo TEXT)"),
        QStringLiteral("INSERT INTO Workshop_Details (Id, Name, Nit, Address, City, Phone, Email,"
                       " Tax_Regime, Payment_Terms, Logo)"
                       " SELECT 1, '', '', '', '', '', '', '', '', '' WHERE NOT EXISTS"
                       " (SELECT Id FROM Workshop_Details WHERE Id = 1)")};
    // Version 11: a client's projects of one kind in the order of their numbers, for the
    // client history and a client's invoices with what each still owes (without it the planner
    // walks every invoice in number order rather than sort a client's few).
    const QStringList version11{
        QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Client_Kind"
                       " ON Project (Id_Client, CampoType_Operator, Id_Operator)")};
    // Version 14: the lists' column fitting reads only the rows that can hold a column's widest
    // text, each through an index instead of sorting every row: the open invoices by total,
    // and by client with their state (the clients walked from the longest name); the clients
    // by the length of each listed text, and by document type.
    const QStringList version14{
        QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Kind_State_Total"
                       " ON Project (CampoType_Operator, State_Project, VR_Total)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Client_Kind_State"
                       " ON Project (Id_Client, CampoType_Operator, State_Project)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Document_Type ON Client (IdDocument)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Name_Length ON Client (length(Name))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Documents_Length"
                       " ON Client (length(Documents))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Address_Length"
                       " ON Client (length(StreetAddress))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Phone_Length ON Client (length(Phone))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Email_Length ON Client (length(Email))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Observations_Length"
                       " ON Client (length(Observations))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Client_Date_Length"
                       " ON Client (length(CreateDate))")};
    // Version 15: the closed invoices in the order the profitability report lists them, with
    // every column it reads from them, so the report walks one index range and no row (the kind
    // and state are there too: the file's planner checks the report's terms on them even though
    // the index holds no other rows).
    const QStringList version15{QStringLiteral(
        "CREATE INDEX IF NOT EXISTS Project_Closed_By_Date ON Project (CreateDate, Id_Operator,"
        " Id, Id_Client, VR_Inputs, VR_Real_Inputs, VR_Labor, VR_Winner, VR_Subtotal,"
        " CampoType_Operator, State_Project)"
        " WHERE CampoType_Operator = 'Factura' AND State_Project = 'Cancelado'")};
    // Version 9: each project line remembers the price-list entry it was priced from (none for
    // older lines and the minimum sale's placeholder), so that a quotation can be priced again;
    // a quotation remembers the invoice it became (its Project.Id; none while not invoiced).
    // A database that has a column already (the version run again) keeps it.
    const auto version9 = [](Db::WriteTransaction& transaction) {
        const QString added[][2] = {
            {QStringLiteral("Project_Detail"), QStringLiteral("Id_Price_List")},
            {QStringLiteral("Project"), QStringLiteral("Id_Invoice")}};
        for (const auto& [table, column] : added)
            SchemaSteps::addColumn(transaction, table, column, transaction.dialect().wholeNumber());
    };
    // Version 12: each invoice keeps what its payments add up to (Project.Paid, written in
    // every payment's own transaction), and a partial index holds the invoices that still owe
    // something with what the list of amounts due shows and sums, so that list and its totals
    // are read from the index alone.
    const auto version12 = [](Db::WriteTransaction& transaction) {
        SchemaSteps::addColumn(transaction, QStringLiteral("Project"), QStringLiteral("Paid"),
                               transaction.dialect().wholeNumber() +
                                   QStringLiteral(" NOT NULL DEFAULT 0"));
        transaction.exec({AmountDue::paidFromPayments(), {}});
        transaction.exec({QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Due ON Project"
                                         " (Id_Client, Id_Operator, CreateDate, VR_Total,"
                                         " VR_Abono, Paid) WHERE ") +
                              AmountDue::owing(QString()),
                          {}});
    };
    return {{1, statements(statementsOf(kVersion1))},
            {2, relocateWallpaper},
            {3, addProjectCounters},
            {4, statements(statementsOf(kVersion4))},
            {5, statements(version5)},
            {kWholeAmountsVersion, makeAmountsWhole},
            {7, statements(version7)},
            {8, statements(version8)},
            {9, version9},
            {10, addPayments},
            {11, statements(version11)},
            {12, version12},
            // Version 13: the reconciled lines of the closed invoices summed per month and
            // material, kept by triggers, for the profitability report's materials.
            {13, MaterialMonthSums::create},
            {14, statements(version14)},
            {15, statements(version15)},
            // Version 16: each material of the kept sums gets a number, and the sums an index by
            // month and number, for the profitability report's materials.
            {16, MaterialMonthSums::addMaterialKeys}};
}

int migrationsAfter(int fromVersion) {
    int count = 0;
    for (const Migration& migration : migrations())
        count += migration.version > fromVersion ? 1 : 0;
    return count;
}

// `stepDone` is called after each migration.
void applyMigrations(Db::WriteTransaction& transaction, int fromVersion,
                     const std::function<void()>& stepDone = {}) {
    int reached = fromVersion;
    for (const Migration& migration : migrations()) {
        if (migration.version <= fromVersion)
            continue;
        migration.apply(transaction);
        reached = migration.version;
        if (stepDone)
            stepDone();
    }
    if (reached != fromVersion)
        transaction.exec({transaction.dialect().versionWrite(reached), {}});
}

// The version stored in the database and whether it holds tables, read without changing a byte.
struct Look {
    Db::Probe::Outcome outcome = Db::Probe::Failed;
    int version = 0;
    bool hasTables = false;
    QString description;
};

Look look(const QString& connectionString) {
    Look found;
    const Db::Dialect& dialect = Db::dialect(connectionString);
    Db::Probe probe = Db::probe(connectionString, {dialect.tablesLook(), {}});
    const bool read = probe.outcome == Db::Probe::Read && !probe.rows.isEmpty();
    found.hasTables = read && probe.rows.number(0, 0) > 0;
    const bool carriesVersion = read && probe.rows.number(1, 0) > 0;
    int versionField = 2;
    if (carriesVersion && probe.rows.value(versionField, 0).isNull()) {
        probe = Db::probe(connectionString, {dialect.versionRead(), {}});
        versionField = 0;
    }
    found.outcome = probe.outcome;
    found.description = probe.description;
    if (carriesVersion && probe.outcome == Db::Probe::Read && !probe.rows.isEmpty())
        found.version = int(probe.rows.number(versionField, 0));
    return found;
}

C_Connections::Target configuredTarget() {
    return C_Connections::parse(C_Connections().StringConnect_Access());
}

bool onServer() {
    return configuredTarget().engine == C_Connections::Target::Engine::Server;
}

// A server database is made in one transaction, under the installation's lock: a second
// counter starting at the same moment waits for it and then finds the tables there.
bool installOnServer() {
    Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
    const Db::Dialect& dialect = transaction.dialect();
    transaction.select({dialect.schemaLock(), {}});
    const std::optional<RecordArray> tables = transaction.select({dialect.tablesLook(), {}});
    if (tables && !tables->isEmpty() && tables->number(0, 0) == 0) {
        Schema::makeOnServer(transaction);
        for (const Db::Statement& statement :
             InstallationData::statements(WallpaperPath::shipped()))
            transaction.exec(statement);
        Schema::identitiesPastStored(transaction);
    }
    return transaction.commit() == Db::kOk;
}

// A copy is written under its final name plus this ending and renamed once it is complete.
const QString kUnfinished = QStringLiteral(".partial");

// A name beside the database that no earlier copy holds yet.
QString freeBackupPath(int version) {
    const QString base = ProgramFolder::databasePath() + QStringLiteral(".v%1").arg(version);
    QString path = base + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = base + QStringLiteral(".%1.bak").arg(n);
    return path;
}

} // namespace

namespace Schema {

int currentVersion() {
    return migrations().constLast().version;
}

void makeOnServer(Db::WriteTransaction& transaction) {
    for (const QString& statement : ServerSchema::statements())
        transaction.exec({statement, {}});
    transaction.exec({transaction.dialect().versionWrite(ServerSchema::version()), {}});
    applyMigrations(transaction, ServerSchema::version());
}

// Rows stored with their own ids (the catalogues are numbered from 0): the tables number their
// next rows past them.
void identitiesPastStored(Db::WriteTransaction& transaction) {
    QStringList tables = tableNames();
    tables << QStringLiteral("Set_Aside_Values") << MaterialMonthSums::kKeys;
    for (const QString& table : tables) {
        const QString sql = transaction.dialect().identityPastStored(table);
        if (!sql.isEmpty())
            transaction.select({sql, {}});
    }
}

QStringList tableNames() {
    return {QStringLiteral("Client"),
            QStringLiteral("Provider"),
            QStringLiteral("TC_Document"),
            QStringLiteral("Users"),
            QStringLiteral("TC_Rolls"),
            QStringLiteral("TC_Inputs"),
            QStringLiteral("TC_Measure"),
            QStringLiteral("Suppliers_List_Prices"),
            QStringLiteral("Project"),
            QStringLiteral("Project_Detail"),
            QStringLiteral("TC_OperatingValues"),
            QStringLiteral("Config"),
            QStringLiteral("Payment")};
}

QString checkedTable(const QString& name) {
    for (const QString& table : tableNames()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return {};
}

QString databaseDescription() {
    QString text = Engine::describe(configuredTarget());
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

FileCheck checkDatabase() {
    if (onServer()) {
        const Look found = look(C_Connections().StringConnect_Access_consult());
        if (found.outcome != Db::Probe::Read)
            return {FileState::CannotOpen, 0, found.description};
        if (!found.hasTables)
            return {FileState::New, 0, {}};
        if (found.version > currentVersion())
            return {FileState::Newer, found.version, {}};
        if (found.version == 0)
            return {FileState::Foreign, 0, {}};
        return {FileState::Ours, found.version, {}};
    }
    const QString path = ProgramFolder::databasePath();
    const QFileInfo file(path);
    if (file.isSymLink() && !file.exists())
        return {FileState::CannotCreate, 0, QStringLiteral("broken link: %1").arg(path)};
    if (!file.exists())
        return {FileState::New, 0, {}};
    if (file.isFile() && file.size() == 0)
        return {FileState::New, 0, {}};
    const Look found = look(C_Connections().StringConnect_Access_consult());
    switch (found.outcome) {
    case Db::Probe::Read:
        break;
    case Db::Probe::NotADatabase:
        return {FileState::Foreign, 0, found.description};
    case Db::Probe::CannotOpen:
    case Db::Probe::Failed:
        return {FileState::CannotOpen, 0, found.description};
    }
    if (found.version > currentVersion())
        return {FileState::Newer, found.version, {}};
    if (found.version == 0)
        return {found.hasTables ? FileState::Foreign : FileState::New, 0, {}};
    return {FileState::Ours, found.version, {}};
}

bool createDatabase() {
    if (onServer())
        return installOnServer();
    const QString finalPath = ProgramFolder::databasePath();
    const QString partialPath = finalPath + QStringLiteral(".new");
    QFile::remove(partialPath);
    // The file holds the password hashes: only its owner may read it. It is made empty with
    // those rights before SQLite fills it, and SQLite gives its journal the same rights.
    // A folder that refuses the file makes the open below fail, which reports it.
    {
        QFile file(partialPath);
        static_cast<void>(
            file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    QString result;
    {
        Db::WriteTransaction transaction(C_Connections::StringConnect_Create(partialPath));
        applyMigrations(transaction, 0);
        for (const Db::Statement& statement :
             InstallationData::statements(WallpaperPath::shipped()))
            transaction.exec(statement);
        result = transaction.commit();
    }
    if (result != Db::kOk) {
        QFile::remove(partialPath);
        return false;
    }
    // An empty file in the database's place (zero bytes, or SQLite's empty database) holds
    // nothing to keep: the complete new file takes its place.
    if (QFileInfo::exists(finalPath) && checkDatabase().state == FileState::New)
        QFile::remove(finalPath);
    if (!QFile::rename(partialPath, finalPath)) {
        QFile::remove(partialPath);
        Db::reportCannotOpen(QStringLiteral("cannot create %1").arg(finalPath));
        return false;
    }
    return true;
}

namespace {

QString backupBeforeUpgrade(int version) {
    const QString path = freeBackupPath(version);
    const QString unfinished = path + kUnfinished;
    QFile::remove(unfinished);
    // The copy holds the password hashes like the database: only its owner may read it. It is
    // made empty with those rights first; the engine then fills the file it finds.
    {
        QFile file(unfinished);
        if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            Db::reportCannotOpen(QStringLiteral("%1: %2").arg(unfinished, file.errorString()));
            return {};
        }
    }
    // Read through the consult connection: the copy is the file as last committed, with
    // whatever the write-ahead log still holds.
    if (Db::writeStatement(C_Connections().StringConnect_Access_consult(),
                           {QStringLiteral("VACUUM INTO ?"), {unfinished}}) != Db::kOk) {
        QFile::remove(unfinished);
        return {};
    }
    // On the disk before it takes its name, and the name on the disk before the upgrade
    // writes: a copy under its final name is always complete.
    if (!FileSync::file(unfinished) || ::rename(QFile::encodeName(unfinished).constData(),
                                                QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        QFile::remove(unfinished);
        Db::reportUnexpected(error, QStringLiteral("%1: %2").arg(
                                        path, QString::fromLocal8Bit(std::strerror(error))));
        return {};
    }
    FileSync::folderOf(path);
    return path;
}

void removeUnfinishedCopies() {
    const QFileInfo database(ProgramFolder::databasePath());
    QDir folder = database.dir();
    const QStringList leftovers = folder.entryList(
        {database.fileName() + QStringLiteral(".v*.bak") + kUnfinished + QLatin1Char('*')},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers)
        folder.remove(name);
}

} // namespace

bool upgrade(const Progress& progress) {
    // Reading the version writes nothing, so a start with nothing to upgrade never waits for
    // another counter that holds the write lock.
    const Look found = look(C_Connections().StringConnect_Access_consult());
    if (found.outcome != Db::Probe::Read) {
        Db::reportCannotOpen(found.description);
        return false;
    }
    if (found.version >= currentVersion())
        return true;

    // The copy, each migration and the commit.
    const int steps = migrationsAfter(found.version) + 2;
    int done = 0;
    const auto tell = [&] {
        if (progress)
            progress(done, steps);
    };
    const Db::ProgressTick tick(tell);
    tell();
    int from = 0;
    bool committed = false;
    {
        Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
        const Db::Dialect& dialect = transaction.dialect();
        const bool server = onServer();
        if (server)
            transaction.select({dialect.schemaLock(), {}});
        // Another counter may have upgraded the database before this one got the lock.
        const std::optional<RecordArray> version = transaction.select({dialect.versionRead(), {}});
        from = version && !version->isEmpty() ? int(version->number(0, 0)) : 0;
        if (transaction.ok() && from < currentVersion()) {
            // The server keeps its own backups (README); a file gets a copy beside it first. Only
            // the holder of the write lock makes copies, so one that is not finished now was left
            // by a program that ended while making it.
            if (!server) {
                removeUnfinishedCopies();
                if (backupBeforeUpgrade(from).isEmpty())
                    return false;
            }
            ++done;
            tell();
            applyMigrations(transaction, from, [&] {
                ++done;
                tell();
            });
        }
        committed = transaction.commit() == Db::kOk;
    }
    done = steps;
    tell();
    if (committed && from < kWholeAmountsVersion)
        reportSetAside();
    return committed;
}

} // namespace Schema
