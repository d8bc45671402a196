#pragma once

#include "Database.h"
#include "Dialect.h"
#include "RecordArray.h"

#include <QString>

// Steps a migration takes so that it can run again on a database that has them already.
namespace SchemaSteps {

// Whether a dialect's one-row count (`columnLook`, `indexLook`) finds one; nullopt when the
// look itself failed (the transaction reports it).
inline std::optional<bool> has(Db::WriteTransaction& transaction, const QString& look) {
    const std::optional<RecordArray> found = transaction.select({look, {}});
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->number(0, 0) > 0;
}

// Adds `column` of `type` (with its constraints) to `table` unless the table has it.
inline void addColumn(Db::WriteTransaction& transaction, const QString& table,
                      const QString& column, const QString& type) {
    if (has(transaction, transaction.dialect().columnLook(table, column)) == false)
        transaction.exec(
            {QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 ").arg(table, column) + type, {}});
}

} // namespace SchemaSteps
