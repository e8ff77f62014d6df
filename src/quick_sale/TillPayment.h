#pragma once

#include "quick_sale/Till.h"

#include <QString>
#include <optional>

namespace ferlo {

// The refusals of the split payment and of the held sale.
namespace TillPaymentText {
inline const QString NoCash = QStringLiteral("Nakit Alınan Miktar Girilmemiş.");
inline const QString NoCard = QStringLiteral("Kredi Kartından Çekilen Miktar Girilmemiş.");
inline const QString PartsNotTotal =
    QStringLiteral("Nakit Alınan Miktar ve Kredi Kartından Çekilen Miktar Toplamı Satış Toplamından Farklı.");
inline const QString CashIsTotal =
    QStringLiteral("Nakit Alınan Miktar Satış Toplamı İle Aynı. Nakit Ödeme Seçeneğini Kullanınız.");
inline const QString CardIsTotal = QStringLiteral(
    "Kredi Kartından Çekilen Miktar Satış Toplamı İle Aynı. Kredi Kartı İle Ödeme Seçeneğini Kullanınız.");
inline const QString FinishCurrentSale = QStringLiteral("Öncelikle Geçerli İşlemi Sonlandırınız.");
} // namespace TillPaymentText

// Why the basket's split parts (nakit, kkarti) cannot be posted, or nothing
// when they can: both given, neither below 0, adding up exactly to the
// total, and neither the whole total (that is a cash or a card sale).
std::optional<QString> SplitPaymentRefusal(const TillBasket& basket);

// What F5 did with the basket and the held sale.
enum class HoldOutcome {
    Nothing,  // no held sale and an empty basket
    Held,     // the basket's lines are held, the basket is empty
    Restored, // the held lines are the basket again, nothing is held
    Refused,  // a sale is held and another is in progress: nothing changed
};

// F5: holds the basket when nothing is held, brings the held sale back when
// the basket is empty. Only one sale is held at a time. The restored lines
// keep their order, quantities, prices and discounts; their totals are
// recomputed, and what that shows is appended to `feedback`.
HoldOutcome HoldOrRestoreSale(Till& till, TillFeedback& feedback);

} // namespace ferlo
