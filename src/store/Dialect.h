#pragma once

#include <QString>
#include <QStringList>

namespace Db {

// The pieces of SQL that differ between the engines the store speaks to. A statement that needs
// one asks the dialect of its connection string for it, so that no records class or screen
// knows which engine it talks to:
//
//   const Db::Dialect& sql = Db::dialect(connectionString);
//   "UPDATE Project_Counter SET Last = " + sql.greatest("Last", "?") + " + 1"
//
// Everything else is written once in the SQL both engines share (see the README's store
// section): ON CONFLICT instead of INSERT OR IGNORE, IS DISTINCT FROM instead of IS NOT,
// INSERT ... RETURNING through WriteTransaction::insert, single-quoted text, BIGINT columns.
class Dialect {
public:
    virtual ~Dialect() = default;

    // The larger of two values (max() with one argument is an aggregate in both engines).
    virtual QString greatest(const QString& first, const QString& second) const = 0;
    // A table named in an UPDATE or a FROM, read through the given index where the engine takes
    // such a hint (elsewhere the planner picks it by itself).
    virtual QString throughIndex(const QString& table, const QString& index) const = 0;
    // The text expression compared exactly (case and accents), whatever its column's collation:
    // "a = " + exact("?").
    virtual QString exact(const QString& expression) const = 0;
    // The text expression compared as the schema's text columns compare (case-blind), where it
    // carries no column's collation (a trigger's OLD and NEW values).
    virtual QString caseBlind(const QString& expression) const = 0;
    // Appended to a SELECT inside a write transaction: the rows read stay as read until the
    // commit (no other counter deletes or changes them meanwhile).
    virtual QString keptUntilCommit() const = 0;
    // True where the text expression is a real calendar day written yyyy-MM-dd.
    virtual QString isCalendarDay(const QString& expression) const = 0;

    // Schema statements.
    // The identifier column of a table whose rows the database numbers ("Id" ...).
    virtual QString idColumn() const = 0;
    // The type of a column that holds a whole number or another row's id.
    virtual QString wholeNumber() const = 0;
    // One row: how many columns of that name the table has (0 or 1), so that a migration that
    // adds a column can run again on a database that has it. Names are the program's own.
    virtual QString columnLook(const QString& table, const QString& column) const = 0;
    // One row: how many indexes of that name the database has (0 or 1), so that a migration
    // drops one only where it is (the server says so on every drop of one that is not).
    virtual QString indexLook(const QString& index) const = 0;
    // The statements that make a trigger `name` run `statements` after each row of `table` that
    // `event` ("INSERT", "DELETE", "UPDATE OF a, b") touches, when `condition` (on OLD and NEW)
    // holds. Made anew when it exists.
    virtual QStringList afterRowTrigger(const QString& name, const QString& event,
                                        const QString& table, const QString& condition,
                                        const QStringList& statements) const = 0;
    // The statement that takes the installation's lock, so that two programs never install or
    // upgrade the same database at once; empty where the write transaction already excludes
    // every other writer.
    virtual QString schemaLock() const = 0;

    // The store's own.
    // The first statement of a write transaction and of a read snapshot.
    virtual QString beginWrite() const = 0;
    virtual QString beginRead() const = 0;
    // One row: how many tables the database holds, 1 when it carries a schema version, and the
    // version when the same statement can read it (else NULL: versionRead() reads it).
    virtual QString tablesLook() const = 0;
    // One row: the schema version; and the statement that stores another.
    virtual QString versionRead() const = 0;
    virtual QString versionWrite(int version) const = 0;
    // After rows were stored with their own ids: the table numbers its next row past them
    // (empty where the engine does so by itself).
    virtual QString identityPastStored(const QString& table) const = 0;
};

// The dialect of the database a connection string names.
const Dialect& dialect(const QString& connectionString);

} // namespace Db
