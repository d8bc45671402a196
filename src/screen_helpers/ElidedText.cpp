/*
 * Makes line edits and labels show text that does not fit as elided text, with the whole text as
 * their tooltip, without changing the text itself. keep attaches an event filter owned by the box.
 * On each paint the filter asks cut whether the text is wider than room; if so, it draws the frame
 * and the elided text itself and swallows the event. Otherwise it leaves painting to the widget,
 * as it also does for a focused field, a rich-text label or a word-wrapping label. fieldFrame and
 * fieldTextRect feed both the painting and room, so the measured room and the drawn rectangle stay
 * the same.
 */
#include "ElidedText.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace ElidedText {
namespace {

// What QLineEdit keeps between its contents and its text, left and right.
constexpr int kFieldMargin = 2;

// Builds the frame option the way a line edit describes its own panel, so the style draws the same
// panel and reports the same contents rectangle. The panel is framed only when the field has a
// frame.
QStyleOptionFrame fieldFrame(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// The style's contents rectangle, minus the field's text margins, minus kFieldMargin on each side.
// For example, contents 200 px wide with no text margins leave 196 px.
QRect fieldTextRect(const QLineEdit* field) {
    const QStyleOptionFrame option = fieldFrame(field);
    return field->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, field)
        .marginsRemoved(field->textMargins())
        .adjusted(kFieldMargin, 0, -kFieldMargin, 0);
}

// The contents rectangle shrunk by the label's margin on all four sides: 100 px wide with margin 4
// gives 92 px.
QRect labelTextRect(const QLabel* label) {
    const int margin = label->margin();
    return label->contentsRect().adjusted(margin, margin, -margin, -margin);
}

// Only line edits and labels carry text here; any other widget yields an empty string, so cut is
// false for it.
QString textOf(const QWidget* box) {
    if (const auto* field = qobject_cast<const QLineEdit*>(box))
        return field->text();
    if (const auto* label = qobject_cast<const QLabel*>(box))
        return label->text();
    return {};
}

// Paints a field that is not being typed into with its text cut short.
void paintField(QLineEdit* field) {
    QPainter painter(field);
    const QStyleOptionFrame option = fieldFrame(field);
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field);
    const QRect rect = fieldTextRect(field);
    // The palette group follows the widget's state: a disabled field uses Disabled whatever its
    // window, and an enabled one uses Active or Inactive by its window.
    const QPalette::ColorGroup group = !field->isEnabled()       ? QPalette::Disabled
                                       : field->isActiveWindow() ? QPalette::Active
                                                                 : QPalette::Inactive;
    painter.setPen(field->palette().color(group, QPalette::Text));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                     field->fontMetrics().elidedText(field->text(), Qt::ElideRight, rect.width()));
}

// The frame is drawn only when the label has a shape, and its shadow becomes the matching style
// state. The text keeps the label's alignment and foreground role and is elided to the width of
// labelTextRect.
void paintLabel(QLabel* label) {
    QPainter painter(label);
    if (label->frameShape() != QFrame::NoFrame) {
        QStyleOptionFrame frame;
        frame.initFrom(label);
        frame.rect = label->frameRect();
        frame.frameShape = label->frameShape();
        frame.lineWidth = label->lineWidth();
        frame.midLineWidth = label->midLineWidth();
        if (label->frameShadow() == QFrame::Sunken)
            frame.state |= QStyle::State_Sunken;
        else if (label->frameShadow() == QFrame::Raised)
            frame.state |= QStyle::State_Raised;
        label->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, label);
    }
    const QRect rect = labelTextRect(label);
    label->style()->drawItemText(
        &painter, rect, int(label->alignment()), label->palette(), label->isEnabled(),
        label->fontMetrics().elidedText(label->text(), Qt::ElideRight, rect.width()),
        label->foregroundRole());
}

// Parented to the box, so the filter is deleted together with the widget it watches.
class Eliding : public QObject {
public:
    explicit Eliding(QWidget* box)
        : QObject(box) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = static_cast<QWidget*>(watched);
        // Only boxes without a tooltip of their own are handled here. Returning true consumes the
        // event either way, so a text that fits shows no tip and a stale tip is hidden.
        if (event->type() == QEvent::ToolTip && box->toolTip().isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            if (cut(box))
                QToolTip::showText(help->globalPos(), textOf(box), box);
            else
                QToolTip::hideText();
            return true;
        }
        // Events other than paint, and paints of a text that fits, go on to the widget unchanged.
        if (event->type() != QEvent::Paint || !cut(box))
            return false;
        if (auto* field = qobject_cast<QLineEdit*>(box)) {
            if (field->hasFocus())
                return false; // being typed into: the caret and the text as they are
            paintField(field);
            return true;
        }
        if (auto* label = qobject_cast<QLabel*>(box)) {
            // elidedText works on a single plain line, so wrapped or rich text keeps the label's
            // own painting.
            if (label->textFormat() == Qt::RichText || label->wordWrap())
                return false;
            paintLabel(label);
            return true;
        }
        return false;
    }
};

} // namespace

// No pointer is kept: the field owns the filter through its QObject parent.
void keep(QLineEdit* field) {
    new Eliding(field);
}

void keep(QLabel* label) {
    new Eliding(label);
}

int room(const QWidget* box) {
    if (const auto* field = qobject_cast<const QLineEdit*>(box))
        return fieldTextRect(field).width();
    if (const auto* label = qobject_cast<const QLabel*>(box))
        return labelTextRect(label).width();
    return 0;
}

// An empty text never counts as cut. For example, text 150 px wide in a room of 120 px gives true.
bool cut(const QWidget* box) {
    const QString text = textOf(box);
    return !text.isEmpty() && box->fontMetrics().horizontalAdvance(text) > room(box);
}

} // namespace ElidedText
