#include "Screens.h"

#include "Pictures.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QWidget>
#include <malloc.h>

void closeScreen(QWidget* form) {
    QWidget* closing = form;
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        closing = window;
    // Once the window is gone, the memory of its lists goes back to the system: the C library
    // would otherwise keep the freed rows of a long list for reuse.
    QObject::connect(closing, &QObject::destroyed, [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { malloc_trim(0); }, Qt::QueuedConnection);
    });
    closing->close();
}

void focusFirstField(QWidget* form) {
    for (QWidget* next = form->nextInFocusChain(); next && next != form;
         next = next->nextInFocusChain()) {
        const bool field = qobject_cast<QLineEdit*>(next) || qobject_cast<QComboBox*>(next) ||
                           qobject_cast<QPlainTextEdit*>(next) ||
                           qobject_cast<QAbstractSpinBox*>(next) ||
                           qobject_cast<QAbstractItemView*>(next);
        if (field && form->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            // What the field shows ("Seleccione...", a stored value) gives way to what is typed.
            if (auto* edit = qobject_cast<QLineEdit*>(next))
                edit->selectAll();
            else if (auto* list = qobject_cast<QComboBox*>(next); list && list->lineEdit())
                list->lineEdit()->selectAll();
            return;
        }
    }
}

void setScreenHeight(QWidget* form, int heightTwips) {
    form->setFixedHeight(twips(heightTwips));
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window->resize(window->sizeHint());
    Pictures::applyBackground(form);
}
