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
// The grid rows (row 1 holding ids[0]) of the rows widestIds chooses.
QVector<int> widestRows(const QVector<std::optional<RecordArray>>& longest,
                        const QVector<qint64>& ids);
// The grid rows (1 to `rows`) that may hold the widest text of each of `cols` columns, each
// once, chosen as widestIds chooses them from `measure(row, col)`: a figure that grows with the
// width of the row's text in that column (its length, or the digits of a number), never
// negative.
QVector<int> widestRows(int rows, int cols, const std::function<qint64(int row, int col)>& measure);
// The digits of a number as written, the minus sign counted: a measure for widestRows.
int writtenLength(qint64 number);
// The first field of the first `count` rows of a list of Ids (none when there is no list).
QVector<qint64> idsOf(const std::optional<RecordArray>& list, qint64 count);

// Reads the given grid rows of a list whose grid row r holds the row of ids[r - 1]: `fetch`
// reads the rows of some Ids (at most IdList::kMostPerStatement at a time, in any order), and
// `fill` gets each grid row with the fetched rows and the one that holds it, whose Id is in the
// field `idField`. A row that is no longer there is left empty.
void readByIds(const QVector<int>& rows, const QVector<qint64>& ids, int idField,
               const std::function<std::optional<RecordArray>(const QVector<qint64>&)>& fetch,
               const std::function<void(int row, const RecordArray& fetched, qint64 at)>& fill);

} // namespace ListPages
