/*
 * Turns a combo box's events into entered and chosen. The activated signal and Enter give chosen.
 * When FormParts::userMovedFocus accepts an event, focus-in gives entered and anything else gives
 * chosen. m_stepping, set by plain navigation key presses, holds back activated while the list is
 * stepped through.
 */
#include "ListFocus.h"

#include "FormParts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <algorithm>

ListFocus::ListFocus(QComboBox* list)
    : QObject(list)
    , m_list(list) {
    list->installEventFilter(this);
    connect(list, &QComboBox::activated, this, [this] {
        if (!m_stepping)
            emit chosen();
    });
}

bool ListFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_list)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // True only while an arrow key steps through the closed list.
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonPress || type == QEvent::FocusIn ||
        type == QEvent::FocusOut)
        m_stepping = false;
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        static const int steps[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                    Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        // Alt is excluded so Alt+arrow is not stepping. The filter runs before the combo handles
        // the key, so the flag is already set when activated fires.
        m_stepping = !(key->modifiers() & Qt::AltModifier) &&
                     std::find(std::begin(steps), std::end(steps), key->key()) != std::end(steps);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            emit chosen();
    }
    if (FormParts::userMovedFocus(m_list, event)) {
        if (type == QEvent::FocusIn)
            emit entered();
        else
            emit chosen();
    }
    return QObject::eventFilter(watched, event);
}
