#pragma once

#include "Schema.h"
#include "TestProgram.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Another counter's transaction on the test's database, held on this thread until release()
// or until it goes. By default every writer waits for it and readers do not (on the file it
// holds the write lock; on the server, every table of the program locked against writers).
// With ReadersToo, readers wait as well (on the file the exclusive locking mode, which even
// the write-ahead log's readers wait for; on the server, every table locked against all).
// `held` says whether it got the lock.
class HeldWriteLock {
public:
    enum Keeps { Writers, ReadersToo };

    explicit HeldWriteLock(const TestProgram& program, Keeps keeps = Writers) {
        QSqlDatabase db = program.otherConnection(name());
        if (!db.open())
            return;
        QSqlQuery query(db);
        if (!TestProgram::onServer()) {
            if (keeps == Writers) {
                held = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                return;
            }
            held = query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
                   query.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
                   query.exec(QStringLiteral("SELECT count(*) FROM Config"));
            return;
        }
        QStringList tables = Schema::tableNames();
        tables << QStringLiteral("Project_Counter");
        held = query.exec(QStringLiteral("BEGIN")) &&
               query.exec(QStringLiteral("LOCK TABLE %1 IN %2 MODE")
                              .arg(tables.join(QStringLiteral(", ")),
                                   keeps == Writers ? QStringLiteral("EXCLUSIVE")
                                                    : QStringLiteral("ACCESS EXCLUSIVE")));
    }
    ~HeldWriteLock() { release(); }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    void release() {
        if (!QSqlDatabase::contains(name()))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }

    bool held = false;

private:
    static QString name() { return QStringLiteral("held-write-lock"); }
};
