#include "Schema.h"

#include "C_Connections.h"
#include "Database.h"
#include "InstallationData.h"
#include "ProgramFolder.h"
#include "WallpaperPath.h"

#include <QFile>

namespace {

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

struct Migration {
    int version;
    QStringList statements;
    // Work that needs more than SQL, run after the statements in the same transaction.
    void (*step)(Db::WriteTransaction&) = nullptr;
};

template <std::size_t N> QStringList statementsOf(const char* const (&sql)[N]) {
    QStringList out;
    for (const char* statement : sql)
        out << QString::fromUtf8(statement);
    return out;
}

// Versions need not be contiguous: a file gets every version above its own, in order.
QVector<Migration> migrations() {
    // Version 5: the closed invoices of a date range, for the profitability views.
    const QStringList version5{
        QStringLiteral("CREATE INDEX IF NOT EXISTS Project_Kind_State_Date"
                       " ON Project (CampoType_Operator, State_Project, CreateDate)")};
    return {{1, statementsOf(kVersion1)},
            {2, {}, &relocateWallpaper},
            {4, statementsOf(kVersion4)},
            {5, version5}};
}

void applyMigrations(Db::WriteTransaction& transaction, int fromVersion) {
    int reached = fromVersion;
    for (const Migration& migration : migrations()) {
        if (migration.version <= fromVersion)
            continue;
        for (const QString& sql : migration.statements)
            transaction.exec({sql, {}});
        if (migration.step)
            migration.step(transaction);
        reached = migration.version;
    }
    if (reached != fromVersion)
        transaction.exec({QStringLiteral("PRAGMA user_version = %1").arg(reached), {}});
}

} // namespace

namespace Schema {

int currentVersion() {
    return migrations().constLast().version;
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
            QStringLiteral("Config")};
}

QString checkedTable(const QString& name) {
    for (const QString& table : tableNames()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return {};
}

bool createDatabase() {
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
    if (result != Db::kOk || !QFile::rename(partialPath, finalPath)) {
        QFile::remove(partialPath);
        return false;
    }
    return true;
}

bool upgrade() {
    Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
    const std::optional<RecordArray> version =
        transaction.select({QStringLiteral("PRAGMA user_version"), {}});
    const int from = version && !version->isEmpty() ? int(version->number(0, 0)) : 0;
    if (from < currentVersion())
        applyMigrations(transaction, from);
    return transaction.commit() == Db::kOk;
}

} // namespace Schema
