#pragma once

class QWidget;

// Closes a screen: its child window when it lives in the main window, else the form itself.
void closeScreen(QWidget* form);
