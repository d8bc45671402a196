#pragma once

#include <QString>
#include <functional>

// Moves a workshop's database file onto the server its tarvelo.conf names: every table and
// row with their ids, into an empty server database, in one transaction. The file is only read
// (opened read-only); the server's ids and project counters continue past the highest values
// copied. Row counts and the sums of every whole-number column are compared per table on both
// sides before the commit: a difference stores nothing.
namespace ServerCopy {

struct Result {
    bool copied = false;
    // What to tell the user: the figures of both sides, or why nothing was copied.
    QString report;
};

// `progress` hears about the rows copied so far (of `total`), now and then.
using Progress = std::function<void(qint64 copied, qint64 total)>;

// The file at `filePath` into the server database of `serverConnectionString` (the data
// string of C_Connections).
Result copy(const QString& filePath, const QString& serverConnectionString,
            const Progress& progress = {});

} // namespace ServerCopy
