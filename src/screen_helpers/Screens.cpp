#include "Screens.h"

#include "Pictures.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <malloc.h>

void closeScreen(QWidget* form) {
    QWidget* closing = form;
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        closing = window;
    // Once the window is gone, the memory of its lists goes back to the system: the C library
    // would otherwise keep the freed rows of a long list for reuse.
    QObject::connect(closing, &QObject::destroyed, [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { malloc_trim(0); },
                                  Qt::QueuedConnection);
    });
    closing->close();
}

void setScreenHeight(QWidget* form, int heightTwips) {
    form->setFixedHeight(twips(heightTwips));
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window->resize(window->sizeHint());
    Pictures::applyBackground(form);
}
