/*
 * Keeps one Session for the whole run that holds the logged-in user; every change to that user
 * emits changed(), so whatever reads it can refresh.
 */
#include "Session.h"

#include "Messages.h"

Session& Session::instance() {
    static Session session;
    return session;
}

void Session::logIn(const User& user) {
    m_user = user;
    emit changed();
}

void Session::logOut() {
    m_user = User{};
    emit changed();
}

void Session::userRenamed(qint64 id, const QString& nick) {
    // Nobody (id 0), another user's row and an unchanged nick are all ignored, so changed() fires
    // only on a real rename.
    if (id <= 0 || id != m_user.id || nick == m_user.nick)
        return;
    m_user.nick = nick;
    emit changed();
}

bool refuseWithoutUser(qint64 userId) {
    if (userId > 0)
        return false;
    Messages::show(QStringLiteral("No hay un usuario en la sesión; no se guardó."),
                   Messages::Icon::Warning, Messages::Buttons::Ok, QStringLiteral("Error"));
    return true;
}
