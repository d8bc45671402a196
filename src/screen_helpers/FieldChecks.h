#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QWidget;

// What users type, checked and shaped as they type it.
namespace Fields {

// The text as it is when it is a number (see Amounts::parse) or empty; otherwise the warning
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
// refused with one message ("Solo acepta numero  ", or kTooLarge past what 64 bits hold) and
// the field goes back to the last text it accepted.
void keepAmount(QLineEdit* field);
extern const QString kTooLarge;

// Marking of required fields by their background: dark red while empty, back to white when
// filled or focused. background() is what the field shows now.
inline const QColor kEmptyDark{64, 0, 0};
inline const QColor kEmptyRed{128, 0, 0};
void markEmpty(QWidget* field, const QColor& colour);
void markFilled(QWidget* field);
QColor background(const QWidget* field);

} // namespace Fields
