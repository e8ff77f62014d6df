#pragma once

#include "quick_sale/Till.h"
#include "stock_docs/StockLookup.h"

#include <QString>
#include <optional>

namespace ferlo {

class Database;

// How an entry ended.
enum class EntryOutcome {
    Nothing,      // an empty box: nothing happens
    BoxCleared,   // "0" in the barcode box: the box is emptied, nothing else
    NotFound,     // no stock card: red flash "Stok Bulunamadı ", the box emptied
    BadField,     // a weight or price field that is not a number: nothing added
    Added,        // the item (or the bundle's items) went into the basket
    Refused,      // over the limit: nothing changed
    NoCampaignItems, // a bundle without items: nothing added
};

// What an entry leaves for the window: the outcome, what to show and sound
// (TillFeedback) and whether the entry boxes are emptied.
struct EntryResult {
    EntryOutcome outcome = EntryOutcome::Nothing;
    TillFeedback feedback;
    bool clearTypedBox = false;     // empty the box typed into
    bool clearBothBoxes = false;    // empty the barcode and the stock-number box
    bool focusBarcodeBox = false;   // the look-up came from the barcode box's Space
};

// The weight or price of a scale barcode, read (nothing: none).
struct ScaleFields {
    std::optional<Quantity> weight; // in the stock's unit: kilograms for "Kg"
    std::optional<Money> price;     // the label's price
};

// Enter in the barcode box: "0" only clears the box; otherwise the text is
// split by the scale rule, the code looked up by barcode and the stock
// added. A weight field counts grams for a stock whose unit is exactly "Kg"
// (1255 is 1,255 kg), else the number as it is; a price field counts whole
// currency units. Errors of the file raise to the window, which reports
// them; the basket is then as before.
EntryResult EnterBarcode(Database& db, Till& till, const QString& text);

// Enter in the stock-number box, or Space in the barcode box
// (`fromBarcodeBox`: its text taken as a stock number; the focus goes back
// to the barcode box, which keeps its text).
EntryResult EnterStockNumber(Database& db, Till& till, const QString& text, bool fromBarcodeBox = false);

// AddStockToBasket: the found stock into the basket. A campaign bundle adds
// its item lines (the bundle itself is no line) with the yellow flash
// "Kampanya Kaydı " and two 1200 Hz beeps. Otherwise a line of the same
// stock that came from an item (not a campaign item, not a price label)
// takes one more, or the weight; a price label or a new stock gets a line
// of its own (quantity 1 or the weight; the card's price or the label's).
// The critical-quantity box is asked for first. Every change is checked
// against the limit on the resulting lines and total, and a refusal changes
// nothing. After an addition the keypad buffer is emptied, the entry mode is
// "Miktar" and, with sounds on, the 800 Hz confirmation beep sounds.
EntryResult AddStockToBasket(Database& db, Till& till, const FoundStock& stock, const ScaleFields& scale = {});

// Whether a key typed into the barcode box opens the type-ahead stock
// picker: any character but a digit, a blank or a control character, while
// Ctrl is not held.
bool OpensStockPicker(const QString& typed, bool ctrlHeld);

// The picker's search text after that key: the Turkish letters i, ü, ç, ğ,
// ö, ş (either case) append İ, Ü, Ç, Ğ, Ö, Ş to the text; any other key
// starts a new text of its letter in upper case.
QString StockPickerSearchText(const QString& previous, const QString& typed);

} // namespace ferlo
