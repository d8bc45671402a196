#pragma once

#include <QString>

class FlexGrid;
class QLabel;
class QWidget;

// Pieces the reconciliation and client history screens share.
namespace FollowupParts {

// A white caption, underlined: the titles over the grids.
QLabel* underlinedCaption(const QString& objectName, const QString& text, QWidget* parent);

// A value box: a bordered label with centred text, dark blue on grey.
QLabel* valueBox(const QString& objectName, QWidget* parent);

// Columns start at the grid control's designed width of 960 twips, so that the fitting after
// each fill makes them as wide as their texts and no wider.
void startNarrow(FlexGrid* grid);

// A stored date (ISO text) in the system's short date format; a text that is no stored date
// is shown as it is.
QString shownDate(const QString& stored);

} // namespace FollowupParts
