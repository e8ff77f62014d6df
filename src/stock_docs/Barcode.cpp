#include "stock_docs/Barcode.h"

namespace ferlo {

int gs1CheckDigit(const QString& body)
{
    if (body.isEmpty())
        return -1;
    int sum = 0;
    int weight = 3;
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        const QChar c = body.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        sum += (c.unicode() - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

bool isValidEan(const QString& code)
{
    if (code.size() != 8 && code.size() != 13)
        return false;
    const int check = gs1CheckDigit(code.left(code.size() - 1));
    return check >= 0 && code.at(code.size() - 1) == QLatin1Char(char('0' + check));
}

} // namespace ferlo
