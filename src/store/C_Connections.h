#pragma once

#include <QString>

// The two connection strings. Both are rebuilt on every call so that they always name the
// database of the current program folder: the file there, or the server its tarvelo.conf
// names. The consult string opens the database read-only.
class C_Connections {
public:
    QString StringConnect_Access_consult() const;
    QString StringConnect_Access() const;
    // Only for installing a new database file: the one string that may create the file.
    static QString StringConnect_Create(const QString& path);
    // A database file opened read-only wherever it is (the copy of a workshop onto its server).
    static QString StringConnect_ReadOnly(const QString& path);

    // A database on a server.
    struct Server {
        QString host;
        int port = 5432;
        QString name;
        QString user;
        QString sslmode;
        bool operator==(const Server& other) const;
    };
    // The strings of a server database, for a program folder that names none (the copy of a
    // workshop's file onto its server, tests).
    static QString serverString(const Server& server, bool readOnly);

    // What a connection string asks for, as the database layer reads it back.
    struct Target {
        enum class Engine { None, File, Server };
        Engine engine = Engine::None;
        QString path; // the file
        Server server;
        bool readOnly = false;
        bool create = false;
        // Why the string reaches no database (a setting that cannot be used); empty otherwise.
        QString problem;
    };
    static Target parse(const QString& connectionString);
};
