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

// Creates the database file in the program folder with the schema and the installation data.
// The file appears only once it is complete. Failures are reported to the user.
bool createDatabase();

// Applies the numbered changes a file is missing. A file that cannot be opened is reported
// and ends the program, as any write on it would.
bool upgrade();

} // namespace Schema
