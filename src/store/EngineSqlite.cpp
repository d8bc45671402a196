// The SQLite engine: a database file opened through Qt's QSQLITE driver, with the driver's
// handle used for what Qt SQL does not offer (a fair busy handler and a progress tick).
#include "Dialect.h"
#include "Engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QVariant>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

thread_local std::function<void()> t_tick;
thread_local QElapsedTimer t_sinceTick;

// A tick at most this often, however many statements run.
constexpr qint64 kTickEveryMs = 30;
// SQLite calls the progress handler after this many of its virtual machine's steps.
constexpr int kStepsPerProgressCall = 4000;

// While a writer waits for the lock it polls this often; the holder gives way at most this
// long to a writer that says it waits (it may have gone without a word: killed, or suspended).
constexpr unsigned long kPollMicroseconds = 200;
constexpr qint64 kGiveWayAtMostMs = 50;

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId& other) const {
        return device == other.device && inode == other.inode;
    }
};

std::optional<FileId> fileId(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

} // namespace

// Writers that wait for the lock say so with a shared lock on the first byte of a small file
// beside the database ("-turn"). Locks of open file descriptions tell apart the connections of
// one process as well as the processes, and the system lets them go when a process dies, so a
// killed program never leaves a word behind. Where the system has no such locks, writers
// simply wait for the lock.
class Turn {
public:
    explicit Turn(QString path)
        : m_path(std::move(path)) {}
    ~Turn() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    void sayWaiting() {
#ifdef F_OFD_SETLK
        if (m_saying || !open(true))
            return;
        struct flock lock = range(F_RDLCK);
        m_saying = ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
#endif
    }

    void stopWaiting() {
#ifdef F_OFD_SETLK
        if (!m_saying)
            return;
        struct flock lock = range(F_UNLCK);
        ::fcntl(m_fd, F_OFD_SETLK, &lock);
        m_saying = false;
#endif
    }

    // Waits while another connection says it waits, for a short while at most.
    void giveWay() {
#ifdef F_OFD_SETLK
        if (!open(false))
            return;
        QElapsedTimer timer;
        timer.start();
        while (othersWaiting() && timer.elapsed() < kGiveWayAtMostMs)
            QThread::usleep(kPollMicroseconds / 2);
#endif
    }

private:
#ifdef F_OFD_SETLK
    static struct flock range(short type) {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        return lock;
    }

    bool othersWaiting() const {
        struct flock lock = range(F_WRLCK);
        return ::fcntl(m_fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }

    // The file is made by the first writer that has to wait: a workshop with one counter
    // never gets it. It holds no data; only its owner may open it, like the database.
    bool open(bool create) {
        if (m_fd >= 0)
            return true;
        const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
        m_fd = ::open(QFile::encodeName(m_path).constData(), flags, S_IRUSR | S_IWUSR);
        return m_fd >= 0;
    }
#endif

    QString m_path;
    int m_fd = -1;
    bool m_saying = false;
};

namespace {

// What the busy wait of a connection needs, kept where the engine's handle can reach it.
struct FileState {
    std::optional<FileId> file;
    sqlite3* handle = nullptr;
    int waitLimitMs = -1;
    bool writing = false;
    QElapsedTimer waiting;
    std::unique_ptr<Turn> turn;

