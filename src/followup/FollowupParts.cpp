/*
 * Builds the small widgets and texts that the follow-up screens share: underlined captions, bold
 * value boxes, grids whose columns start narrow, and stored dates in short form.
 */
#include "FollowupParts.h"

#include "Dates.h"
#include "FlexGrid.h"
#include "FormParts.h"
#include "Twips.h"

#include <QHeaderView>
#include <QLabel>

namespace FollowupParts {

QLabel* underlinedCaption(const QString& objectName, const QString& text, QWidget* parent) {
    QLabel* label = FormParts::caption(objectName, text, parent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

QLabel* valueBox(const QString& objectName, QWidget* parent) {
    QFont font = parent->font();
    font.setBold(true);
    return FormParts::valueBox(objectName, parent, font, bgr(0xC0C0C0), bgr(0x400000));
}

void startNarrow(FlexGrid* grid) {
    // The header's default size covers columns added later; the loop resets the columns the grid
    // already has.
    grid->horizontalHeader()->setDefaultSectionSize(twips(960));
    for (int col = 0; col < grid->Cols(); ++col)
        grid->setColWidth(col, 960);
}

QString shownDate(const QString& stored) {
    const QDate date = Dates::fromStored(stored);
    return date.isValid() ? Dates::toShort(date) : stored;
}

} // namespace FollowupParts
