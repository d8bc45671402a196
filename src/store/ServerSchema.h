#pragma once

#include <QStringList>

// The schema of a database on a server, made at once at the version given here: the tables,
// columns and indexes that the numbered changes of the database file reach at that version,
// with whole-number columns as BIGINT, ids numbered by the server and case-insensitive text
// under an ICU collation. Later versions are numbered changes that run on both engines.
namespace ServerSchema {

int version();
// In order, in one transaction on an empty database; the version is stored by the caller.
QStringList statements();

} // namespace ServerSchema
