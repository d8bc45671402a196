#pragma once

#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <optional>

// Money, in one place. An amount is a whole number of units in 64 bits; nothing that makes an
// amount passes through a floating-point number.
//
//   - One limit, kLimit, for every amount the program takes or computes: a price, a line, a
//     total, a deposit, a minimum sale, a provider's real value.
//   - A billing factor or the IVA percentage is an exact decimal read from its stored text
//     ("0.35" is 35/100); a product of an amount and such a decimal is computed in integers
//     and rounded once, half to even.
//   - Typed text follows the locale (QLocale()): its thousands and decimal separators. Stored
//     text does not: plain digits, with a point for the decimals of a factor.
//   - Three ways of writing an amount, in the locale: display "####,####" (thousands grouped,
//     no decimals), plain "##" (the digits alone) and typing "###,###" (the grouping applied
//     while the user types). Zero is an empty text in all three; a negative amount keeps its
//     leading minus.
namespace Amounts {

// The largest amount, up or down: 999.999.999.999. A product of two amounts within it, or of
// an amount and a factor of nine integer digits, stays far inside 128 bits.
constexpr qint64 kLimit = 999'999'999'999;

inline bool withinLimit(qint64 amount) {
    return amount >= -kLimit && amount <= kLimit;
}

// The message for an amount past the limit, the limit shown in the locale's display format.
QString tooLargeText();
// For the records that store amounts: true, after that message, when any amount is past the
// limit; nothing past it is ever stored.
bool refuseBeyondLimit(std::initializer_list<qint64> amounts);

// An exact decimal of at most kDecimals decimals and kIntegerDigits integer digits: the value
// is units / 10^places. Read from its text, it carries no trailing zero in its decimals.
struct Decimal {
    qint64 units = 0;
    int places = 0;
    bool operator==(const Decimal& other) const {
        return units == other.units && places == other.places;
    }
};
constexpr int kDecimals = 4;
constexpr int kIntegerDigits = 9;

// A factor or a percentage as it is stored: digits with at most one point and at most
// kDecimals digits after it, blanks around allowed ("0.35", "19", "0.1250"). nullopt for
// anything else: a sign, a comma, grouping, a word, more digits than allowed.
std::optional<Decimal> decimal(const QString& stored);
// The stored text of a decimal: "0.35", "19".
QString text(const Decimal& value);

// amount x factor, rounded once half to even; nullopt when it passes kLimit.
std::optional<qint64> times(qint64 amount, const Decimal& factor);
// amount x percent / 100, rounded once half to even; nullopt when it passes kLimit.
std::optional<qint64> percentOf(qint64 amount, const Decimal& percent);
// numerator / denominator rounded half to even; the denominator must be above 0.
qint64 divided(qint64 numerator, qint64 denominator);

// A whole number as it is stored, in no locale: an optional minus and digits, blanks around
// allowed (" 7 " is 7, "007" is 7). nullopt for an empty text, for anything else ("12a",
// "1.500", "1500.0", "+5") and past kLimit.
std::optional<qint64> stored(const QString& text);

// A number as the locale writes it: blanks around it, an optional sign, digits with the
// locale's thousands separators between them and at most one decimal separator.
bool isNumber(const QString& typed);
// The typed number added to `addedTo`, the sum rounded once half to even ("2,5" is 2, "3,5"
// is 4); nullopt when the text is no number or the result passes kLimit.
std::optional<qint64> typed(const QString& text, qint64 addedTo = 0);
// A number whose rounded value passes kLimit.
bool beyondLimit(const QString& typed);
// A number without a fraction ("1.500" and "1.500,00" in es_CO; not "1.500,5").
bool isWhole(const QString& typed);
// An amount read back from a label or a box: an empty text, or one that is no amount within
// the limit, is 0.
qint64 read(const QString& text);

QString display(qint64 amount);
QString plain(qint64 amount);
QString typing(qint64 amount);

} // namespace Amounts
