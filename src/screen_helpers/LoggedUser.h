#pragma once

#include <QString>

class QWidget;

// Who is logged in, as the screens ask for it: the session's user (the widget is not needed;
// the parameter stays so that every screen asks the same way). Empty / 0 while nobody is
// logged in.
QString loggedUserNick(const QWidget* screen);

// Users.Id of the logged-in user: what the screens store as the user who wrote a row. A screen
// refuses to save while this is 0.
qint64 loggedUserId(const QWidget* screen);
