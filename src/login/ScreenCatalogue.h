#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Which form class each screen name stands for. The main window asks here for a new form
// when a menu command finds its screen closed.
using ScreenFactory = std::function<QWidget*()>;

// The form of the given class name; nullptr for a screen not built yet.
QWidget* createScreen(const QString& form);

// The screen names that have a form class.
QStringList registeredScreens();

// Puts a form class in place of a screen name (a screen built elsewhere, or a test's stand-in);
// the factory it replaces comes back, so a stand-in can give the place back.
ScreenFactory registerScreen(const QString& form, ScreenFactory factory);
