#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVector>
#include <functional>

// One cell of a FlexGrid: its text and, when it has them, its own colours and alignment.
// Colours are kept as 8-bit RGBA, as the screens give them.
class GridCell {
public:
    QString text() const { return m_text; }
    const QString& textRef() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    bool hasBack() const { return m_own & kBack; }
    QColor back() const { return QColor::fromRgba(m_back); }
    void setBack(const QColor& colour);
    bool hasFore() const { return m_own & kFore; }
    QColor fore() const { return QColor::fromRgba(m_fore); }
    void setFore(const QColor& colour);
    bool hasAlignment() const { return m_own & kAlignment; }
    Qt::Alignment alignment() const { return Qt::Alignment(m_alignment); }
    void setAlignment(Qt::Alignment alignment);
    void clearAlignment() { m_own &= ~kAlignment; }

private:
    enum : quint8 { kBack = 1, kFore = 2, kAlignment = 4 };
    QString m_text;
    QRgb m_back = 0;
    QRgb m_fore = 0;
    quint16 m_alignment = 0;
    quint8 m_own = 0;
};

// The cells of a FlexGrid. Grid row 0 is the header row (the model's horizontal header);
// grid rows 1 to n are the model's rows 0 to n - 1. The cells of a data row are made the first
// time one of them is written, so that a list of ten thousand rows of which a few are ever read
// (the rows in sight, those that can hold a column's widest text) costs those rows, not an
// object per cell.
// Changes to texts and colours are told to the view once, when control returns to the event
// loop or when announce() is called, instead of once per cell.
//
// The texts of a long list may be read as they are needed: with a row reader set, a data row is
// read, with the rows of its page, the first time its text is asked for (to paint it, or through
// cell()). Colours and alignment can be set on rows not read yet; they keep them.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid rows, header included, and columns. Raising keeps every cell; lowering drops the
    // last ones, and what is dropped comes back empty. Emptying the data rows gives their
    // memory back.
    int gridRows() const { return m_rows + 1; }
    void setGridRows(int rows);
    int cols() const { return m_cols; }
    void setCols(int cols);

    bool contains(int row, int col) const;
    // A cell of the grid, row 0 the header; nullptr outside the grid.
    const GridCell* cell(int row, int col) const;
    // The same cell to change (its row read first); the view hears of the change at the next
    // announce().
    GridCell* changeCell(int row, int col);

    // The alignment of the data cells of a column that have none of their own.
    Qt::Alignment columnAlignment(int col) const;
    // Sets it, and takes back the own alignment of the column's cells.
    void setColumnAlignment(int col, Qt::Alignment alignment);

    // What the header shows of a column instead of its text (its text in two lines, where the
    // columns are short of room); an empty text shows the column's own text.
    void setHeaderShown(int col, const QString& shown);

    // Tells the view what changed since the last time.
    void announce();

    // Fills the texts of the given grid rows (ascending, none read before).
    using RowReader = std::function<void(const QVector<int>& rows)>;
    // From now on the data rows are read through `reader`, none of them read yet; an empty
    // reader counts every row as read. Emptying the data rows drops the reader.
    void setRowReader(RowReader reader);
    bool readsRows() const { return bool(m_reader); }
    // Whether a data row's texts are there (always, without a reader).
    bool isRead(int row) const;
    // Reads those of the given grid rows that are not read yet.
    void read(const QVector<int>& rows);
    // Reads the page of a grid row when it is not read yet.
    void readPageOf(int row) const;
    static constexpr int kPageRows = 64;

private:
    // The cell of a data row (0 the first) and column; a cell never written is empty.
    const GridCell& at(int dataRow, int col) const;
    GridCell& atForChange(int dataRow, int col);
    void touch(int row, int col);

    int m_rows = 0; // data rows
    int m_cols = 0;
    QVector<GridCell> m_header;
    QVector<QString> m_headerShown;
    // The m_cols cells of each data row; a row never written has none.
    QVector<QVector<GridCell>> m_rowCells;
    QVector<Qt::Alignment> m_columnAlignment;
    // The changed block not yet announced; top > bottom when there is none.
    int m_top = 1, m_bottom = 0, m_left = 0, m_right = -1;
    bool m_announcing = false;

    RowReader m_reader;
    QVector<bool> m_read; // per data row, while there is a reader
    // While the reader fills rows: they are painted with what it gives, nothing to announce.
    bool m_reading = false;
};
