/*
 * Trims card texts of control characters and blanks and puts them in Turkish capitals.
 */
#include "store/CardText.h"

#include <QLocale>

namespace ferlo {

QString TrimCardText(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // An all-blank text stops with first equal to last, giving an empty string.
    while (first < last && text.at(first).unicode() < 33)
        ++first;
    while (last > first && text.at(last - 1).unicode() < 33)
        --last;
    return text.mid(first, last - first);
}

QString TurkishUpper(const QString& text)
{
    return QLocale(QLocale::Turkish).toUpper(text);
}

QString CardCapitals(const QString& text)
{
    return TurkishUpper(TrimCardText(text));
}

} // namespace ferlo
