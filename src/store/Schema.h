#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Db {
class WriteTransaction;
}

// The tables of the database file and their numbered versions. The version lives in the file
// (SQLite's user_version); every start brings an older file up to date in one transaction.
namespace Schema {

int currentVersion();

// Every table of the schema, spelled as the schema spells it.
QStringList tableNames();
// The table's own spelling for a name given in any case; empty when there is no such table.
// Table names cannot be bound as values, so every statement that takes one from a caller
// passes it through here first.
QString checkedTable(const QString& name);

// On an empty server database, inside the caller's transaction (which holds the installation's
// lock): the tables, indexes and functions of the current version, and the version; no rows.
void makeOnServer(Db::WriteTransaction& transaction);
// After rows were stored with their own ids: each table numbers its next row past them.
void identitiesPastStored(Db::WriteTransaction& transaction);

// Where the program's database is, for a message that begins with it: "El archivo <path>" or
// "La base de datos «name» del servidor host:port".
QString databaseDescription();

// What the file in the database's place is, judged without changing a byte of it.
enum class FileState {
    New,          // no file, zero bytes, or an SQLite file without tables: install a new one
    Ours,         // a database of this program, at `version` or older
    Newer,        // a database of a newer program (`version`): an older one must not write it
    Foreign,      // a file that is not this program's database
    CannotOpen,   // it exists but cannot be read
    CannotCreate, // there is none and its place cannot take one (a broken link)
};
struct FileCheck {
    FileState state = FileState::New;
    int version = 0;
    QString description; // what the platform said, where it said something
};
FileCheck checkDatabase();

// Creates the database file in the program folder with the schema and the installation data.
// The file appears only once it is complete (it replaces an empty file in its place).
// Failures are reported to the user.
bool createDatabase();

// How far an upgrade got: `done` of `steps`; called again now and then during a long step.
using Progress = std::function<void(int done, int steps)>;

// Brings an older file up to date. A file at the program's version is only read: nothing is
// written, and another counter that holds the write lock is not waited for. Otherwise, with
// the write lock held, a copy of the file as it was is written beside it
// ("TARVELO_2003.mdb.v1.bak", or ".v1.2.bak" when that name is taken; readable by its owner
// only, written under a temporary name and renamed once it is complete, a temporary copy
// that a killed program left is removed), and the numbered changes it is missing are applied
// in one transaction. A file that cannot be opened is reported and ends the program, as any
// write on it would.
bool upgrade(const Progress& progress = {});

} // namespace Schema
