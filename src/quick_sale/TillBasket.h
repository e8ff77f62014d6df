#pragma once

#include "store/Money.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ferlo {

// Where a basket line came from. Only a line of a scanned or picked item
// takes more of the same stock; a campaign item and a price label each stay
// a line of their own.
enum class BasketLineSource { Item, Campaign, PriceLabel };

// One line of the till basket (TBasketLine of BufHizliSatis).
struct TBasketLine {
    qint64 id = 0;                    // line number, given on append
    qint64 StokNo = 0;                // Stok.ID; 0 for a campaign item whose card is gone
    QString StokAdi;
    std::optional<Quantity> Miktar;   // a weight in kilograms for weighed items
    QString Birim;
    std::optional<Money> BirimFiyat;
    std::optional<Quantity> Indirim;  // line discount in percent; empty: none
    qint64 KdvOrani = 0;
    QString SatisKdv;
    Money Toplam;
    BasketLineSource source = BasketLineSource::Item;
};

// The till's sale in memory: the basket (BufHizliSatis) with its current
// line, the basket total (MemHizliSatisToplam), the tendered amount and the
// change (MemParaUstu) and the parts of a split payment
// (MemHizliSatisNakitKKartiOdeme).
struct TillBasket {
    std::vector<TBasketLine> lines;
    int current = -1;                 // index of the current line; -1 when empty
    qint64 lastLineId = 0;
    Money genel_toplam;
    std::optional<Money> AlinanPara, ParaUstu;
    std::optional<Money> nakit, kkarti;
    Money TenderedBanknoteTotal;

    bool isEmpty() const { return lines.empty(); }
    TBasketLine* currentLine() { return current >= 0 && current < int(lines.size()) ? &lines[current] : nullptr; }
    // Appends the line with the next line number and makes it current.
    TBasketLine& append(TBasketLine line);
    // Empties the basket, its total and the tender, as a posted or cancelled
    // sale leaves it. The split parts stay (the receipt empties them).
    void clearSale();
};

// The texts and sounds of the basket that the window shows.
namespace TillText {
inline const QString LimitTitle = QStringLiteral("EKLEME YAPILMADI!");
inline const QString LimitText = QStringLiteral("TOPLAM FİYAT SINIRI AŞIYOR! EKLEME YAPILMADI.");
inline const QString PriceTitle = QStringLiteral("Birim Fiyat");
inline const QString PriceText = QStringLiteral("Bu Stok'un \"Satış Fiyatı\" Girişi Yapılmamış.");
inline const QString NotFoundCaption = QStringLiteral("Stok Bulunamadı ");
inline const QString CampaignCaption = QStringLiteral("Kampanya Kaydı ");
inline const QString NoCampaignTitle = QStringLiteral("KAMPANYA KAYDI YOK");
inline const QString NoCampaignText = QStringLiteral("BU KAMPANYA KAYDINA AİT STOK TANIMLANMAMIŞ.");
inline const QString CriticalStock = QStringLiteral(
    "Bu Stok İçin Kritik Adet Uyarısı.\r\r\rBu Stok İçin Bu Uyarıyı Almak İstemiyorsanız Stok Kart Özelliklerinden "
    "\"Kritik Adet = 0\" Yapılmalıdır.");
} // namespace TillText

// A sound of the till: the system's stop sound, or a tone.
struct TillBeep {
    int frequency = 0; // 0: the stop sound
    int durationMs = 0;
    static TillBeep error() { return {}; }
    static TillBeep confirm() { return {800, 100}; }
    static TillBeep campaign() { return {1200, 100}; }
    bool operator==(const TillBeep&) const = default;
};

// The timed notification pop-up (4000 ms).
struct TillNotification {
    QString title, text;
    bool operator==(const TillNotification&) const = default;
};

// The colour flash of the entry panel, undone one second later by
// ResetAfterFailedLookup.
enum class TillFlash { None, Red, Yellow };

