/*
 * Shows a grid of text cells on a QTableView over a GridModel, in which grid row 0 is the header
 * and grid row r is view row r−1. Column widths are kept in twips in m_widths, and layoutColumns
 * turns them into pixel widths. When room runs short it takes slack from the other columns, may
 * split their headers onto two lines, and shares the rest among the text columns. fitColumns
 * measures the read texts to widen the columns, then lays them out. Rows can be supplied lazily
 * through setRowSource: the model asks readAndPaint for rows, which runs the reader and every
 * paint registered by paintEachRow. The setCell* calls act on the current cell set by setRow and
 * setCol.
 */
#include "FlexGrid.h"

#include "GridModel.h"
#include "Twips.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace {

// Slack added to a fitted column: 400 twips are about 26 px at 15 twips per pixel.
constexpr int kFitMarginTwips = 400;
// m_widths holds twips; a user drag of 100 px is stored as 1500 twips.
constexpr int kTwipsPerPixel = 15;
const QColor kCurrentRowFrame{0, 0, 128}; // navy

} // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new GridModel(this)) {
    setModel(m_model);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // The arrow keys move through the rows; Tab goes on to the next control of the screen.
    setTabKeyNavigation(false);
    setBackColor(Qt::white);
    // The header's space right of the last column shows the header colour, not the picture of
    // the form the grid stands on.
    QPalette header = horizontalHeader()->palette();
    header.setColor(QPalette::Window, header.color(QPalette::Button));
    horizontalHeader()->setPalette(header);
    // Sizes the per-column vectors that the resize handler and layoutColumns index.
    setCols(2);

    // The view row is one below the grid row, because grid row 0 is the header.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_row = index.row() + 1;
        m_col = index.column();
        emit Click(m_row, m_col);
    });
    // A width the user drags becomes the column's own.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Resizes made by layoutColumns itself are not stored; otherwise a width shrunk for lack
        // of room would become the column's own and stay shrunk.
        if (!m_layingOut && col >= 0 && col < m_widths.size())
            m_widths[col] = size * kTwipsPerPixel;
    });
}

int FlexGrid::Rows() const {
    return m_model->gridRows();
}

// Enter on a valid current cell emits Activated with grid coordinates and is not passed on; every
// other key is handled by QTableView.
void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !current.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    m_row = current.row() + 1;
    m_col = current.column();
    emit Activated(m_row, m_col);
}

void FlexGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || Cols() == 0)
        return;
    // The frame spans the current row from the first to the last column, inset by one pixel so the
    // 2-px pen stays inside it. The focus and current-change handlers below repaint so the frame
    // follows the current row or disappears.
    const QRect row = visualRect(model()->index(current.row(), 0))
                          .united(visualRect(model()->index(current.row(), Cols() - 1)));
    QPainter painter(viewport());
    painter.setPen(QPen(kCurrentRowFrame, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(1, 1, -1, -1));
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// One row or fewer means no data rows, so the reader and the row paints are dropped. The current
// row is clamped: with m_row 8, setRows(5) leaves it at 4.
void FlexGrid::setRows(int rows) {
    if (rows <= 1) {
        m_read = nullptr;
        m_rowPaints.clear();
    }
    m_model->setGridRows(rows);
    m_row = std::min(m_row, Rows() - 1);
    // A vertical scroll bar that comes or goes changes the room of the columns.
    if (!m_textColumns.isEmpty())
        layoutColumns();
}

int FlexGrid::Cols() const {
    return m_model->cols();
}

void FlexGrid::setCols(int cols) {
    m_model->setCols(cols);
    // New columns start at the header's default section size in twips; for example, 100 px gives
    // 1500.
    m_widths.resize(Cols(), horizontalHeader()->defaultSectionSize() * kTwipsPerPixel);
    m_textWidths.resize(Cols(), 0);
    m_splitWidths.resize(Cols(), 0);
    m_splitHeaders.resize(Cols());
    // With zero columns, max(0, −1) keeps m_col at 0.
    m_col = std::max(0, std::min(m_col, Cols() - 1));
    layoutColumns();
}

void FlexGrid::setRowSource(int dataRows, std::function<void(const QVector<int>& rows)> read) {
    // Clears the previous reader and row paints before the new ones are set. A negative dataRows
    // still leaves the header row.
    setRows(1);
    m_read = std::move(read);
    m_model->setGridRows(std::max(dataRows, 0) + 1);
    m_model->setRowReader([this](const QVector<int>& rows) { readAndPaint(rows); });
    m_row = std::min(m_row, Rows() - 1);
    if (!m_textColumns.isEmpty())
        layoutColumns();
}

void FlexGrid::readRows(const QVector<int>& rows) {
    m_model->read(rows);
}

// Row paints may move the current cell to colour it, so the current cell is saved and restored and
// reading rows never moves it.
void FlexGrid::readAndPaint(const QVector<int>& rows) {
    if (m_read)
        m_read(rows);
    const int row = m_row, col = m_col;
    for (const auto& paint : m_rowPaints) {
        for (int r : rows)
            paint(r);
    }
    m_row = row;
    m_col = col;
}

// Applies the paint to rows already read. When the model reads rows on demand, it is also kept for
// rows read later. Row 0, the header, is skipped.
void FlexGrid::paintEachRow(const std::function<void(int row)>& paint) {
    for (int r = 1; r < Rows(); ++r) {
        if (m_model->isRead(r))
            paint(r);
    }
    if (m_model->readsRows())
        m_rowPaints.append(paint);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const GridCell* found = m_model->cell(row, col);
    return found ? found->text() : QString();
}

// Cells the model cannot give are ignored, as in the setCell* calls below.
void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (GridCell* target = m_model->changeCell(row, col))
        target->setText(text);
}

