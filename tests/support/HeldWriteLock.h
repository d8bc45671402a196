#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Another counter's write transaction on a database file, held on this thread until release()
// or until it goes. `held` says whether it got the lock.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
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
