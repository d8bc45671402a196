/*
 * Holds the cells behind FlexGrid and answers the view's questions about them. Before a cell is
 * read, data() and cell() call readPageOf(), so that with a row reader the cell's whole page of 64
 * rows is filled first. Writes go through changeCell(), which reads the page first and widens a
 * pending block of changed cells through touch(). touch() queues a single announce() on the event
 * loop, and announce() emits headerDataChanged and dataChanged for that block. While the reader
 * runs, m_reading stops nested reading and keeps its writes out of the block.
 */
#include "GridModel.h"

#include <QBrush>
#include <algorithm>

namespace {

// What every new column starts with, and what columnAlignment() gives for a column outside the
// grid.
constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// What a cell of a page never written holds.
const GridCell kEmptyCell;

} // namespace

void GridCell::setBack(const QColor& colour) {
    // The flag marks the colour as the cell's own. Without it data() returns an empty variant, and
    // the view falls back to the grid's colours.
    m_back = colour.rgba();
    m_own |= kBack;
}

void GridCell::setFore(const QColor& colour) {
    m_fore = colour.rgba();
    m_own |= kFore;
}

void GridCell::setAlignment(Qt::Alignment alignment) {
    m_alignment = quint16(alignment.toInt());
    m_own |= kAlignment;
}

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent) {
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return {};
    // Every role: the reading also paints the rows it fills.
    readPageOf(index.row() + 1);
    // The model row is the data row counted from 0, which is the grid row minus one.
    const GridCell& cell = at(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.textRef();
    case Qt::BackgroundRole:
        return cell.hasBack() ? QVariant(QBrush(cell.back())) : QVariant();
    case Qt::ForegroundRole:
        return cell.hasFore() ? QVariant(QBrush(cell.fore())) : QVariant();
    case Qt::TextAlignmentRole:
        // Cells without an alignment of their own follow the column. This lets setColumnAlignment
        // reach every row, including rows not read or not written yet.
        return (cell.hasAlignment() ? cell.alignment() : columnAlignment(index.column())).toInt();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return {};
    const GridCell& cell = m_header.at(section);
    switch (role) {
    case Qt::DisplayRole:
        // A non-empty shown text (the header split in two lines) takes the place of the header
        // cell's own text.
        return m_headerShown.at(section).isEmpty() ? cell.textRef() : m_headerShown.at(section);
    case Qt::BackgroundRole:
        return cell.hasBack() ? QVariant(QBrush(cell.back())) : QVariant();
    case Qt::ForegroundRole:
        return cell.hasFore() ? QVariant(QBrush(cell.fore())) : QVariant();
    case Qt::TextAlignmentRole:
        return (cell.hasAlignment() ? cell.alignment() : Qt::Alignment(Qt::AlignCenter)).toInt();
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    // Never editable: cells change only through changeCell().
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::setGridRows(int rows) {
    // `rows` counts the header row too, and anything below 1 counts as 1. setGridRows(11) gives 10
    // data rows; setGridRows(0) gives none.
    const int wanted = std::max(rows, 1) - 1;
    if (wanted == m_rows)
        return;
    if (wanted > m_rows) {
        beginInsertRows({}, m_rows, wanted - 1);
        // The added rows are empty vectors: no cells are allocated until one of them is written.
        m_rowCells.resize(wanted);
        // Added rows start unread.
        if (m_reader)
            m_read.resize(wanted, false);
        m_rows = wanted;
        endInsertRows();
        return;
    }
    beginRemoveRows({}, wanted, m_rows - 1);
    // Emptying frees every row and drops the reader, so the next list starts without one.
    if (wanted == 0) {
        m_rowCells = QVector<QVector<GridCell>>();
        m_reader = nullptr;
        m_read = QVector<bool>();
    } else {
        if (m_reader)
            m_read.resize(wanted);
        m_rowCells.resize(wanted);
        m_rowCells.squeeze();
    }
    m_rows = wanted;
    // Keeps the pending block inside the remaining rows.
    m_bottom = std::min(m_bottom, m_rows);
    endRemoveRows();
}

void GridModel::setCols(int cols) {
    const int wanted = std::max(cols, 0);
    if (wanted == m_cols)
        return;
    const bool adding = wanted > m_cols;
    if (adding)
        beginInsertColumns({}, m_cols, wanted - 1);
    else
        beginRemoveColumns({}, wanted, m_cols - 1);
    for (QVector<GridCell>& row : m_rowCells) {
        // Rows never written stay empty; written rows gain empty cells or lose the last ones.
        if (!row.isEmpty())
            row.resize(wanted);
    }
    m_header.resize(wanted);
    m_headerShown.resize(wanted);
    // New columns get the default alignment, and existing columns keep theirs.
    m_columnAlignment.resize(wanted, kDefaultAlignment);
    m_cols = wanted;
    // With no columns left m_right becomes -1, which announce() treats as nothing to tell.
    m_right = std::min(m_right, m_cols - 1);
    if (adding)
        endInsertColumns();
    else
        endRemoveColumns();
}

const GridCell& GridModel::at(int dataRow, int col) const {
    const QVector<GridCell>& row = m_rowCells.at(dataRow);
    // Every row never written shares kEmptyCell.
    return row.isEmpty() ? kEmptyCell : row.at(col);
}

GridCell& GridModel::atForChange(int dataRow, int col) {
    QVector<GridCell>& row = m_rowCells[dataRow];
    // The first write to a row allocates all m_cols of its cells.
    if (row.isEmpty())
        row.resize(m_cols);
    return row[col];
}

bool GridModel::contains(int row, int col) const {
    // Rows run from 0 to m_rows inclusive, because row 0 is the header and data rows are 1 to
    // m_rows.
    return row >= 0 && row <= m_rows && col >= 0 && col < m_cols;
}

const GridCell* GridModel::cell(int row, int col) const {
    if (!contains(row, col))
        return nullptr;
    // For row 0 this returns at once: isRead() counts the header as read.
    readPageOf(row);
    return row == 0 ? &m_header.at(col) : &at(row - 1, col);
}

GridCell* GridModel::changeCell(int row, int col) {
    if (!contains(row, col))
        return nullptr;
    // A row not read yet is read first, so that its reading does not undo the change.
    readPageOf(row);
    // The change is made by the caller after this returns, but the announcement is queued, so the
    // view still sees it.
    touch(row, col);
    return row == 0 ? &m_header[col] : &atForChange(row - 1, col);
}

Qt::Alignment GridModel::columnAlignment(int col) const {
    return col >= 0 && col < m_cols ? m_columnAlignment.at(col) : kDefaultAlignment;
}

void GridModel::setColumnAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= m_cols)
        return;
    m_columnAlignment[col] = alignment;
    // Taking back each written cell's own alignment makes the column's alignment apply to all of
    // them.
    for (QVector<GridCell>& row : m_rowCells) {
        if (!row.isEmpty())
            row[col].clearAlignment();
    }
    // Touching the first and the last data row stretches the pending block over the whole column.
    if (m_rows > 0) {
        touch(1, col);
        touch(m_rows, col);
    }
}

void GridModel::setHeaderShown(int col, const QString& shown) {
    if (col < 0 || col >= m_cols || m_headerShown.at(col) == shown)
        return;
    m_headerShown[col] = shown;
    // Row 0 in the block makes announce() emit headerDataChanged.
    touch(0, col);
}

void GridModel::setRowReader(RowReader reader) {
    m_reader = std::move(reader);
    // Every row starts unread; with an empty reader the flags are dropped and isRead() answers
    // true.
    m_read = m_reader ? QVector<bool>(m_rows, false) : QVector<bool>();
}

bool GridModel::isRead(int row) const {
    // The header and rows outside the grid count as read, so they never start a reading.
    return !m_reader || row < 1 || row > m_rows || m_read.at(row - 1);
}

void GridModel::read(const QVector<int>& rows) {
    if (!m_reader || m_reading)
        return;
    QVector<int> wanted;
    for (int row : rows) {
        if (!isRead(row)) {
            // Rows are marked before the reader runs, so the reader's own cell() calls on them do
            // not read them again.
            m_read[row - 1] = true;
            wanted.append(row);
        }
    }
    if (wanted.isEmpty())
        return;
    std::sort(wanted.begin(), wanted.end());
    // The reader may read rows again, through cell(), while it fills them: they count as read.
    m_reading = true;
    const RowReader reader = m_reader; // a reader that replaces itself stays alive meanwhile
    reader(wanted);
    m_reading = false;
}

void GridModel::readPageOf(int row) const {
    if (isRead(row))
        return;
    // Pages start at rows 1, 65, 129 and so on. Row 130 gives first = 129/64*64 + 1 = 129; in a
    // 150-row list, last = 150.
    const int first = (row - 1) / kPageRows * kPageRows + 1;
    const int last = std::min(first + kPageRows - 1, m_rows);
    QVector<int> page;
    page.reserve(last - first + 1);
    for (int r = first; r <= last; ++r)
        page.append(r);
    // Reading fills the cells of rows not read yet: what a caller sees as the same model.
    const_cast<GridModel*>(this)->read(page);
}

void GridModel::touch(int row, int col) {
    // Rows the reader fills are painted as they are read, so their writes are not announced.
    if (m_reading)
        return;
    // An empty block starts at this cell.
    if (m_top > m_bottom) {
        m_top = m_bottom = row;
        m_left = m_right = col;
    } else {
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);
        m_left = std::min(m_left, col);
        m_right = std::max(m_right, col);
    }
    if (!m_announcing) {
        m_announcing = true;
        // Queued, and only once until announce() runs: many changes in one pass of the event loop
        // become one signal.
        QMetaObject::invokeMethod(this, &GridModel::announce, Qt::QueuedConnection);
    }
}

void GridModel::announce() {
    // Cleared first, so changes made by the signals' receivers queue a new announce().
    m_announcing = false;
    if (m_top > m_bottom || m_left > m_right)
        return;
    const int top = m_top, bottom = m_bottom, left = m_left, right = m_right;
    // The block is emptied before emitting, so changes made during the signals gather into a fresh
    // one.
    m_top = 1;
    m_bottom = 0;
    if (top == 0)
        emit headerDataChanged(Qt::Horizontal, left, right);
    if (bottom >= 1)
        emit dataChanged(index(std::max(top, 1) - 1, left), index(bottom - 1, right));
}
