#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What users type, checked and shaped as they type it.
namespace Fields {

// The text as it is when it is a number (see Amounts::isNumber) or empty; otherwise the warning
// "Solo acepta numero  " and the text without its last character.
QString Validate_Numeric(const QString& text_value);

// Regroups an amount field's thousands ("###,###") in place. Zero becomes empty, decimals are
// rounded away, a text that is no number stays. When the text changes the caret goes one
// place after where it was (at the end when that lies beyond the text).
void AddMiles(QLineEdit* objText);

// 1 when the address has no "@" or none of the accepted endings, else 0.
int Validate_Emails(const QString& Validate_S_Email);

// The change handler of numeric fields: every change runs Validate_Numeric on the field.
void keepNumeric(QLineEdit* field);

// The change handler of amount fields (prices, sums of money). A change that leaves a whole
// amount of zero or more is regrouped by AddMiles; any other change, typed or pasted, is
// refused with one message ("Solo acepta numero  ", Amounts::tooLargeText() past the limit,
// or the text `check` gives for the amount when it gives one) and the field goes back to the
// last text it accepted.
void keepAmount(QLineEdit* field, std::function<QString(qint64)> check = {});

// The length limit of a free text. Typing or pasting past it gives one message and keeps the
// text up to the limit: what was there stays, and of what came in, what still fits.
void limitText(QLineEdit* field, int limit);
void limitText(QPlainTextEdit* field, int limit);
// What that message says.
QString tooLongText(int limit);

// Marking of required fields by their background: dark red while empty, back to white when
// filled or focused. background() is what the field shows now.
inline const QColor kEmptyDark{64, 0, 0};
inline const QColor kEmptyRed{128, 0, 0};
void markEmpty(QWidget* field, const QColor& colour);
void markFilled(QWidget* field);
QColor background(const QWidget* field);

} // namespace Fields
