#pragma once

#include <QString>
#include <array>
#include <optional>

namespace ferlo {

class Database;

// The meanings of the five-digit field of a weighed-item barcode.
namespace ScaleFieldMeaning {
inline const QString Agirlik = QStringLiteral("Ağırlık");
inline const QString Fiyat = QStringLiteral("Fiyat");
} // namespace ScaleFieldMeaning

// The three configured scales: each a two-digit prefix (none when the
// stored index defines none) and the meaning of its field.
struct ScaleSettings {
    std::array<std::optional<int>, 3> prefixes;
    std::array<QString, 3> meanings;
};

// 0 → 21, 1 → 27, 2 → 28, 3 → 29; any other index defines no prefix.
std::optional<int> ScalePrefixOfIndex(qint64 index);
// 0 → "Ağırlık", 1 → "Fiyat"; any other index defines no meaning (empty).
QString ScaleFieldMeaningOfIndex(qint64 index);

// The settings of the TeraziAyarlar row (first, second, third scale);
// without a row no prefix matches. Errors raise.
ScaleSettings LoadScaleSettings(Database& db);

// ScaleBarcodeRule: the code to look up and the field cut from it.
struct ScaleSplit {
    QString code;        // Barkod to look up: characters 1-7 on a prefix match, else the whole text
    QString weightText;  // characters 8-12 of an "Ağırlık" prefix, else empty
    QString priceText;   // characters 8-12 of a "Fiyat" prefix, else empty
};

// Splits the trimmed text of the barcode box: the first of the three
// prefixes that equals the first two characters decides; a prefix whose
// meaning is neither text cuts the code without a field. A text that
// matches no prefix is looked up whole.
ScaleSplit ScaleBarcodeRule(const QString& text, const ScaleSettings& settings);

} // namespace ferlo
