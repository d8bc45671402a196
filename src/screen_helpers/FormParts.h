#pragma once

#include <QString>

class QComboBox;
class QEvent;
class QLabel;
class QObject;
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

// What a list shows while nothing is chosen in it.
inline const QString kChoose = QStringLiteral("Seleccione...");

// An editable list in Verdana 10 showing kChoose, whose typed text never becomes a new item.
QComboBox* list(const QString& objectName, QWidget* parent);
// Back to kChoose with no entry chosen; the items stay.
void choose(QComboBox* list);

// A graphical option button: it stays pressed while it is the chosen one, and choosing it
// releases the other options of the same panel.
QPushButton* option(const QString& objectName, const QString& text, QWidget* parent);

// A borderless panel, transparent over the form's background.
QWidget* panel(const QString& objectName, QWidget* parent);

// For a form's event filter: true when the event is the focus entering or leaving `watched`
// by the user's doing. Opening a list's drop-down or switching windows is neither.
bool userMovedFocus(const QObject* watched, const QEvent* event);

} // namespace FormParts
