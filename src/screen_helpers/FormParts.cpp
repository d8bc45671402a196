#include "FormParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace FormParts {

QLabel* caption(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    return label;
}

QLineEdit* field(const QString& objectName, QWidget* parent, bool centred) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(12);
    edit->setFont(font);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    return edit;
}

QPushButton* button(const QString& objectName, const QString& text, QWidget* parent, bool grey) {
    auto* push = new QPushButton(text, parent);
    push->setObjectName(objectName);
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
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(10);
    combo->setFont(font);
    choose(combo);
    return combo;
}

void choose(QComboBox* list) {
    list->setCurrentIndex(-1);
    list->setEditText(kChoose);
}

QPushButton* option(const QString& objectName, const QString& text, QWidget* parent) {
    QPushButton* option = button(objectName, text, parent);
    option->setCheckable(true);
    option->setAutoExclusive(true);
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
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    const auto* combo = qobject_cast<const QComboBox*>(watched);
    const bool dropDownOpen = combo && combo->view()->isVisible();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !dropDownOpen;
}

} // namespace FormParts