// In twips; 0 for a column out of range.
int FlexGrid::ColWidth(int col) const {
    return m_widths.value(col, 0);
}

void FlexGrid::setColWidth(int col, int widthTwips) {
    if (col < 0 || col >= Cols())
        return;
    m_widths[col] = widthTwips;
    layoutColumns();
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    m_model->setColumnAlignment(col, alignment);
}

// Text columns are the only ones layoutColumns may narrow below their width.
void FlexGrid::setTextColumn(int col, bool text) {
    if (text)
        m_textColumns.insert(col);
    else
        m_textColumns.remove(col);
    layoutColumns();
}

void FlexGrid::setTextColumns(std::initializer_list<int> cols) {
    for (int col : cols)
        m_textColumns.insert(col);
    layoutColumns();
}

// Out-of-range values are ignored; row 0 selects the header.
void FlexGrid::setRow(int row) {
    if (row >= 0 && row < Rows())
        m_row = row;
}

void FlexGrid::setCol(int col) {
    if (col >= 0 && col < Cols())
        m_col = col;
}

GridCell* FlexGrid::changeCurrent() {
    return m_model->changeCell(m_row, m_col);
}

void FlexGrid::setCellBackColor(const QColor& colour) {
    if (GridCell* target = changeCurrent())
        target->setBack(colour);
}

void FlexGrid::setCellForeColor(const QColor& colour) {
    if (GridCell* target = changeCurrent())
        target->setFore(colour);
}

void FlexGrid::setCellAlignment(Qt::Alignment alignment) {
    if (GridCell* target = changeCurrent())
        target->setAlignment(alignment);
}

// Without a colour of its own, a header cell takes the header's button colour and any other cell
// takes the grid's base colour.
QColor FlexGrid::cellBackColor(int row, int col) const {
    const GridCell* found = m_model->cell(row, col);
    if (found && found->hasBack())
        return found->back();
    return row == 0 ? horizontalHeader()->palette().color(QPalette::Button) : BackColor();
}

