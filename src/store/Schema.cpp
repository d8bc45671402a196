#include "Schema.h"

#include "C_Connections.h"
#include "Database.h"
#include "Engine.h"
#include "InstallationData.h"
#include "ProgramFolder.h"
#include "ServerSchema.h"
#include "WallpaperPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    return {{1, statements(statementsOf(kVersion1))},
            {2, relocateWallpaper},
            {3, addProjectCounters},
            {4, statements(statementsOf(kVersion4))},
            {5, statements(version5)}};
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

// Rows stored with their own ids (the catalogues are numbered from 0): the tables number their
// next rows past them.
void identitiesPastStored(Db::WriteTransaction& transaction) {
    for (const QString& table : Schema::tableNames()) {
        const QString sql = transaction.dialect().identityPastStored(table);
        if (!sql.isEmpty())
            transaction.select({sql, {}});
    }
}

// A server database is made in one transaction, under the installation's lock: a second
// counter starting at the same moment waits for it and then finds the tables there.
bool installOnServer() {
    Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
    const Db::Dialect& dialect = transaction.dialect();
    transaction.select({dialect.schemaLock(), {}});
    const std::optional<RecordArray> tables = transaction.select({dialect.tablesLook(), {}});
    if (tables && !tables->isEmpty() && tables->number(0, 0) == 0) {
        for (const QString& statement : ServerSchema::statements())
            transaction.exec({statement, {}});
        transaction.exec({dialect.versionWrite(ServerSchema::version()), {}});
        applyMigrations(transaction, ServerSchema::version());
        for (const Db::Statement& statement :
             InstallationData::statements(WallpaperPath::shipped()))
            transaction.exec(statement);
        identitiesPastStored(transaction);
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
    Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
    const Db::Dialect& dialect = transaction.dialect();
    const bool server = onServer();
    if (server)
        transaction.select({dialect.schemaLock(), {}});
    // Another counter may have upgraded the database before this one got the lock.
    const std::optional<RecordArray> version = transaction.select({dialect.versionRead(), {}});
    const int from = version && !version->isEmpty() ? int(version->number(0, 0)) : 0;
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
    const bool committed = transaction.commit() == Db::kOk;
    done = steps;
    tell();
    return committed;
}

} // namespace Schema
