#pragma once

// How dates, times and flags are written to and read from the company file.
// Every read and write of these kinds goes through here.

#include <QDate>
#include <QString>
#include <QTime>

namespace ferlo::values {

// "yyyy-MM-dd"
QString dateToText(const QDate& date);
// Reads "yyyy-MM-dd" (a longer text such as "yyyy-MM-dd HH:mm:ss" is read by
// its first ten characters). An invalid QDate for anything else.
QDate dateFromText(const QString& text);

// "HH:mm:ss"
QString timeToText(const QTime& time);
// Reads "HH:mm:ss" or "HH:mm"; an invalid QTime for anything else.
QTime timeFromText(const QString& text);

// The program's default locale is Turkish whatever the machine's is.
void useTurkishLocale();
// Dates shown to the user, always with two-digit days and months:
// "05.03.2024".
inline constexpr const char* ShortDateFormat = "dd.MM.yyyy";
QString shortDate(const QDate& date);

// The whole calendar days from `today` to `due`: today itself is 0 at any
// hour, a past date negative. Every due-date count of the program.
inline int daysUntil(const QDate& due, const QDate& today) { return int(today.daysTo(due)); }

// Flags are stored as 0 and 1.
inline int boolToInt(bool value) { return value ? 1 : 0; }

} // namespace ferlo::values
