#pragma once

#include <QString>

// The two connection strings. Both are rebuilt on every call so that they always name the
// database file in the current program folder. The consult string opens the file read-only.
class C_Connections {
public:
    QString StringConnect_Access_consult() const;
    QString StringConnect_Access() const;
    // Only for installing a new database file: the one string that may create the file.
    static QString StringConnect_Create(const QString& path);

    // What a connection string asks for, as the database layer reads it back.
    struct Target {
        QString path;
        bool readOnly = false;
        bool create = false;
    };
    static Target parse(const QString& connectionString);
};
