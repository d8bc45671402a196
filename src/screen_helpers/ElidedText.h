#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Values shown in boxes narrower than some of them (a client's document type, e-mail, name):
// where the text does not fit, the box shows it cut short with "…" and the whole text as its
// tooltip. The box's text stays whole; only its painting changes. A field being typed into
// shows its text as usual.
namespace ElidedText {

void keep(QLineEdit* field);
void keep(QLabel* label);

// The room a box has for its text, in pixels.
int room(const QWidget* box);
// Whether the box's text does not fit its room.
bool cut(const QWidget* box);

} // namespace ElidedText
