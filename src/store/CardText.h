#pragma once

#include <QString>
#include <stdexcept>

namespace ferlo {

// How the texts of a card (an account, a stock card, ...) are stored.

// Removes leading and trailing characters below 33 (blanks and control
// characters), as every text box of a card is trimmed before it is stored.
QString TrimCardText(const QString& text);

// Turkish capitals: "i" gives "İ" and "ı" gives "I" (QString::toUpper would
// make "i" an "I").
QString TurkishUpper(const QString& text);

// A card that cannot be saved as it stands (a required text missing, a
// barcode of another card): the message tells the person why. Raised before
// anything is written.
class CardRefused : public std::runtime_error {
public:
    explicit CardRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A card text stored in capitals (a title, a name): trimmed, then in
// Turkish capitals.
QString CardCapitals(const QString& text);

} // namespace ferlo
