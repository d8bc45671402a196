/*
 * Paints filled list grids: row and column bands, single columns, and text colour on cells
 * matching a text or holding a negative number, plus a column total. Cell setters act on
 * FlexGrid's current cell, so each painter sets the row and column first. The banding and column
 * painters hold a RedrawOff around paintEachRow.
 */
#include "GridPainting.h"

#include "Amounts.h"
#include "FlexGrid.h"

namespace GridPaint {
namespace {

// Redraw stays off for the life of the guard.
class RedrawOff {
public:
    explicit RedrawOff(FlexGrid& grid)
        : m_grid(grid) {
        m_grid.setRedraw(false);
    }
    ~RedrawOff() { m_grid.setRedraw(true); }
    // Copying is deleted so each guard switches redraw back on exactly once, when it ends.
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    FlexGrid& m_grid;
};

// Row and column must be set first: the back colour goes to whichever cell is current.
void paintBack(FlexGrid& grid, int row, int col, const QColor& colour) {
    grid.setRow(row);
    grid.setCol(col);
    grid.setCellBackColor(colour);
}

// A number below zero however little: "-0,4" is, though it rounds to 0; "-0" is not.
bool belowZero(const QString& text) {
    if (!Amounts::isNumber(text) || !text.trimmed().startsWith(QLatin1Char('-')))
        return false;
    // After the sign check, a non-whole value counts without its value being read; a whole one
    // counts only when typed() gives something other than 0.
    return !Amounts::isWhole(text) || Amounts::typed(text) != std::optional<qint64>(0);
}

} // namespace

void pvSetColors(FlexGrid& objFlexgrid, const QColor& lColor1, const QColor& lColor2) {
    RedrawOff off(objFlexgrid);
    objFlexgrid.setBackColor(lColor1);
    FlexGrid* grid = &objFlexgrid;
    objFlexgrid.paintEachRow([grid, lColor2](int row) {
        // Even rows return untouched and keep lColor1 from setBackColor; each odd row gets lColor2
        // in every column.
        if (row % 2 == 0)
            return;
        for (int col = 0; col < grid->Cols(); ++col)
            paintBack(*grid, row, col, lColor2);
    });
}

void pvSetColorsColumns(FlexGrid& objFlexgrid, int column, const QColor& lColor) {
    // This check comes before the guard, so an out-of-range column neither paints nor toggles
    // redraw.
    if (column < 0 || column >= objFlexgrid.Cols())
        return;
    RedrawOff off(objFlexgrid);
    FlexGrid* grid = &objFlexgrid;
    objFlexgrid.paintEachRow(
        [grid, column, lColor](int row) { paintBack(*grid, row, column, lColor); });
}

void ColorsColumns(FlexGrid& objFlexgrid, const QColor& lColor1, const QColor& lColor2) {
    RedrawOff off(objFlexgrid);
    FlexGrid* grid = &objFlexgrid;
    // Columns 0, 2, 4... get lColor2 and columns 1, 3, 5... get lColor1, on every row paintEachRow
    // gives.
    objFlexgrid.paintEachRow([grid, lColor1, lColor2](int row) {
        for (int col = 0; col < grid->Cols(); ++col)
            paintBack(*grid, row, col, col % 2 == 0 ? lColor2 : lColor1);
    });
}

void PaintText(FlexGrid& objFlexgrid, int column, const QColor& color, const QString& texto) {
    FlexGrid* grid = &objFlexgrid;
    // Captures are by value: rows read later are painted as they come, so the lambda may run after
    // this call returns.
    objFlexgrid.paintEachRow([grid, column, color, texto](int row) {
        if (grid->TextMatrix(row, column) != texto)
            return;
        grid->setRow(row);
        grid->setCol(column);
        grid->setCellForeColor(color);
        grid->setCellAlignment(Qt::AlignCenter);
    });
    // Leaves the current cell at row 1, column 1, whatever cell was painted last.
    objFlexgrid.setRow(1);
    objFlexgrid.setCol(1);
}

void NumbersNegative(FlexGrid& objFlexgrid, int column, const QColor& color) {
    FlexGrid* grid = &objFlexgrid;
    objFlexgrid.paintEachRow([grid, column, color](int row) {
        if (!belowZero(grid->TextMatrix(row, column)))
            return;
        grid->setRow(row);
        grid->setCol(column);
        grid->setCellForeColor(color);
    });
    objFlexgrid.setRow(1);
    objFlexgrid.setCol(1);
}

qint64 Sum_Columns(FlexGrid& objFlexgrid, int column) {
    RedrawOff off(objFlexgrid);
    // Row 0 is skipped, so a grid with no data rows returns 0.
    qint64 total = 0;
    // The running sum is rounded after every row, half to even; a cell that is no number
    // counts nothing.
    for (int row = 1; row < objFlexgrid.Rows(); ++row)
        total = Amounts::typed(objFlexgrid.TextMatrix(row, column), total).value_or(total);
    return total;
}

} // namespace GridPaint
