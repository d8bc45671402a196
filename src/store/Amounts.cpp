#include "Amounts.h"

#include <QLocale>
#include <cmath>

namespace Amounts {
namespace {

// The largest magnitude a double-valued amount may have and still be rounded into 64 bits.
constexpr double kLargest = 9.2e18;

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

// The text as a plain C-locale number ("-1234.5"), or nullopt when it is no number: digits,
// an optional sign, the locale's decimal separator once, its group separator between digits.
std::optional<QString> normalised(const QString& text) {
    const QLocale locale;
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    QString body = text.trimmed();
    QString normal;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'))) {
        normal += body.at(0);
        body = body.mid(1).trimmed();
    }
    bool digitSeen = false;
    bool decimalSeen = false;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            normal += c;
            digitSeen = true;
        } else if (!decimalSeen && body.mid(i, decimal.size()) == decimal) {
            normal += QLatin1Char('.');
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
    return normal;
}

} // namespace

qint64 roundHalfEven(double value) {
    // Beyond what 64 bits hold an amount stays at the limit instead of wrapping.
    constexpr double kLimit = kLargest;
    if (!(std::fabs(value) < kLimit))
        return value < 0 ? -qint64(kLimit) : qint64(kLimit);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return qint64(2.0 * std::round(value / 2.0));
    return qint64(std::round(value));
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

std::optional<double> parse(const QString& text) {
    const std::optional<QString> number = normalised(text);
    if (!number)
        return std::nullopt;
    bool ok = false;
    const double value = number->toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint64> rounded(const QString& text) {
    const std::optional<QString> number = normalised(text);
    if (!number)
        return std::nullopt;
    // A whole number is read exactly, beyond what a double holds to the unit.
    bool whole = false;
    const qint64 exact = number->toLongLong(&whole);
    if (whole)
        return exact;
    bool ok = false;
    const double value = number->toDouble(&ok);
    if (!ok || !(std::fabs(value) < kLargest))
        return std::nullopt;
    return roundHalfEven(value);
}

bool beyondRange(const QString& text) {
    return parse(text) && !rounded(text);
}

qint64 read(const QString& text) {
    return rounded(text).value_or(0);
}

} // namespace Amounts