QColor FlexGrid::cellForeColor(int row, int col) const {
    const GridCell* found = m_model->cell(row, col);
    if (found && found->hasFore())
        return found->fore();
    return row == 0 ? horizontalHeader()->palette().color(QPalette::ButtonText)
                    : palette().color(QPalette::Text);
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const {
    const GridCell* found = m_model->cell(row, col);
    if (found && found->hasAlignment())
        return found->alignment();
    return row == 0 ? Qt::Alignment(Qt::AlignCenter) : m_model->columnAlignment(col);
}

// Header cells never get a tip. Otherwise the whole text is the tip when it is wider than the
// column minus both margins: a column of 80 px with a margin of 3 leaves 74 px.
QString FlexGrid::cellToolTip(int row, int col) const {
    const GridCell* found = row > 0 ? m_model->cell(row, col) : nullptr;
    if (!found || found->textRef().isEmpty())
        return {};
    // The cell's text is drawn between two margins of the style's focus frame and a pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = columnWidth(col) - 2 * margin;
    return fontMetrics().horizontalAdvance(found->textRef()) > room ? found->text() : QString();
}

QColor FlexGrid::BackColor() const {
    return palette().color(QPalette::Base);
}

void FlexGrid::setBackColor(const QColor& colour) {
    QPalette shades = palette();
    shades.setColor(QPalette::Base, colour);
    setPalette(shades);
}

// While off, cell changes are not painted. Turning it on asks the model to announce them and
// repaints once.
void FlexGrid::setRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on) {
        m_model->announce();
        viewport()->update();
    }
}

// Takes a view row, not a grid row.
QModelIndex FlexGrid::item(int tableRow, int col) const {
    return m_model->index(tableRow, col);
}

const GridCell* FlexGrid::horizontalHeaderItem(int col) const {
    return m_model->cell(0, col);
}

// Returns true for every tooltip event, so QTableView's own tooltip handling never runs; an empty
// tip hides any shown one.
bool FlexGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString tip = index.isValid() ? cellToolTip(index.row() + 1, index.column()) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
    }
    return true;
}

// Only text columns depend on the room, so other grids keep their widths on resize.
void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (!m_textColumns.isEmpty())
        layoutColumns();
}

// The vertical scroll bar's width is subtracted when it will show. With the as-needed policy this
// is judged from the row count times the default row height: 200 rows of 30 px make 6000 px, more
// than 400 px under the header, so the bar is counted.
int FlexGrid::roomForColumns() const {
    int room = width() - 2 * frameWidth();
    if (!verticalHeader()->isHidden())
        room -= verticalHeader()->width();
    const int headerHeight =
        horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int height = this->height() - 2 * frameWidth() - headerHeight;
    const qint64 rowsHeight = qint64(rowCount()) * verticalHeader()->defaultSectionSize();
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && rowsHeight > height))
        room -= verticalScrollBar()->sizeHint().width();
    return std::max(room, 0);
}

// Non-text columns sum to fixed. If fixed plus the text columns exceed the room, slack is first
// taken from non-text columns to bring the text columns up to a readable width. Two-line headers
// are tried only if that still falls short, and kept only if they free more.
void FlexGrid::layoutColumns() {
    // setColumnWidth below fires sectionResized, and the header update can resize the view; the
    // flag stops those from starting a second layout.
    if (m_layingOut)
        return;
    m_layingOut = true;
    QVector<int> shown(Cols());
    int fixed = 0;
    QVector<int> texts;
    for (int col = 0; col < Cols(); ++col) {
        shown[col] = twips(m_widths.at(col));
        if (m_textColumns.contains(col))
            texts.append(col);
        else
            fixed += shown[col];
    }
    int wantedText = 0;
    for (int col : texts)
        wantedText += shown[col];
    const int room = roomForColumns();
    bool split = false;
    if (fixed + wantedText > room) {
        const QVector<int> fitted = shown;
        int given = giveUpMargins(shown, texts, room - fixed, m_textWidths);
        if (readableWidth(fitted, texts) > room - fixed + given &&
            std::any_of(m_splitHeaders.cbegin(), m_splitHeaders.cend(),
                        [](const QString& text) { return !text.isEmpty(); })) {
            // Still short of room: the headers wider than their numbers take two lines.
            QVector<int> narrower = fitted;
            const int more = giveUpMargins(narrower, texts, room - fixed, m_splitWidths);
            if (more > given) {
                shown = narrower;
                given = more;
                split = true;
            }
        }
        fixed -= given;
        // The narrowest text columns keep their width while the room allows; the others share
        // what is left alike, none below a few characters unless the other columns leave
        // less, and none so narrow that it seems gone.
        std::sort(texts.begin(), texts.end(),
                  [&shown](int a, int b) { return shown[a] < shown[b]; });
        // With an average character of 7 px, trace is 14. Two text columns sharing 200 px get a
        // floor of max(14, min(28, 100)) = 28. Sorted at 50 and 300: the first keeps 50 since its
        // share is 100, and the second gets max(150, 28) = 150.
        int left = std::max(room - fixed, 0);
        const int trace = fontMetrics().averageCharWidth() * 2;
        const int least =
            texts.isEmpty() ? 0 : std::max(trace, std::min(trace * 2, left / int(texts.size())));
        for (int i = 0; i < texts.size(); ++i) {
            const int col = texts.at(i);
            const int share = left / int(texts.size() - i);
            if (shown[col] > share)
                shown[col] = std::max(share, std::min(shown[col], least));
            left -= shown[col];
        }
    }
    // Headers are switched before widths are set, so the split widths apply to the headers they
    // were measured for.
    splitHeaders(split);
    for (int col = 0; col < Cols(); ++col) {
        // Only changed widths are set, to avoid needless resize signals.
        if (columnWidth(col) != shown[col])
            setColumnWidth(col, shown[col]);
    }
    m_layingOut = false;
}