// What a rule asks the window to show and sound, in this order: the
// critical-quantity box, the flash (with its caption and, for a failed
// look-up, the entry box turned red), the pop-ups, the beeps.
struct TillFeedback {
    bool criticalStock = false;      // information box TillText::CriticalStock, before the rest
    TillFlash flash = TillFlash::None;
    QString caption;                 // Panel80's caption during the flash
    bool entryBoxRed = false;        // the box typed into turns red
    std::vector<TillNotification> notifications;
    std::vector<TillBeep> beeps;
    QString error;                   // a failure for the error report; empty when none

    // Joins what `later` asks after this.
    void append(const TillFeedback& later);
};

// The colours of the entry boxes and the frame, and Panel80's caption.
enum class EntryColour { Default, SkyBlue, Red, Yellow };
struct EntryIndicators {
    EntryColour barcodeBox = EntryColour::Default;
    EntryColour stockNumberBox = EntryColour::Default;
    EntryColour frame = EntryColour::Default; // Panel93
    QString caption;                          // Panel80
};
// The reset one second after a flash: a red entry box turns sky blue again,
// the frame takes the default colour, the caption is emptied.
void ResetAfterFailedLookup(EntryIndicators& indicators);

// A basket or tender amount as the till prints and measures it: plain
// decimal text, shortest form, a decimal comma, no grouping ("12,5", "40",
// "1,255").
QString plainNumber(Money value);
QString plainNumber(Quantity value);

// The largest line or basket total the till accepts: the largest amount the
// company file keeps exactly (below the 9.999.999.999.999 of the messages).
Money TillAmountLimit();

// RecomputeBasketTotals: the line check first (a quantity that is empty or
// below 0,01 becomes 1; a unit price that is empty or below 0,01 becomes 1
// with the "Birim Fiyat" notification), then every line's Toplam =
// round2(Miktar × BirimFiyat) − round2(that × Indirim / 100), and
// genel_toplam the sum of the line totals. The current line stays current.
// Returns what the window shows (the price notification, once). Raises
// std::overflow_error when a line or the basket total is beyond
// TillAmountLimit(); the basket is then left as it was.
TillFeedback RecomputeBasketTotals(TillBasket& basket);

// Deletes the current line (nothing for none) and recomputes; the line
// after it, or the new last one, becomes current.
TillFeedback DeleteCurrentLine(TillBasket& basket);
// Hold-to-cancel: every line goes and the total is 0.
void EmptyBasket(TillBasket& basket);

// What a refusal of the limit shows: the error beep (always), the red
// frame and the pop-up "EKLEME YAPILMADI!".
TillFeedback LimitRefusal();

// BasketTotalOverLimit: true, with LimitRefusal() in `feedback`, when the
// basket total is above the limit.
bool BasketTotalOverLimit(const TillBasket& basket, TillFeedback& feedback);

// Applies `change` to a copy of the basket and recomputes it; keeps the
// result only when every line and the total stay within the limit and
// returns true, with what the recomputation shows appended to `feedback`.
// Otherwise (also when the change itself overflows) the basket stays as it
// was, LimitRefusal() is appended and the result is false. `change` may
// return false: nothing to change, the basket stays and the result is false
// without a refusal.
template <class Change>
bool ChangeBasketWithinLimit(TillBasket& basket, TillFeedback& feedback, Change&& change);

namespace detail {
bool commitChanged(TillBasket& basket, TillBasket& changed, TillFeedback& feedback);
}

template <class Change>
bool ChangeBasketWithinLimit(TillBasket& basket, TillFeedback& feedback, Change&& change)
{
    TillBasket changed = basket;
    try {
        if (!change(changed))
            return false;
    } catch (const std::overflow_error&) {
        feedback.append(LimitRefusal());
        return false;
    }
    return detail::commitChanged(basket, changed, feedback);
}

} // namespace ferlo
