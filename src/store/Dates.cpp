/*
 * Converts dates between stored ISO text (yyyy-MM-dd) and the system locale's short display
 * format.
 */
#include "Dates.h"

#include <QLocale>

namespace Dates {

QString toStored(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QString todayStored() {
    return toStored(QDate::currentDate());
}

QDate fromStored(const QString& text) {
    // Surrounding spaces are ignored, so " 2024-03-05 " still reads as a date.
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

QString toShort(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace Dates
