#include "quick_sale/TypeAheadSearch.h"

#include "store/CardText.h"

namespace ferlo {

BoundSql TypeAheadStockList(const QString& text)
{
    BoundSql list{QStringLiteral("select ID,StokAdi,SatisFiyati,KdvOrani,KampanyaID from Stok"), {}};
    const QString trimmed = TrimCardText(text);
    if (trimmed.isEmpty())
        return list;
    // "Contains": the escaped prefix pattern with a wildcard in front.
    list.sql += QStringLiteral(" where StokAdi Like :Ara ESCAPE '\\'");
    // Names are kept in capitals; the on-screen keyboard writes small letters.
    list.params.push_back({":Ara", QLatin1Char('%') + LikePrefixPattern(TurkishUpper(trimmed))});
    return list;
}

} // namespace ferlo
