#pragma once

#include <QString>

class QWidget;

// Who is logged in: the main window's status bar holds the nick in Lbl_Value_User for the whole
// run. A screen looks in its own main window first; a screen shown on its own (no main window
// around it) finds the label among the application's top-level windows. Empty when there is
// none.
QString loggedUserNick(const QWidget* screen);

// Users.Id of that nick (Recover_Id in "User" mode, which reports a nick it cannot find and then
// gives 0): what the screens store as the user who wrote a row.
qint64 loggedUserId(const QWidget* screen);
