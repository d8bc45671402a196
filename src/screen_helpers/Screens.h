#pragma once

class QWidget;

// Closes a screen: its child window when it lives in the main window, else the form itself.
// The window is deleted on closing (the main window makes a new one when the screen is opened
// again), and the memory it held goes back to the system.
void closeScreen(QWidget* form);

// Puts the focus into the screen's first field in the order Tab takes: the first text box, list,
// date or grid that is shown and enabled, its text selected so that typing replaces it. Buttons
// and options are no fields.
void focusFirstField(QWidget* form);

// Gives a screen a new fixed height at run time (a grid appears, a mode needs more room): its
// child window follows and the background picture is painted anew.
void setScreenHeight(QWidget* form, int heightTwips);
