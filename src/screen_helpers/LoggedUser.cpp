#include "LoggedUser.h"

#include "C_General_Procedures.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

const QString kUserLabel = QStringLiteral("Lbl_Value_User");

const QLabel* userLabelIn(const QWidget* window) {
    if (!window)
        return nullptr;
    if (window->objectName() == kUserLabel)
        return qobject_cast<const QLabel*>(window);
    return window->findChild<QLabel*>(kUserLabel);
}

} // namespace

QString loggedUserNick(const QWidget* screen) {
    if (const QLabel* label = userLabelIn(screen ? screen->window() : nullptr))
        return label->text();
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (const QLabel* label = userLabelIn(window))
            return label->text();
    }
    return {};
}

qint64 loggedUserId(const QWidget* screen) {
    return C_General_Procedures().Recover_Id(QStringLiteral("User"), QStringLiteral("Users"),
                                             loggedUserNick(screen));
}
