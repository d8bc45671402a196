#include "Amounts.h"

#include "Messages.h"

#include <QLocale>

namespace Amounts {
namespace {

// Wide enough for any amount times any factor, and for their rounding, without overflow
// (a compiler extension of GCC and Clang, hence the marker).
__extension__ typedef __int128 Wide;

// More integer digits than this can never be an amount within the limit.
constexpr int kAmountDigits = 13;

qint64 powerOfTen(int exponent) {
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// numerator / denominator (denominator > 0), the exact quotient rounded half to even.
Wide dividedHalfEven(Wide numerator, Wide denominator) {
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide quotient = magnitude / denominator;
    const Wide twiceRest = 2 * (magnitude % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

std::optional<qint64> limited(Wide value) {
    if (value > kLimit || value < -kLimit)
        return std::nullopt;
    return qint64(value);
}

bool allDigits(const QString& text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString withoutLeadingZeros(const QString& digits) {
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// A typed number taken apart: its sign, the digits before the decimal separator (thousands
// separators dropped) and the digits after it.
struct Parsed {
    bool negative = false;
    QString whole;
    QString fraction;
};

std::optional<Parsed> parseTyped(const QString& text) {
    const QLocale locale;
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    QString body = text.trimmed();
    Parsed parsed;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'))) {
        parsed.negative = body.at(0) == QLatin1Char('-');
        body = body.mid(1).trimmed();
    }
    bool digitSeen = false;
    bool decimalSeen = false;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (decimalSeen ? parsed.fraction : parsed.whole) += c;
            digitSeen = true;
        } else if (!decimalSeen && body.mid(i, decimal.size()) == decimal) {
            decimalSeen = true;
            i += int(decimal.size()) - 1;
        } else if (digitSeen && !decimalSeen && !group.isEmpty() &&
                   body.mid(i, group.size()) == group) {
            i += int(group.size()) - 1;
        } else {
            return std::nullopt;
        }
    }
    if (!digitSeen)
        return std::nullopt;
    return parsed;
}

// How the fraction's digits compare with one half: -1 below (zero included), 0 equal, 1 above.
int againstHalf(const QString& fraction) {
    if (fraction.isEmpty() || fraction.at(0) < QLatin1Char('5'))
        return -1;
    if (fraction.at(0) > QLatin1Char('5'))
        return 1;
    for (int i = 1; i < fraction.size(); ++i) {
        if (fraction.at(i) != QLatin1Char('0'))
            return 1;
    }
    return 0;
}

// Digits grouped in threes from the right with the locale's thousands separator.
QString grouped(qint64 amount) {
    // The magnitude in unsigned arithmetic: the most negative amount has no positive twin.
    const quint64 magnitude = amount < 0 ? 0u - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);
    const QString separator = QLocale().groupSeparator();
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return amount < 0 ? QLatin1Char('-') + out : out;
}

} // namespace

QString tooLargeText() {
    return QStringLiteral("El valor es demasiado grande: ningún valor puede pasar de ") +
           display(kLimit) + QStringLiteral("!");
}

bool refuseBeyondLimit(std::initializer_list<qint64> amounts) {
    for (const qint64 amount : amounts) {
        if (!withinLimit(amount)) {
            Messages::show(tooLargeText(), Messages::Icon::Warning, Messages::Buttons::Ok,
                           QStringLiteral("Error"));
            return true;
        }
    }
    return false;
}

std::optional<Decimal> decimal(const QString& stored) {
    const QString text = stored.trimmed();
    const int point = int(text.indexOf(QLatin1Char('.')));
    const QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty() || whole.size() > kIntegerDigits || !allDigits(whole) ||
        (point >= 0 && fraction.isEmpty()) || fraction.size() > kDecimals || !allDigits(fraction))
        return std::nullopt;
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const int places = int(fraction.size());
    const qint64 units =
        whole.toLongLong() * powerOfTen(places) + (places > 0 ? fraction.toLongLong() : 0);
    return Decimal{units, places};
}

QString text(const Decimal& value) {
    const qint64 scale = powerOfTen(value.places);
    QString out = QString::number(value.units / scale);
    if (value.places > 0)
        out += QLatin1Char('.') +
               QStringLiteral("%1").arg(value.units % scale, value.places, 10, QLatin1Char('0'));
    return out;
}

std::optional<qint64> times(qint64 amount, const Decimal& factor) {
    return limited(dividedHalfEven(Wide(amount) * factor.units, powerOfTen(factor.places)));
}

std::optional<qint64> percentOf(qint64 amount, const Decimal& percent) {
    return limited(
        dividedHalfEven(Wide(amount) * percent.units, Wide(100) * powerOfTen(percent.places)));
}

qint64 divided(qint64 numerator, qint64 denominator) {
    return qint64(dividedHalfEven(numerator, denominator));
}

std::optional<qint64> stored(const QString& text) {
    QString digits = text.trimmed();
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits = digits.mid(1);
    if (digits.isEmpty() || !allDigits(digits))
        return std::nullopt;
    digits = withoutLeadingZeros(digits);
    if (digits.size() > kAmountDigits)
        return std::nullopt;
    const qint64 magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    return limited(negative ? -magnitude : magnitude);
}

bool isNumber(const QString& typed) {
    return parseTyped(typed).has_value();
}

std::optional<qint64> typed(const QString& text, qint64 addedTo) {
    const std::optional<Parsed> parsed = parseTyped(text);
    if (!parsed)
        return std::nullopt;
    const QString whole = withoutLeadingZeros(parsed->whole);
    if (whole.size() > kAmountDigits)
        return std::nullopt;
    const Wide magnitude = whole.isEmpty() ? 0 : whole.toLongLong();
    // The whole part first, then the fraction moves the sum by at most one unit: up or down
    // with the number's sign, past a half always, at a half to the even neighbour.
    const Wide base = Wide(addedTo) + (parsed->negative ? -magnitude : magnitude);
    const Wide away = base + (parsed->negative ? -1 : 1);
    Wide result = base;
    switch (againstHalf(parsed->fraction)) {
    case 1:
        result = away;
        break;
    case 0:
        result = base % 2 == 0 ? base : away;
        break;
    default:
        break;
    }
    return limited(result);
}

bool beyondLimit(const QString& typed) {
    return isNumber(typed) && !Amounts::typed(typed);
}

bool isWhole(const QString& typed) {
    const std::optional<Parsed> parsed = parseTyped(typed);
    // Zeros alone after the decimal separator leave the number whole.
    return parsed && withoutLeadingZeros(parsed->fraction).isEmpty();
}

qint64 read(const QString& text) {
    return typed(text).value_or(0);
}

QString display(qint64 amount) {
    return amount == 0 ? QString() : grouped(amount);
}

QString plain(qint64 amount) {
    return amount == 0 ? QString() : QString::number(amount);
}

QString typing(qint64 amount) {
    return display(amount);
}

} // namespace Amounts
