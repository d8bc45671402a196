#include "Screens.h"

#include <QMdiSubWindow>
#include <QWidget>

void closeScreen(QWidget* form) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window->close();
    else
        form->close();
}
