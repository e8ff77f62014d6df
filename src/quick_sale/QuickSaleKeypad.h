#pragma once

#include "quick_sale/Till.h"

#include <QString>
#include <optional>

namespace ferlo {

// What a key leaves for the window besides the till's state.
struct KeypadResult {
    TillFeedback feedback;            // beeps, the limit refusal, the price notice, a failure
    std::optional<QString> boxText;   // the target box's new text (entry and discount boxes)
    bool focusTarget = false;         // the target box takes the focus
    bool targetSkyBlue = false;       // the target (DBEdit31, or the basket's frame) turns sky blue
    bool otherSplitBoxDefault = false; // DBEdit32 takes the default colour again
    bool splitPartsChanged = false;   // nakit and kkarti changed: shown as "#,##0.00"
};

// ApplyQuickSaleKey: one key for the input named by till.keypad.target.
// Keys are "0".."9", "00", "000", "Sil", "Enter", and the empty text sent
// right after a comma key set till.keypad.commaPending. `boxText` is the
// current text of the target when it is an entry box (barcode, stock
// number, invoice code). The buffer is read with "," as its decimal mark,
// whatever the locale; the split parts and the tendered amount take at most
// two decimals. A change of the basket goes through the limit and the
// line check like every other. A failure is returned in feedback.error and
// rolls nothing back.
KeypadResult ApplyQuickSaleKey(Till& till, const QString& key, const QString& boxText = QString());

// AddTenderedBanknote: the banknote sum grows by `amount`; it becomes the
// tendered amount and the change is that less the basket total.
void AddTenderedBanknote(Till& till, Money amount);

// The quantity keys of the current basket line (x0, x2 ... x10, x+, x-).
// Over the limit only the factor 0 goes on (its line ends with quantity 1
// by the line check); a rise is checked against the limit first.
TillFeedback MultiplyBasketQuantity(Till& till, int factor);
TillFeedback IncrementBasketQuantity(Till& till);
// Only a quantity above 1 is lowered.
TillFeedback DecrementBasketQuantity(Till& till);

} // namespace ferlo
