/*
 * Computes GS1 check digits, validates EAN-8 and EAN-13 codes, and makes new codes from a fixed
 * prefix plus drawn digits. GenerateEan keeps drawing through MakeEan until the caller's `taken`
 * test reports a free code or the attempts run out.
 */
#include "stock_docs/Barcode.h"

#include <QRandomGenerator>
#include <stdexcept>

namespace ferlo {

int gs1CheckDigit(const QString& body)
{
    if (body.isEmpty())
        return -1;
    int sum = 0;
    int weight = 3;
    // Weights alternate 3 and 1, starting at 3 on the rightmost digit. For the body "1234567",
    // 7·3+6+5·3+4+3·3+2+1·3 gives 60, so the check digit is 0 and "12345670" is valid.
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        const QChar c = body.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        sum += (c.unicode() - '0') * weight;
        weight = 4 - weight;
    }
    // The outer % 10 turns a sum already divisible by 10 into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

bool isValidEan(const QString& code)
{
    if (code.size() != 8 && code.size() != 13)
        return false;
    const int check = gs1CheckDigit(code.left(code.size() - 1));
    return check >= 0 && code.at(code.size() - 1) == QLatin1Char(char('0' + check));
}

QString MakeEan(EanKind kind, const EanDigitSource& digit)
{
    QString body = kind == EanKind::Ean8 ? QStringLiteral("8") : QStringLiteral("392");
    const int drawn = kind == EanKind::Ean8 ? 6 : 9;
    for (int i = 0; i < drawn; ++i) {
        // bounded(9) yields 0 to 8, which is why 9 never appears among the drawn digits.
        const int d = digit ? digit() : int(QRandomGenerator::global()->bounded(9));
        if (d < 0 || d > 8)
            throw std::invalid_argument("drawn barcode digit outside 0..8");
        body += QLatin1Char(char('0' + d));
    }
    return body + QLatin1Char(char('0' + gs1CheckDigit(body)));
}

std::optional<QString> GenerateEan(EanKind kind, const std::function<bool(const QString&)>& taken,
                                   const EanDigitSource& digit, int attempts)
{
    // With attempts of 0 or less, nothing is drawn and the result is nothing.
    for (int i = 0; i < attempts; ++i) {
        QString code = MakeEan(kind, digit);
        if (!taken(code))
            return code;
    }
    return std::nullopt;
}

} // namespace ferlo
