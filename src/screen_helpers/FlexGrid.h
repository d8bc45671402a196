#pragma once

#include <QColor>
#include <QHash>
#include <QTableWidget>

// The grid every list is shown in. Row 0 is the header row (shown as the table's header,
// never editable); data rows are 1 to Rows() - 1. There is no fixed column. Widths are in
// twips. As in the grids the screens were designed with, colours and alignment are set on the
// current cell (Row(), Col()); the cell* getters read any cell back.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // A new grid has the header row and two columns.
    explicit FlexGrid(QWidget* parent = nullptr);

    // Raising keeps every text and adds empty rows or columns at the end; lowering drops the
    // last ones. The header row always stays.
    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;
    void setColWidth(int col, int widthTwips);
    // The alignment of every data cell of the column, those added later included.
    void setColAlignment(int col, Qt::Alignment alignment);

    // The current cell. A row or column outside the grid is ignored.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);

    // Colours and alignment of the current cell.
    QColor CellBackColor() const { return cellBackColor(m_row, m_col); }
    void setCellBackColor(const QColor& colour);
    QColor CellForeColor() const { return cellForeColor(m_row, m_col); }
    void setCellForeColor(const QColor& colour);
    Qt::Alignment CellAlignment() const { return cellAlignment(m_row, m_col); }
    void setCellAlignment(Qt::Alignment alignment);

    // What a cell shows: its own colour, else the grid's (data rows) or the header's.
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;
    Qt::Alignment cellAlignment(int row, int col) const;

    // Background of the data cells that have no colour of their own.
    QColor BackColor() const;
    void setBackColor(const QColor& colour);

    // Off suspends painting; on paints the grid once.
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool on);

    bool Visible() const { return !isHidden(); }

signals:
    // A data cell was clicked; Row() and Col() are already on it.
    void Click(int row, int col);
    // Enter on the keyboard's current data cell; Row() and Col() are already on it. Screens
    // connect it beside Click, so that the keyboard does on a row what the mouse does.
    void Activated(int row, int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // While the grid has the keyboard, its current row is framed: the arrow keys show where
    // they stand without changing any cell's colours.
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col) const;
    QTableWidgetItem* ensureCell(int row, int col);
    bool contains(int row, int col) const;
    Qt::Alignment columnAlignment(int col) const;

    int m_row = 0;
    int m_col = 0;
    QHash<int, Qt::Alignment> m_colAlignment;
};

// Widens every column to its widest text, header included, plus 400 twips; a column is never
// made narrower than it is. Screens call it after each fill.
void fitColumns(FlexGrid& grid);
