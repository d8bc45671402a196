#pragma once

#include <QString>

class QWidget;

// The window that holds the screens. A screen that opens another screen (the sales screens'
// "CREAR CLIENTE") asks its host to run the menu command that opens it, so the screen opens
// exactly as the menu opens it: one instance, centred, captioned and set up by the same
// settings. The host runs the command whatever the user's role shows in the menus.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // Runs the menu command whose item has this objectName; false when there is no such
    // command or its screen cannot be opened.
    virtual bool openCommand(const QString& action) = 0;

    // The host a screen lives in, or nullptr for a screen shown on its own.
    static ScreenHost* of(QWidget* screen);
};
