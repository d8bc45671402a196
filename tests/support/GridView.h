#pragma once

#include "FlexGrid.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

// What the clerk sees of a grid: whether a column lies wholly inside the viewport (no
// scrolling sideways needed to read it), and the tooltip shown over a cell.
namespace GridView {

// No tooltip in sight: one being hidden fades out first.
inline void noToolTip() {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        qWarning("a tooltip stays in sight");
}

inline QRect columnRect(const FlexGrid* grid, int col) {
    return {grid->columnViewportPosition(col), 0, grid->columnWidth(col),
            grid->viewport()->height()};
}

// Wholly inside: its rectangle lies within the viewport's, the grid scrolled to its start.
inline bool columnInView(FlexGrid* grid, int col) {
    grid->horizontalScrollBar()->setValue(0);
    const QRect rect = columnRect(grid, col);
    return rect.width() > 0 && grid->viewport()->rect().contains(rect);
}

// The columns of the list that are not wholly in view, as text for a failure message.
inline QString columnsOutOfView(FlexGrid* grid, std::initializer_list<int> cols) {
    QStringList out;
    for (int col : cols) {
        if (!columnInView(grid, col)) {
            const QRect rect = columnRect(grid, col);
            out << QStringLiteral("%1 \"%2\" at %3..%4 of %5")
                       .arg(col)
                       .arg(grid->TextMatrix(0, col))
                       .arg(rect.left())
                       .arg(rect.right())
                       .arg(grid->viewport()->width());
        }
    }
    return out.join(QStringLiteral("; "));
}

// The tooltip the grid shows over the cell (row 1 is the first data row), as the mouse
// resting on it asks for it; empty when it shows none.
inline QString toolTipOver(FlexGrid* grid, int row, int col) {
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    noToolTip();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    noToolTip();
    return shown;
}

// The same over a box (a field or a label).
inline QString toolTipOver(QWidget* box) {
    const QPoint at = box->rect().center();
    noToolTip();
    QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
    QCoreApplication::sendEvent(box, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    noToolTip();
    return shown;
}

} // namespace GridView
