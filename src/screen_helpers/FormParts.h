#pragma once

#include <QColor>
#include <QFont>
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

// The screens' type face: every Verdana of the screens is made here.
enum FontStyle { Plain = 0x0, Bold = 0x1, Underline = 0x2 };
QFont verdana(double pointSize, int style = Plain);

// A caption in white, transparent over the form's background: bold in the form's own type,
// or in the font given.
QLabel* caption(const QString& objectName, const QString& text, QWidget* parent);
QLabel* caption(const QString& objectName, const QString& text, QWidget* parent, const QFont& font);
// The caption of a field on the data panels: Verdana 8.25 bold.
QLabel* fieldCaption(const QString& objectName, const QString& text, QWidget* parent);

// A value the screen shows: a bordered label with centred text, in its font and colours.
QLabel* valueBox(const QString& objectName, QWidget* parent, const QFont& font, const QColor& back,
                 const QColor& text);

// An entry field; `centred` for the short value fields, in Verdana 12.
QLineEdit* field(const QString& objectName, QWidget* parent, bool centred = false);

// A field that is blocked reads as blocked: greyed, its text still legible.
void greyWhenBlocked(QWidget* field);

// A graphical button in "Century Gothic" 9 bold; `grey` for the action button BtnCreate. Enter
// presses it when it has the focus, and a navy frame shows that it has.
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