// Only non-text columns show the two-line title; text columns, and every column when unsplit, get
// an empty string. updateGeometries then recomputes the header's geometry.
void FlexGrid::splitHeaders(bool split) {
    if (split == m_headersSplit)
        return;
    m_headersSplit = split;
    for (int col = 0; col < Cols(); ++col)
        m_model->setHeaderShown(col, split && !m_textColumns.contains(col) ? m_splitHeaders.at(col)
                                                                           : QString());
    m_model->announce();
    updateGeometries();
}

// Each text column counts up to its readable width. With a readable width of 70 px, columns of 50
// and 300 px want 120.
int FlexGrid::readableWidth(const QVector<int>& shown, const QVector<int>& texts) const {
    // A text column is worth showing from about ten characters on.
    const int readable = fontMetrics().averageCharWidth() * kReadableChars;
    int wanted = 0;
    for (int col : texts)
        wanted += std::min(shown[col], readable);
    return wanted;
}

// Takes pixels from non-text columns wider than their measured content plus padding, roughly in
// proportion to each one's slack, up to what the text columns lack, and returns the pixels taken.
// Columns never measured (content 0) give nothing.
int FlexGrid::giveUpMargins(QVector<int>& shown, const QVector<int>& texts, int textRoom,
                            const QVector<int>& content) const {
    const int wanted = readableWidth(shown, texts);
    if (textRoom >= wanted)
        return 0;
    // What the other columns hold beyond their widest text and the cell's own margins.
    const int padding =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    QVector<int> spare(Cols(), 0);
    int spareSum = 0;
    for (int col = 0; col < Cols(); ++col) {
        if (texts.contains(col) || content.value(col, 0) <= 0)
            continue;
        spare[col] = std::max(0, shown[col] - (content.at(col) + padding));
        spareSum += spare[col];
    }
    const int given = std::min(wanted - textRoom, spareSum);
    if (given <= 0)
        return 0;
    int left = given;
    for (int col = 0; col < Cols() && left > 0; ++col) {
        // The +1 stops rounding down from leaving pixels untaken. Needing 40 from slacks of 30 and
        // 10: the first gives min(31, 30) = 30, and the second gives the remaining 10.
        const int part = std::min(left, int(qint64(spare[col]) * given / spareSum) + 1);
        const int taken = std::min(part, spare[col]);
        shown[col] -= taken;
        left -= taken;
    }
    return given - left;
}

namespace {

// Measures texts for column fitting. Shaping a text is slow and a grid of ten thousand rows
// holds many texts, most of them alike in width (dates, numbers, the same word down a column):
// the sum of the widths of a text's characters, looked up in a table, ranks the texts, and
// only the few that can be the widest are measured exactly. The exact width differs from the
// sum by kerning alone, a pixel or two.
class TextWidths {
public:
    // Holds the metrics by reference, so it must not outlive them. −1 in the table marks a
    // character not yet measured.
    explicit TextWidths(const QFontMetricsF& metrics)
        : m_metrics(metrics) {
        m_latin.fill(-1);
    }

