/*
 * Finds the logged-in user's nick in a label of the form's top-level window and turns it into a
 * Users.Id through Recover_Id.
 */
#include "LoggedInUser.h"

#include "C_General_Procedures.h"

#include <QLabel>
#include <QWidget>

namespace LoggedInUser {

QString nick(const QWidget* form) {
    const auto* label = form->window()->findChild<QLabel*>(QStringLiteral("Lbl_Value_User"));
    return label ? label->text() : QString();
}

qint64 id(const QWidget* form) {
    return C_General_Procedures().Recover_Id(QStringLiteral("User"), QStringLiteral("Users"),
                                             nick(form));
}

} // namespace LoggedInUser
