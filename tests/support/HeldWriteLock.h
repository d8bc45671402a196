#pragma once

#include "Schema.h"
#include "TestProgram.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Another counter's write transaction on the test's database, held on this thread until
// release() or until it goes: every writer waits for it, readers do not. On the file it holds
// the write lock; on the server, every table of the program locked against writers. `held`
// says whether it got the lock.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const TestProgram& program) {
        QSqlDatabase db = program.otherConnection(name());
        if (!db.open())
            return;
        QSqlQuery query(db);
        if (!TestProgram::onServer()) {
            held = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        }
        QStringList tables = Schema::tableNames();
        tables << QStringLiteral("Project_Counter");
        held = query.exec(QStringLiteral("BEGIN")) &&
               query.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE")
                              .arg(tables.join(QStringLiteral(", "))));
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
