#pragma once

#include <QDate>
#include <QString>

// Dates are stored as ISO text (yyyy-MM-dd) so that a change of the system's date format
// never makes stored dates unreadable; they are shown in the system's short date format.
namespace Dates {

QString toStored(const QDate& date);
QString todayStored();
// An invalid date when the text is not a stored date.
QDate fromStored(const QString& text);
QString toShort(const QDate& date);

} // namespace Dates
