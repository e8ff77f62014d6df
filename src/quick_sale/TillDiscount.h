#pragma once

#include "quick_sale/TillBasket.h"

#include <QString>
#include <optional>

namespace ferlo {

namespace TillDiscountText {
inline const QString LineTooLarge = QStringLiteral(
    "İndirim Uygulanacak Olan \"Toplam Fiyat\" Çok Büyük. İşlem Gerçekleştirilemiyor!");
inline const QString SaleTooLarge = QStringLiteral(
    "İndirim Uygulanacak Olan \"Genel Toplam\" Çok Büyük. İşlem Gerçekleştirilemiyor!");
inline const QString LeaveDiscountPage = QStringLiteral("İndirim Bölümünden Çıkılmalıdır.");
} // namespace TillDiscountText

// The discount page's two tabs: the current line, or every line of the sale.
enum class DiscountScope { Line, Sale };

// The percent box's text as it stays: empty when it is not a number,
// "99,9" when it is above 99,9, otherwise unchanged.
QString CorrectedDiscountText(const QString& text);

// What the discount page shows for a percent: the amount the percent is
// taken of (the line's, or every line's, quantity × unit price), the
// discount and the discounted total. These are exactly what applying the
// percent stores: every line is rounded on its own, so the sale's figures
// are the sums of the lines.
struct DiscountPreview {
    Money base;
    std::optional<Money> amount;     // empty for an empty box
    std::optional<Money> discounted; // empty for an empty box
    QString warning;                 // the total is too large: nothing can be applied
};
DiscountPreview PreviewDiscount(const TillBasket& basket, DiscountScope scope, const QString& percentText);

// Applies the percent of the box to the current line or to every line and
// recomputes the basket. False, with the basket unchanged, for an empty or
// refused percent (the preview's warning).
bool ApplyDiscount(TillBasket& basket, DiscountScope scope, const QString& percentText);

} // namespace ferlo
