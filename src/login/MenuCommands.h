#pragma once

#include <QString>
#include <QStringList>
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

class QWidget;

const QVector<MenuCommand>& menuCommands();
const MenuCommand* findMenuCommand(const QString& action);

// The settings of the command that the form cannot take: a control it lacks or of a kind the
// setting does not fit, a public value it does not declare. Each as "kind target"; empty when
// the form fits the command.
QStringList missingTargets(const QWidget* form, const MenuCommand& command);
