#pragma once

#include <QString>

class QWidget;

// The user who is logged in, as the main window's status bar shows it (Lbl_Value_User).
namespace LoggedInUser {

// The nick in the status bar of the window the form lives in; empty outside a main window.
QString nick(const QWidget* form);

// Users.Id of that nick by Recover_Id ("User" mode), which reports a nick it cannot find and
// then gives 0.
qint64 id(const QWidget* form);

} // namespace LoggedInUser
