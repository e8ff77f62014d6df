/*
 * Loads up to three scale slots from the first TeraziAyarlar row, each a two-digit prefix and a
 * field meaning decoded from stored indexes. These slots are used to split a weighed-item barcode
 * into a seven-character lookup code and a five-character weight or price field. An index out of
 * range leaves its slot empty, and an empty prefix never matches.
 */
#include "quick_sale/ScaleBarcode.h"

#include "store/Database.h"

namespace ferlo {

std::optional<int> ScalePrefixOfIndex(qint64 index)
{
    static constexpr int kPrefixes[] = {21, 27, 28, 29};
    // The range check keeps the index inside the four-entry table.
    if (index < 0 || index > 3)
        return std::nullopt;
    return kPrefixes[index];
}

QString ScaleFieldMeaningOfIndex(qint64 index)
{
    if (index == 0)
        return ScaleFieldMeaning::Agirlik;
    if (index == 1)
        return ScaleFieldMeaning::Fiyat;
    return QString();
}

ScaleSettings LoadScaleSettings(Database& db)
{
    ScaleSettings s;
    Query q = db.query("Select * from TeraziAyarlar");
    // Without a row all three prefixes stay unset, so ScaleBarcodeRule looks every text up whole.
    if (!q.next())
        return s;
    static const char* const kPrefixColumns[] = {"BirinciTeraziBayrakKod", "ikinciTeraziBayrakKod",
                                                 "UcuncuTeraziBayrakKod"};
    static const char* const kMeaningColumns[] = {"BirinciKarsilik", "ikinciKarsilik", "UcuncuKarsilik"};
    for (int i = 0; i < 3; ++i) {
        // A null column leaves the slot at its default: no prefix, or an empty meaning.
        if (!q.isNull(kPrefixColumns[i]))
            s.prefixes[i] = ScalePrefixOfIndex(q.integer(kPrefixColumns[i]));
        if (!q.isNull(kMeaningColumns[i]))
            s.meanings[i] = ScaleFieldMeaningOfIndex(q.integer(kMeaningColumns[i]));
    }
    return s;
}

ScaleSplit ScaleBarcodeRule(const QString& text, const ScaleSettings& settings)
{
    ScaleSplit split;
    const QString code = text.trimmed();
    split.code = code;
    for (int i = 0; i < 3; ++i) {
        // The first two characters are compared with the prefix's decimal text, so 27 matches
        // "27…". A text shorter than two characters matches nothing.
        if (!settings.prefixes[i] || code.left(2) != QString::number(*settings.prefixes[i]))
            continue;
        // For "2712345001508" the field is "00150" and the code becomes "2712345"; a shorter text
        // gives a shorter or empty field.
        const QString field = code.mid(7, 5);
        if (settings.meanings[i] == ScaleFieldMeaning::Agirlik)
            split.weightText = field;
        else if (settings.meanings[i] == ScaleFieldMeaning::Fiyat)
            split.priceText = field;
        split.code = code.left(7);
        break;
    }
    return split;
}

} // namespace ferlo