    qreal estimate(const QString& text) {
        qreal sum = 0;
        for (const QChar c : text)
            sum += advance(c);
        return sum;
    }

private:
    // Characters below 384 are cached in the array and others in the hash, so each distinct
    // character is measured once.
    qreal advance(QChar c) {
        if (c.unicode() < m_latin.size()) {
            qreal& known = m_latin[c.unicode()];
            if (known < 0)
                known = m_metrics.horizontalAdvance(c);
            return known;
        }
        auto found = m_others.constFind(c);
        if (found == m_others.constEnd())
            found = m_others.insert(c, m_metrics.horizontalAdvance(c));
        return *found;
    }

    const QFontMetricsF& m_metrics;
    std::array<qreal, 384> m_latin; // Latin-1 and Latin Extended-A, the letters of Spanish names
    QHash<QChar, qreal> m_others;
};

// The few texts of a column that rank widest by their estimate.
class Widest {
public:
    // Keeps up to six entries sorted by estimate, smallest first. When full, an estimate no larger
    // than the smallest is dropped; otherwise the smallest is removed and the new one is inserted
    // at its sorted place. The stored pointers point into the model's cells.
    void offer(qreal estimate, const QString* text) {
        if (m_top.size() == kKept && estimate <= m_top.front().first)
            return;
        if (m_top.size() == kKept)
            m_top.erase(m_top.begin());
        const auto at = std::lower_bound(
            m_top.begin(), m_top.end(), estimate,
            [](const std::pair<qreal, const QString*>& kept, qreal e) { return kept.first < e; });
        m_top.insert(at, {estimate, text});
    }
    // The exact width of the kept texts only; 0 when none were offered.
    int measured(const QFontMetrics& metrics) const {
        int widest = 0;
        for (const auto& kept : m_top)
            widest = std::max(widest, metrics.horizontalAdvance(*kept.second));
        return widest;
    }

private:
    static constexpr int kKept = 6;
    std::vector<std::pair<qreal, const QString*>> m_top;
};

} // namespace

// Rows not yet read are skipped. Widths only grow: m_widths is raised to the widest text plus
// margin and never lowered here. For example, widest 80 px gives 80 × 15 + 400 = 1600 twips.
void fitColumns(FlexGrid& grid) {
    const QFontMetrics cells = grid.fontMetrics();
    const QFontMetricsF cellsF(grid.font());
    const QFontMetrics header = grid.horizontalHeader()->fontMetrics();
    TextWidths estimates(cellsF);
    const GridModel& model = *grid.m_model;
    for (int col = 0; col < grid.Cols(); ++col) {
        Widest candidates;
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!model.isRead(row))
                continue;
            const QString& text = model.cell(row, col)->textRef();
            if (!text.isEmpty())
                candidates.offer(estimates.estimate(text), &text);
        }
        const QString& title = model.cell(0, col)->textRef();
        const int cellsWidest = candidates.measured(cells);
        const int widest = std::max(header.horizontalAdvance(title), cellsWidest);
        grid.m_textWidths[col] = widest;
        // The header in two lines, split at the blank nearest its middle.
        grid.m_splitHeaders[col].clear();
        grid.m_splitWidths[col] = widest;
        // For "Fecha de pago" (13 characters, middle 6) the blanks at 5 and 8 lie 1 and 2 away, so
        // the split is "Fecha" and "de pago". A title is split only when its header is wider than
        // its cells and the blank is not its first character.
        int blank = -1;
        for (int at = 0; at < title.size(); ++at) {
            if (title.at(at) == QLatin1Char(' ') &&
                (blank < 0 || std::abs(at - title.size() / 2) < std::abs(blank - title.size() / 2)))
                blank = at;
        }
        if (blank > 0 && header.horizontalAdvance(title) > cellsWidest) {
            const QString first = title.left(blank);
            const QString second = title.mid(blank + 1);
            grid.m_splitWidths[col] = std::max(
                {cellsWidest, header.horizontalAdvance(first), header.horizontalAdvance(second)});
            grid.m_splitHeaders[col] = first + QLatin1Char('\n') + second;
        }
        const int wanted = widest * kTwipsPerPixel + kFitMarginTwips;
        if (wanted > grid.m_widths.at(col))
            grid.m_widths[col] = wanted;
    }
    // Applies the new widths and split headers at once.
    grid.layoutColumns();
}
