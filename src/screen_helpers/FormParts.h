#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces the screens are built from, so that every screen looks alike: white captions
// over the wooden background, entry fields and the graphical buttons.
namespace FormParts {

// A caption in white, transparent over the form's background.
QLabel* caption(const QString& objectName, const QString& text, QWidget* parent);

// An entry field; `centred` for the short value fields, in Verdana 12.
QLineEdit* field(const QString& objectName, QWidget* parent, bool centred = false);

// A graphical button in "Century Gothic" 9 bold; `grey` for the action button BtnCreate.
QPushButton* button(const QString& objectName, const QString& text, QWidget* parent,
                    bool grey = false);

// A graphical option button: it stays pressed while it is the chosen one, and choosing it
// releases the other options of the same panel.
QPushButton* option(const QString& objectName, const QString& text, QWidget* parent);

} // namespace FormParts
