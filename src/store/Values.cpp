/*
 * Writes and reads the date and time texts of the company file, makes Turkish the default locale,
 * and formats dates for the user with two-digit days and months.
 */
#include "store/Values.h"

#include <QLocale>

namespace ferlo::values {

QString dateToText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromText(const QString& text)
{
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString timeToText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QTime timeFromText(const QString& text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
    // For "09:30" the eight-character read fails, so the first five characters are read again as
    // "HH:mm"; any other text stays an invalid QTime.
    if (!time.isValid())
        time = QTime::fromString(t.left(5), QStringLiteral("HH:mm"));
    return time;
}

void useTurkishLocale()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

QString shortDate(const QDate& date)
{
    // Qt's Turkish short format drops the day's leading zero ("5.03.2026").
    return date.toString(QLatin1String(ShortDateFormat));
}

} // namespace ferlo::values
