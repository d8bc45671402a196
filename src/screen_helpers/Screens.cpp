#include "Screens.h"

#include "Pictures.h"
#include "Twips.h"

#include <QMdiSubWindow>
#include <QWidget>

void closeScreen(QWidget* form) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window->close();
    else
        form->close();
}

void setScreenHeight(QWidget* form, int heightTwips) {
    form->setFixedHeight(twips(heightTwips));
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window->resize(window->sizeHint());
    Pictures::applyBackground(form);
}