    int waitLimit() const { return waitLimitMs >= 0 ? waitLimitMs : defaultWait(); }
};

// SQLite's own busy time-out sleeps longer and longer (up to 100 ms at a time), so a writer
// that waits keeps missing the moments between another writer's transactions. This one polls
// briefly and, while it waits for the write lock, says so, so that the other gives way.
int onBusy(void* data, int calls) {
    auto* state = static_cast<FileState*>(data);
    if (calls == 0) {
        state->waiting.start();
        if (state->writing && state->turn)
            state->turn->sayWaiting();
    }
    if (state->waiting.elapsed() >= state->waitLimit())
        return 0;
    QThread::usleep(kPollMicroseconds);
    return 1;
}

int onProgress(void*) {
    if (t_tick && (!t_sinceTick.isValid() || t_sinceTick.elapsed() >= kTickEveryMs)) {
        t_sinceTick.start();
        t_tick();
    }
    return 0;
}

sqlite3* handleOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// SQLite's primary result codes that the error-report convention tells apart.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

// A program killed while it wrote with the rollback journal leaves the journal behind, and the
// first connection that opens the file must roll it back. A read-only connection cannot, and
// would fail until a writer came, so a start whose first look is read-only would never get
// that far. A connection that may write rolls the journal back first; it never writes the log
// back into the file when it closes, so a file that is not the program's keeps its bytes.
void rollBackLeftJournal(const QString& path) {
    if (QFileInfo(path + QStringLiteral("-journal")).size() <= 0)
        return;
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
        if (db.open()) {
            if (sqlite3* handle = handleOf(db))
                sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // Whatever it meets is met again, and reported, by the connection that follows.
            static_cast<void>(
                QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master")));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// SQLite's answers as the error-report convention reads them.
Failure failureOfFile(const QSqlError& error) {
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    const QString description =
        error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (!known)
        return {Failure::Other, -1, description};
    switch (code & 0xff) {
    case kSqliteBusy:
    case kSqliteLocked:
        return {Failure::Timeout, code, description};
    case kSqliteCantOpen:
    case kSqliteNotADatabase:
        return {Failure::CannotOpen, code, description};
    default:
        return {Failure::Other, code, description};
    }
}

// The statements of the file that differ from the server's.
class FileDialect final : public Db::Dialect {
public:
    QString greatest(const QString& first, const QString& second) const override {
        return QStringLiteral("max(%1, %2)").arg(first, second);
    }
    QString throughIndex(const QString& table, const QString& index) const override {
        return QStringLiteral("%1 INDEXED BY %2").arg(table, index);
    }
    QString exact(const QString& expression) const override {
        return expression + QStringLiteral(" COLLATE BINARY");
    }
    QString caseBlind(const QString& expression) const override {
        return expression + QStringLiteral(" COLLATE NOCASE");
    }
    // The write transaction holds the file's write lock from its start.
    QString keptUntilCommit() const override { return {}; }
    // date(x, '+0 days') gives x back only for a real calendar day written yyyy-MM-dd (it
    // moves 2023-02-29 on to March).
    QString isCalendarDay(const QString& expression) const override {
        return QStringLiteral("date(%1, '+0 days') IS %1").arg(expression);
    }
    QString idColumn() const override {
        return QStringLiteral("Id INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    QString wholeNumber() const override { return QStringLiteral("INTEGER"); }
    QString columnLook(const QString& table, const QString& column) const override {
        return QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name = '%2' "
                              "COLLATE NOCASE")
            .arg(table, column);
    }
    QString indexLook(const QString& index) const override {
        return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                              " AND name = '%1' COLLATE NOCASE")
            .arg(index);
    }
    QStringList afterRowTrigger(const QString& name, const QString& event, const QString& table,
                                const QString& condition,
                                const QStringList& statements) const override {
        return {QStringLiteral("DROP TRIGGER IF EXISTS ") + name,
                QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW WHEN %4 BEGIN ")
                        .arg(name, event, table, condition) +
                    statements.join(QStringLiteral("; ")) + QStringLiteral("; END")};
    }
    // The write transaction begins IMMEDIATE: it holds the file's one write lock.
    QString schemaLock() const override { return {}; }
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // A deferred transaction: its snapshot is taken by the first select and holds until the
    // end, while the writers of other connections go on (the write-ahead log keeps both).
    QString beginRead() const override { return QStringLiteral("BEGIN"); }
    // Every database file can carry the version (its user_version).
    QString tablesLook() const override {
        return QStringLiteral("SELECT count(*), 1, (SELECT user_version FROM pragma_user_version)"
                              " FROM sqlite_master");
    }
    QString versionRead() const override {
        return QStringLiteral("SELECT user_version FROM pragma_user_version");
    }
    QString versionWrite(int version) const override {
        return QStringLiteral("PRAGMA user_version = %1").arg(version);
    }
    // AUTOINCREMENT numbers past the highest id ever stored.
    QString identityPastStored(const QString&) const override { return {}; }
};

class FileConnection final : public Connection {
public:
    explicit FileConnection(const C_Connections::Target& target);
    ~FileConnection() override;

    QSqlDatabase db() const override { return QSqlDatabase::database(m_name, false); }
    const Db::Dialect& dialect() const override { return fileDialect(); }
    bool stillUsable() override;
    Failure failureOf(const QSqlError& error) const override { return failureOfFile(error); }
    bool needsReopen(const Failure& failure) const override;
    bool isNotADatabase(const Failure& failure) const override {
        return (failure.number & 0xff) == kSqliteNotADatabase;
    }
    void beginWrite() override;
    void writeBegun() override;
    void setWaitLimit(int milliseconds) override { m_state.waitLimitMs = milliseconds; }

private:
    QString m_name = uniqueConnectionName();
    FileState m_state;
};

FileConnection::FileConnection(const C_Connections::Target& target)
    : Connection(target) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (target.readOnly)
        rollBackLeftJournal(target.path);
    // Only the installation string may create the file; mode=ro and mode=rw never do.
    QString uri = QUrl::fromLocalFile(target.path).toString(QUrl::FullyEncoded);
    uri += target.create     ? QStringLiteral("?mode=rwc")
           : target.readOnly ? QStringLiteral("?mode=ro")
                             : QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(target.readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                         : QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open()) {
        m_failure = failureOfFile(db.lastError());
        m_failure->kind = Failure::CannotOpen;
        return;
    }
    m_state.file = fileId(target.path);
    m_state.handle = handleOf(db);
    if (m_state.handle) {
        sqlite3_busy_handler(m_state.handle, onBusy, &m_state);
        sqlite3_progress_handler(m_state.handle, kStepsPerProgressCall, onProgress, nullptr);
    }
    if (target.readOnly)
        return;
    m_state.turn = std::make_unique<Turn>(target.path + QStringLiteral("-turn"));
    // The write-ahead log: readers never wait for a writer nor a writer for readers, and a
    // commit writes its pages once. The file keeps the mode; changing it needs the file to
    // itself, so a file that another program holds stays as it is until a later start.
    QSqlQuery mode(db);
    if (mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next() &&
        mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        mode.finish();
        m_state.waitLimitMs = 0;
        static_cast<void>(mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        m_state.waitLimitMs = -1;
    }
}

FileConnection::~FileConnection() {
    m_prepared.clear();
    // Closing may still run statements of the engine's own (writing the log back); no tick
    // then, which may come after the thread's tick has gone.
    if (m_state.handle)
        sqlite3_progress_handler(m_state.handle, 0, nullptr, nullptr);
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool FileConnection::stillUsable() {
    if (m_failure || !m_state.file)
        return false;
    const std::optional<FileId> now = fileId(m_target.path);
    return now && *now == *m_state.file;
}

bool FileConnection::needsReopen(const Failure& failure) const {
    if (failure.kind == Failure::CannotOpen)
        return true;
    switch (failure.number & 0xff) {
    case kSqlitePerm:
    case kSqliteReadOnly:
    case kSqliteIoErr:
    case kSqliteCorrupt:
        return true;
    default:
        return false;
    }
}

void FileConnection::beginWrite() {
    if (m_state.turn)
        m_state.turn->giveWay();
    m_state.writing = true;
}

void FileConnection::writeBegun() {
    m_state.writing = false;
    if (m_state.turn)
        m_state.turn->stopWaiting();
}

} // namespace

void setTick(std::function<void()> tick) {
    t_tick = std::move(tick);
    t_sinceTick.invalidate();
}

std::unique_ptr<Connection> openFile(const C_Connections::Target& target) {
    return std::make_unique<FileConnection>(target);
}

const Db::Dialect& fileDialect() {
    static const FileDialect dialect;
    return dialect;
}

} // namespace Engine
