#pragma once

#include <QString>

// Where a counter's database lives, as the program folder's tarvelo.conf says. Without the
// file, or with engine=sqlite, it is the database file in the program folder; with
// engine=postgresql it is a database on a server, reached with libpq's own settings (the
// password comes from libpq's password file, never from the program's files).
//
//   [database]
//   engine=postgresql
//   host=servidor-taller
//   port=5432
//   name=tarvelo
//   user=caja1
//   sslmode=verify-full
struct DatabaseSettings {
    enum class Engine { File, Server };
    Engine engine = Engine::File;
    QString host; // empty: libpq's default (the local socket)
    int port = 5432;
    QString name; // the database on the server
    QString user; // empty: libpq's default (the system user's name)
    QString sslmode = QStringLiteral("prefer");
    // Why the file cannot be used as it is; empty when it can.
    QString problem;

    // The settings of the program folder's tarvelo.conf, read again whenever the file changes.
    static DatabaseSettings ofProgramFolder();
    // The settings a file holds; no file gives the database file.
    static DatabaseSettings read(const QString& path);
    // The file's name in the program folder.
    static QString fileName();
};
