#pragma once

#include <QColor>
#include <QString>

class FlexGrid;

// The common look of the list grids, applied after a grid is filled, and the column sum.
// The painters reach each cell through the grid's current cell; the banding and column
// painters switch redraw off while they work so a long grid is painted once.
namespace GridPaint {

// The colours the screens pass, so that every grid looks alike.
inline const QColor kBandEven{233, 233, 233};     // the grid colour, even data rows
inline const QColor kBandOdd{209, 222, 253};      // odd data rows
inline const QColor kActionColumn{46, 46, 46};    // the column whose word acts on its row
inline const QColor kActionText{255, 255, 255};   // that word
inline const QColor kAmountColumn{184, 183, 153}; // reconciliation amounts
inline const QColor kDifferenceColumn{132, 195, 190};
inline const QColor kNegative{138, 8, 8};
inline const QColor kStateGood{4, 180, 4}; // "valida", "Cancelado"
inline const QColor kStateBad{223, 1, 1};  // "Expiro", "inicial"

// Row bands: the grid colour lColor1, and lColor2 on rows 1, 3, 5...
void pvSetColors(FlexGrid& objFlexgrid, const QColor& lColor1, const QColor& lColor2);
// One column's data cells in lColor; a column outside the grid paints nothing.
void pvSetColorsColumns(FlexGrid& objFlexgrid, int column, const QColor& lColor);
// Column bands over the data rows: even columns lColor2, odd columns lColor1.
void ColorsColumns(FlexGrid& objFlexgrid, const QColor& lColor1, const QColor& lColor2);
// Cells of the column whose whole text is exactly `texto`: text in `color`, centred. In a grid
// whose rows are read as they come in sight, the rows read later are painted as they come.
void PaintText(FlexGrid& objFlexgrid, int column, const QColor& color, const QString& texto);
// Cells of the column holding a number below 0: text in `color`; the same for rows read later.
void NumbersNegative(FlexGrid& objFlexgrid, int column, const QColor& color);

// The column's data cells added up, the total rounded half to even after every row. Empty
// cells count 0, and so does a cell that holds no number.
qint64 Sum_Columns(FlexGrid& objFlexgrid, int column);

} // namespace GridPaint
