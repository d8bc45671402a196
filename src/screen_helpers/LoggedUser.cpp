/*
 * Both read Session's single user; the widget argument is ignored.
 */
#include "LoggedUser.h"

#include "Session.h"

QString loggedUserNick(const QWidget*) {
    return Session::instance().user().nick;
}

qint64 loggedUserId(const QWidget*) {
    return Session::instance().user().id;
}
