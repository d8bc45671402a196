#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The labels every maintenance screen shares: the required-field marks beside the fields and
// the message strip LblhelpGeneral along the bottom, which says in colour what kind of
// message it holds.
namespace HelpLabels {

inline const QString kRequired = QStringLiteral("<-- Campo Obligatorio!");
inline const QString kChooseOption = QStringLiteral("<-- Debe seleccionar una opción");
inline const QString kEmailFormat =
    QStringLiteral("<-- El formato del correo no es el correcto falta el (@) o la extencion");

// Message strip colours: &H80 refusals and failures, &H8000 success, &H800000 help.
inline const QColor kRefusal{128, 0, 0};
inline const QColor kSuccess{0, 128, 0};
inline const QColor kHelp{0, 0, 128};
inline const QColor kStripText{0, 0, 192}; // the strip's colour before any message
inline const QColor kStripBack{224, 224, 224};
inline const QColor kMarkText{0, 255, 0}; // the required-field marks

// A hidden mark in pure green beside a field: "<-- Campo Obligatorio!" by default,
// LblEditCrud's kChooseOption (centred) or LblhelpEmail's kEmailFormat.
QLabel* makeMark(const QString& objectName, QWidget* parent, const QString& text = kRequired);

// The message strip LblhelpGeneral: grey, bordered, centred, Verdana 12 bold, wrapping.
QLabel* makeMessageStrip(QWidget* parent);

void showRefusal(QLabel* strip, const QString& text);
void showSuccess(QLabel* strip, const QString& text);
void showHelp(QLabel* strip, const QString& text);

// The colour a label's text is shown in.
QColor textColor(const QLabel* label);

} // namespace HelpLabels
