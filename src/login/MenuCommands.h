#pragma once

#include <QString>
#include <QVector>

// The main window's menu commands as data: which screen each opens, with which caption, and
// the settings it makes before and after the screen is shown.
struct ScreenSetting {
    enum Kind {
        Hide,     // hide the control
        Show,     // show the control
        Caption,  // set the button's or label's text
        Select,   // select the option button, running its click handler
        Property, // set the form's public value named by `target`
    };
    Kind kind;
    QString target;
    QString value;
};

struct MenuCommand {
    QString action;  // the menu item's objectName; its handler is action + "_Click"
    QString form;    // the screen's class name
    QString caption; // the child window's caption
    QVector<ScreenSetting> before;
    QVector<ScreenSetting> after;
};

const QVector<MenuCommand>& menuCommands();
const MenuCommand* findMenuCommand(const QString& action);
