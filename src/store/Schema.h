#pragma once

#include <QString>
#include <QStringList>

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

// Before an older file is brought up to date, a copy of it is written beside it
// ("TARVELO_2003.mdb.v1.bak", or ".v1.2.bak" when that name is taken). The copy's path, or
// empty when there was nothing to copy or the copy failed (reported).
QString backupBeforeUpgrade();

// Applies the numbered changes a file is missing, after the backup copy. A file that cannot
// be opened is reported and ends the program, as any write on it would.
bool upgrade();

} // namespace Schema
