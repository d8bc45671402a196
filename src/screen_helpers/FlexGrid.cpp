#include "FlexGrid.h"

#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace {

constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kFitMarginTwips = 400;
constexpr int kTwipsPerPixel = 15;
const QColor kCurrentRowFrame{0, 0, 128}; // navy

} // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent) {
    setCols(2);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAlternatingRowColors(false);
    setWordWrap(false);
    // The arrow keys move through the rows; Tab goes on to the next control of the screen.
    setTabKeyNavigation(false);
    setBackColor(Qt::white);
    // The header's space right of the last column shows the header colour, not the picture of
    // the form the grid stands on.
    QPalette header = horizontalHeader()->palette();
    header.setColor(QPalette::Window, header.color(QPalette::Button));
    horizontalHeader()->setPalette(header);

    connect(this, &QTableWidget::cellClicked, this, [this](int tableRow, int col) {
        m_row = tableRow + 1;
        m_col = col;
        emit Click(m_row, m_col);
    });
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !current.isValid()) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    m_row = current.row() + 1;
    m_col = current.column();
    emit Activated(m_row, m_col);
}

void FlexGrid::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || columnCount() == 0)
        return;
    const QRect row = visualRect(model()->index(current.row(), 0))
                          .united(visualRect(model()->index(current.row(), columnCount() - 1)));
    QPainter painter(viewport());
    painter.setPen(QPen(kCurrentRowFrame, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(1, 1, -1, -1));
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    viewport()->update();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void FlexGrid::setRows(int rows) {
    setRowCount(std::max(rows, 1) - 1);
    m_row = std::min(m_row, Rows() - 1);
}

void FlexGrid::setCols(int cols) {
    const int before = columnCount();
    setColumnCount(std::max(cols, 0));
    for (auto it = m_colAlignment.begin(); it != m_colAlignment.end();) {
        if (it.key() >= columnCount())
            it = m_colAlignment.erase(it);
        else
            ++it;
    }
    for (int col = before; col < columnCount(); ++col)
        ensureCell(0, col);
    m_col = std::max(0, std::min(m_col, columnCount() - 1));
}

bool FlexGrid::contains(int row, int col) const {
    return row >= 0 && row < Rows() && col >= 0 && col < Cols();
}

QTableWidgetItem* FlexGrid::cell(int row, int col) const {
    if (!contains(row, col))
        return nullptr;
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

QTableWidgetItem* FlexGrid::ensureCell(int row, int col) {
    if (!contains(row, col))
        return nullptr;
    if (QTableWidgetItem* existing = cell(row, col))
        return existing;
    auto* created = new QTableWidgetItem;
    if (row == 0) {
        created->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(col, created);
    } else {
        created->setTextAlignment(columnAlignment(col));
        setItem(row - 1, col, created);
    }
    return created;
}

Qt::Alignment FlexGrid::columnAlignment(int col) const {
    return m_colAlignment.value(col, kDefaultAlignment);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* found = cell(row, col);
    return found ? found->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* target = ensureCell(row, col))
        target->setText(text);
}

int FlexGrid::ColWidth(int col) const {
    return columnWidth(col) * kTwipsPerPixel;
}

void FlexGrid::setColWidth(int col, int widthTwips) {
    if (col >= 0 && col < Cols())
        setColumnWidth(col, twips(widthTwips));
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= Cols())
        return;
    m_colAlignment.insert(col, alignment);
    for (int row = 1; row < Rows(); ++row) {
        if (QTableWidgetItem* target = cell(row, col))
            target->setTextAlignment(alignment);
    }
}

void FlexGrid::setRow(int row) {
    if (row >= 0 && row < Rows())
        m_row = row;
}

void FlexGrid::setCol(int col) {
    if (col >= 0 && col < Cols())
        m_col = col;
}

void FlexGrid::setCellBackColor(const QColor& colour) {
    if (QTableWidgetItem* target = ensureCell(m_row, m_col))
        target->setBackground(colour);
}

void FlexGrid::setCellForeColor(const QColor& colour) {
    if (QTableWidgetItem* target = ensureCell(m_row, m_col))
        target->setForeground(colour);
}

void FlexGrid::setCellAlignment(Qt::Alignment alignment) {
    if (QTableWidgetItem* target = ensureCell(m_row, m_col))
        target->setTextAlignment(alignment);
}

QColor FlexGrid::cellBackColor(int row, int col) const {
    const QTableWidgetItem* found = cell(row, col);
    if (found && found->background().style() != Qt::NoBrush)
        return found->background().color();
    return row == 0 ? horizontalHeader()->palette().color(QPalette::Button) : BackColor();
}

QColor FlexGrid::cellForeColor(int row, int col) const {
    const QTableWidgetItem* found = cell(row, col);
    if (found && found->foreground().style() != Qt::NoBrush)
        return found->foreground().color();
    return row == 0 ? horizontalHeader()->palette().color(QPalette::ButtonText)
                    : palette().color(QPalette::Text);
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    const QTableWidgetItem* found = cell(row, col);
    if (found)
        return Qt::Alignment(found->textAlignment());
    return row == 0 ? Qt::Alignment(Qt::AlignCenter) : columnAlignment(col);
}

QColor FlexGrid::BackColor() const {
    return palette().color(QPalette::Base);
}

void FlexGrid::setBackColor(const QColor& colour) {
    QPalette shades = palette();
    shades.setColor(QPalette::Base, colour);
    setPalette(shades);
}

void FlexGrid::setRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

namespace {

// Measures texts for column fitting. Shaping a text is slow and a grid of ten thousand rows
// holds many texts: the sum of the cached widths of a text's characters tells cheaply whether
// the text can be the widest so far, and only such texts are measured exactly.
class TextWidths {
public:
    explicit TextWidths(const QFontMetrics& metrics)
        : m_metrics(metrics) {}

    // The text's width when it exceeds `widest`, else `widest`.
    int widerOf(const QString& text, int widest) {
        if (text.isEmpty())
            return widest;
        int estimate = 0;
        for (const QChar c : text) {
            auto found = m_chars.constFind(c);
            if (found == m_chars.constEnd())
                found = m_chars.insert(c, m_metrics.horizontalAdvance(c));
            estimate += *found;
        }
        // Kerning makes a text only slightly narrower or wider than its characters together.
        if (estimate + kKerningSlack < widest)
            return widest;
        return std::max(widest, m_metrics.horizontalAdvance(text));
    }

private:
    static constexpr int kKerningSlack = 3;
    const QFontMetrics& m_metrics;
    QHash<QChar, int> m_chars;
};

} // namespace

void fitColumns(FlexGrid& grid) {
    const QFontMetrics cells = grid.fontMetrics();
    const QFontMetrics header = grid.horizontalHeader()->fontMetrics();
    TextWidths cellWidths(cells);
    for (int col = 0; col < grid.Cols(); ++col) {
        int widest = header.horizontalAdvance(grid.TextMatrix(0, col));
        for (int row = 1; row < grid.Rows(); ++row)
            widest = cellWidths.widerOf(grid.TextMatrix(row, col), widest);
        const int wanted = widest * kTwipsPerPixel + kFitMarginTwips;
        if (wanted > grid.ColWidth(col))
            grid.setColWidth(col, wanted);
    }
}
