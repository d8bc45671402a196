#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Money is kept in whole units as 64-bit integers. These are the program's three ways of
// writing an amount and its one way of reading one, all in the default locale (QLocale()):
//   display "####,####"  thousands grouped by the locale's separator, no decimals;
//   plain   "##"         the digits alone, for storing and exporting;
//   typing  "###,###"    the grouping applied while the user types an amount.
// Zero is written as an empty text in all three; a negative amount keeps its leading minus.
namespace Amounts {

// The nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 roundHalfEven(double value);

QString display(qint64 amount);
QString plain(qint64 amount);
QString typing(qint64 amount);

// A number as the locale writes it: blanks around it, an optional sign, digits with the
// locale's thousands separators anywhere between them and at most one decimal separator.
// nullopt for anything else, the empty text included.
std::optional<double> parse(const QString& text);

// The text's amount rounded half to even (a whole number read exactly); nullopt when the
// text is no number or a number beyond what 64 bits hold.
std::optional<qint64> rounded(const QString& text);

// True for a text that is a number but too large (or too negative) for an amount.
bool beyondRange(const QString& text);

// An amount read back from a label or a box: an empty text is 0, a number is rounded half to
// even, and a text that is no number reads as 0.
qint64 read(const QString& text);

} // namespace Amounts
