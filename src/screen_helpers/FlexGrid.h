#pragma once

#include "GridModel.h"

#include <QColor>
#include <QSet>
#include <QTableView>
#include <QVector>
#include <functional>

// The grid every list is shown in. Row 0 is the header row (shown as the table's header,
// never editable); data rows are 1 to Rows() - 1. There is no fixed column. Widths are in
// twips. As in the grids the screens were designed with, colours and alignment are set on the
// current cell (Row(), Col()); the cell* getters read any cell back.
//
// The cells live in a model of plain texts and colours, and the view paints only the rows in
// sight, so a list of ten thousand rows costs little more than the rows shown.
//
// Columns that are marked as text columns (names, descriptions, measures) give up width first
// when the columns do not fit the grid's width: they show their texts cut short with "…", and
// the whole text as a tooltip, so that the number, state and action columns stay whole in
// sight without scrolling sideways.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // A new grid has the header row and two columns.
    explicit FlexGrid(QWidget* parent = nullptr);

    // Raising keeps every text and adds empty rows or columns at the end; lowering drops the
    // last ones. The header row always stays.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);

    // A long list whose texts are read as they come in sight: `dataRows` rows, the grid emptied
    // first. `read` fills the texts of the data rows it is given (grid rows, ascending), a page
    // at a time: when they are painted, when a cell's text is asked for, or through readRows().
    // Colours and alignment set on the grid reach rows not read yet. Setting the rows to 1
    // ends it.
    void setRowSource(int dataRows, std::function<void(const QVector<int>& rows)> read);
    // Reads the given rows now, those not read yet: before fitColumns, the rows that may hold a
    // column's widest text.
    void readRows(const QVector<int>& rows);
    // Runs `paint` on each data row: now on every row (on every row read, in a grid with a row
    // source), and in a grid with a row source on every row read later too, until the rows are
    // set anew; Row() and Col() are given back after such a later paint.
    void paintEachRow(const std::function<void(int row)>& paint);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The width the screen set or the fitting gave, whether or not a text column shows less.
    int ColWidth(int col) const;
    void setColWidth(int col, int widthTwips);
    // The alignment of every data cell of the column, those added later included.
    void setColAlignment(int col, Qt::Alignment alignment);

    // A text column gives up width first when the columns do not fit (see above). A column
    // keeps this mark whatever the number of columns is set to later.
    void setTextColumn(int col, bool text = true);
    void setTextColumns(std::initializer_list<int> cols);
    bool isTextColumn(int col) const { return m_textColumns.contains(col); }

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

    // The whole text of a data cell that shows it cut short, else an empty text: the cell's
    // tooltip.
    QString cellToolTip(int row, int col) const;

    // Background of the data cells that have no colour of their own.
    QColor BackColor() const;
    void setBackColor(const QColor& colour);

    // Off suspends painting; on paints the grid once.
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool on);

    bool Visible() const { return !isHidden(); }

    // The names of Qt's item table for code written against it: the data rows, the index of a
    // data cell (table row, from 0), its rectangle in the viewport, and a header cell.
    int rowCount() const { return Rows() - 1; }
    QModelIndex item(int tableRow, int col) const;
    QRect visualItemRect(const QModelIndex& index) const { return visualRect(index); }
    const GridCell* horizontalHeaderItem(int col) const;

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

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend void fitColumns(FlexGrid& grid);

    GridCell* changeCurrent();
    // The paints of the rows read so far, and of every row read later.
    void readAndPaint(const QVector<int>& rows);
    // Gives every column its width, text columns giving up width where the columns do not fit.
    void layoutColumns();
    // The width the columns have without scrolling sideways, in pixels.
    int roomForColumns() const;
    // Where the text columns would get less than a readable width (or the other columns alone
    // do not fit), the other columns give up the margin the fitting added beyond their widest
    // text; the pixels given.
    // What the text columns need to be readable, in pixels.
    int readableWidth(const QVector<int>& shown, const QVector<int>& texts) const;
    // `content` is what each column must keep: its widest text.
    int giveUpMargins(QVector<int>& shown, const QVector<int>& texts, int textRoom,
                      const QVector<int>& content) const;
    // Headers in two lines, where the columns are short of room even without their margins.
    void splitHeaders(bool split);
    static constexpr int kReadableChars = 10;

    GridModel* m_model = nullptr;
    int m_row = 0;
    int m_col = 0;
    QVector<int> m_widths;     // twips, per column
    QVector<int> m_textWidths; // pixels, per column: its widest text at the last fitting
    // The same with the header in two lines, and the header's text so split (empty when the
    // header is not the widest text or has no blank to split at).
    QVector<int> m_splitWidths;
    QVector<QString> m_splitHeaders;
    bool m_headersSplit = false;
    QSet<int> m_textColumns;
    bool m_layingOut = false;
    std::function<void(const QVector<int>& rows)> m_read;
    QVector<std::function<void(int row)>> m_rowPaints;
};

// Widens every column to its widest text, header included, plus 400 twips; a column is never
// made narrower than it is. Where the columns then do not fit the grid, its text columns give
// up width (see FlexGrid). Screens call it after each fill. In a grid with a row source it
// measures the rows read (see FlexGrid::readRows).
void fitColumns(FlexGrid& grid);
