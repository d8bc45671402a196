#pragma once

#include "RecordArray.h"

#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>

// A long list read a page at a time into a FlexGrid with a row source: the list is first read
// as keys (each row's Id in the list's order, and numbers that rank the widths of its texts),
// then the rows in sight are read by their Ids.
namespace ListPages {

// Grid rows (row r is row r - 1 of `keys`) whose texts may be the widest of their columns,
// ascending and each once. Each of the given fields of `keys` holds the lengths of one column's
// texts; a shorter text can be wider than a longer one (narrow letters, blanks and points
// against wide ones), so for each field the rows chosen are the longest texts, and those down to
// 85 % of the longest: at least 16 rows and at most 64 of a field, the longest first and the
// first rows among equals. Texts of digits, as wide as their length says, need few.
QVector<int> widestRows(const RecordArray& keys, std::initializer_list<int> fields);

// Reads the given grid rows of a list whose grid row r holds the row of ids[r - 1]: `fetch`
// reads the rows of some Ids (at most IdList::kMostPerStatement at a time, in any order), and
// `fill` gets each grid row with the fetched rows and the one that holds it, whose Id is in the
// field `idField`. A row that is no longer there is left empty.
void readByIds(const QVector<int>& rows, const QVector<qint64>& ids, int idField,
               const std::function<std::optional<RecordArray>(const QVector<qint64>&)>& fetch,
               const std::function<void(int row, const RecordArray& fetched, qint64 at)>& fill);

} // namespace ListPages
