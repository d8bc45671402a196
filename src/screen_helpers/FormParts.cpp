/*
 * Builds the widgets the screens are made of. Each factory creates the widget under the given
 * parent, sets its object name, font and palette, and hands it back for the caller to place.
 * Buttons are FramedButton instances that draw a focus frame over the style's own painting.
 * option() builds on button(), and list() relies on choose() for its starting text.
 * userMovedFocus() serves forms' event filters, and greyWhenBlocked() only touches the colours a
 * disabled field uses.
 */
#include "FormParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

namespace FormParts {
namespace {

// A button that shows when it has the keyboard: a navy frame inside its edge, over whatever
// the style paints (the style's own focus mark hardly shows on the screens' buttons).
class FramedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style paints first, so the frame lands on top of it; an unfocused button gets nothing
    // more.
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(QColor(0, 0, 128), 2));
        painter.setBrush(Qt::NoBrush);
        // Insetting by 2 pixels on each side keeps the 2-pixel pen inside the widget, where a
        // frame drawn on rect() itself would be half clipped. For a 100 by 30 button the frame
        // runs from (2, 2) to (98, 28).
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

} // namespace

// `style` is a bit mask of FontStyle, so Bold | Underline (3) gives both.
QFont verdana(double pointSize, int style) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(pointSize);
    font.setBold(style & Bold);
    font.setUnderline(style & Underline);
    return font;
}

QLabel* caption(const QString& objectName, const QString& text, QWidget* parent) {
    // Without a parent the application's default font is the base; only boldness changes, and
    // family and size stay those of the parent.
    QFont font = parent ? parent->font() : QFont();
    font.setBold(true);
    return caption(objectName, text, parent, font);
}

QLabel* caption(const QString& objectName, const QString& text, QWidget* parent,
                const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // No fill, so the form's background shows behind the white text.
    label->setAutoFillBackground(false);
    return label;
}

QLabel* fieldCaption(const QString& objectName, const QString& text, QWidget* parent) {
    return caption(objectName, text, parent, verdana(8.25, Bold));
}

QLabel* valueBox(const QString& objectName, QWidget* parent, const QFont& font, const QColor& back,
                 const QColor& text) {
    auto* box = new QLabel(parent);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(1);
    // The fill is needed for the Window colour below to be painted at all; without it `back` would
    // not show.
    box->setAutoFillBackground(true);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, text);
    box->setPalette(palette);
    return box;
}

QLineEdit* field(const QString& objectName, QWidget* parent, bool centred) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setFont(verdana(12));
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    return edit;
}

QPushButton* button(const QString& objectName, const QString& text, QWidget* parent, bool grey) {
    auto* push = new FramedButton(text, parent);
    push->setObjectName(objectName);
    // Enter presses the button that has the focus, as Space does.
    push->setAutoDefault(true);
    QFont font(QStringLiteral("Century Gothic"));
    font.setPointSizeF(9);
    font.setBold(true);
    push->setFont(font);
    QPalette palette = push->palette();
    palette.setColor(QPalette::Button, grey ? QColor(192, 192, 192) : QColor(236, 233, 216));
    palette.setColor(QPalette::ButtonText, Qt::black);
    push->setPalette(palette);
    return push;
}

QComboBox* list(const QString& objectName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // Editable with NoInsert: the typed text is shown, but Enter never adds it as an item.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(verdana(10));
    // Called after setEditable, because an editable combo is the one with a line edit for choose()
    // to write into.
    choose(combo);
    return combo;
}

void choose(QComboBox* list) {
    // The index goes to -1 first, which empties the line edit; the text is set after it, so it is
    // not overwritten.
    list->setCurrentIndex(-1);
    list->setEditText(kChoose);
}

QPushButton* option(const QString& objectName, const QString& text, QWidget* parent) {
    QPushButton* option = button(objectName, text, parent);
    option->setCheckable(true);
    option->setAutoExclusive(true);
    // The style sheet takes over the look of these buttons from the palette set in button():
    // checked options turn amber with an inset border. The focus frame is still drawn by
    // FramedButton's paintEvent.
    option->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(236, 233, 216); border: 1px solid rgb(120, 110, 90);"
        " border-radius: 3px; padding: 2px; }"
        "QPushButton:checked { background: rgb(255, 214, 120); border: 2px inset rgb(90, 60, "
        "20); }"));
    return option;
}

QWidget* panel(const QString& objectName, QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(objectName);
    frame->setAutoFillBackground(false);
    return frame;
}

bool userMovedFocus(const QObject* watched, const QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    // The cast is sound only because the type was checked above to be a focus event.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    const auto* combo = qobject_cast<const QComboBox*>(watched);
    // While a combo's popup view is visible, the focus moving belongs to its drop-down.
    const bool dropDownOpen = combo && combo->view()->isVisible();
    // True only when the reason is neither a popup nor a window switch and no drop-down is open.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !dropDownOpen;
}

void greyWhenBlocked(QWidget* field) {
    QPalette palette = field->palette();
    // Only the Disabled group changes, so an enabled field looks as before.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(222, 222, 222));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(60, 60, 60));
    field->setPalette(palette);
}

} // namespace FormParts
