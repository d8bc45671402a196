#pragma once

#include "RecordArray.h"

#include <QVector>
#include <functional>
#include <optional>

// A long list read a page at a time into a FlexGrid with a row source: the list is first read
// as its Ids in the list's order, then the rows that may hold the widest texts and the rows in
// sight are read by their Ids.
namespace ListPages {

// At most this many rows of a column are candidates for its widest text.
constexpr int kMostPerField = 64;

// The Ids of the rows whose texts may be the widest of their columns, each once. Each of
// `longest` holds a column's longest texts, longest first: Id, then the text's length. A
// shorter text can be wider than a longer one (narrow letters, blanks and points against wide
// ones), so of each column the rows chosen are the 16 longest texts and those down to 85 % of
// the longest, at most kMostPerField.
QVector<qint64> widestIds(const QVector<std::optional<RecordArray>>& longest);

// Reads the given grid rows of a list whose grid row r holds the row of ids[r - 1]: `fetch`
// reads the rows of some Ids (at most IdList::kMostPerStatement at a time, in any order), and
// `fill` gets each grid row with the fetched rows and the one that holds it, whose Id is in the
// field `idField`. A row that is no longer there is left empty.
void readByIds(const QVector<int>& rows, const QVector<qint64>& ids, int idField,
               const std::function<std::optional<RecordArray>(const QVector<qint64>&)>& fetch,
               const std::function<void(int row, const RecordArray& fetched, qint64 at)>& fill);

} // namespace ListPages
