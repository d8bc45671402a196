#pragma once

#include <QString>

namespace Db {
class Dialect;
class WriteTransaction;
} // namespace Db

// The reconciled lines of the closed invoices summed per month and material, kept by the
// database itself: triggers on Project and Project_Detail add and take away each line's share
// in the same statement that changes a line, an invoice's state, kind or date, so the sums stay
// exact whichever program or statement writes (a reconciliation, an upgrade, a hand-made fix in
// the sqlite3 program). The profitability report reads a few thousand rows from here instead of
// grouping every line of the year.
//
// One row per month ("yyyy-MM", the first seven characters of the invoice's CreateDate), line
// description and measure, the texts exactly as stored (an empty text for none), and the
// material's number (Material, the Id of its texts in Material_Keys): the number of
// lines, what they were invoiced at (VR_Total) and what the providers invoiced (Vr_FactProvider).
// A line counts when its Vr_FactProvider holds a value and its project is a "Factura" in state
// "Cancelado" (compared as the report compares them). A row whose lines all went keeps Lines 0.
//
// The same triggers keep each closed invoice's real materials on the invoice
// (Project.VR_Real_Inputs: its lines at the providers' values, a line without one at its
// invoiced value), for the report's jobs. It is written whenever the invoice is closed or one
// of its lines changes while it is; an invoice that is not closed may hold an old value.
namespace MaterialMonthSums {

inline const QString kTable = QStringLiteral("Material_Month_Sums");
inline const QString kKeys = QStringLiteral("Material_Keys");

// The table, its indexes, the column and the triggers, filled from the lines already stored.
void create(Db::WriteTransaction& transaction);
// Each material (description and measure, exactly) gets a number of its own in Material_Keys,
// given by a trigger to every new row of the sums, and the sums an index by month and that
// number, so a range of months is read as numbers in the order of the months, however many
// years the table holds.
void addMaterialKeys(Db::WriteTransaction& transaction);
// On the file, before a migration of a version below this one rebuilds Project_Detail: the
// triggers on Project name that table, and SQLite refuses to rename a table into place while
// a trigger names a table that is gone. create() makes them again.
void dropTriggersOfFile(Db::WriteTransaction& transaction);

// "yyyy-MM" of a date column or value, as the table keys its months.
QString monthOf(const QString& expression);
// The reconciled lines of the closed invoices as rows of (Month, Description, Measure, VR_Total,
// VR_Real), the texts compared exactly, for a FROM clause; `where` narrows them further (it may
// name Project and Project_Detail and hold placeholders).
QString closedLines(const Db::Dialect& sql, const QString& where);

} // namespace MaterialMonthSums
