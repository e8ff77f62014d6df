/*
 * Turns what the cashier types into basket changes and the feedback to show. A barcode is split by
 * the scale rule and its weight and price fields are checked before the stock lookup; a stock
 * number goes straight to the lookup. AddStockToBasket expands a bundle into its campaign lines,
 * or adds or merges a single line, in both cases through ChangeBasketWithinLimit. It returns an
 * EntryResult that says which boxes to clear, what to flash and which beeps to play.
 */
#include "quick_sale/ItemEntry.h"

#include "quick_sale/CampaignBundles.h"

#include <QLocale>

namespace ferlo {

namespace {

bool allDigits(const QString& text)
{
    // An empty text passes as all digits; signs, spaces and separators do not.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

EntryResult notFound(const Till& till)
{
    EntryResult r;
    r.outcome = EntryOutcome::NotFound;
    r.clearTypedBox = true;
    r.feedback.flash = TillFlash::Red;
    r.feedback.caption = TillText::NotFoundCaption;
    r.feedback.entryBoxRed = true;
    if (till.soundsOn())
        r.feedback.beeps.push_back(TillBeep::error());
    return r;
}

// Unlike notFound, it plays no beep and shows an error text instead of a caption.
EntryResult badField(const QString& field)
{
    EntryResult r;
    r.outcome = EntryOutcome::BadField;
    r.clearTypedBox = true;
    r.feedback.flash = TillFlash::Red;
    r.feedback.entryBoxRed = true;
    r.feedback.error = QStringLiteral("Terazi barkodunun \"%1\" alanı sayı değil; ürün eklenmedi.").arg(field);
    return r;
}

// The line of the same stock that takes one more: one that came from an
// item, never a campaign item or a price label.
int mergeLineOf(const TillBasket& basket, qint64 stokId)
{
    for (size_t i = 0; i < basket.lines.size(); ++i)
        if (basket.lines[i].StokNo == stokId && basket.lines[i].source == BasketLineSource::Item)
            return int(i);
    return -1;
}

TBasketLine newLine(const FoundStock& stock, const ScaleFields& scale)
{
    TBasketLine line;
    line.StokNo = stock.ID;
    line.StokAdi = stock.StokAdi;
    // Without scale fields, a line is one unit at the card's price. A scale price also marks the
    // line as a price label, which never merges.
    line.Miktar = scale.weight.value_or(Quantity::fromInt(1));
    line.Birim = stock.Birim;
    line.BirimFiyat = scale.price.value_or(stock.SatisFiyati);
    line.KdvOrani = stock.KdvOrani;
    line.SatisKdv = stock.SatisKDV;
    line.source = scale.price ? BasketLineSource::PriceLabel : BasketLineSource::Item;
    return line;
}

} // namespace

EntryResult AddStockToBasket(Database& db, Till& till, const FoundStock& stock, const ScaleFields& scale)
{
    EntryResult r;
    // Critical only when a positive threshold is set and the remaining quantity is known and at or
    // below it; for example, KritikAdet 5 with Kalan 5 is flagged.
    r.feedback.criticalStock =
        stock.KritikAdet > 0 && stock.Kalan && *stock.Kalan <= Quantity::fromInt(stock.KritikAdet);
    r.clearBothBoxes = true;

    bool added = false;
    if (stock.isCampaign) {
        r.feedback.flash = TillFlash::Yellow;
        r.feedback.caption = TillText::CampaignCaption;
        // Two campaign beeps are queued first; an empty bundle then adds the error beep after them
        // and turns the flash red.
        if (till.soundsOn())
            r.feedback.beeps.insert(r.feedback.beeps.end(), {TillBeep::campaign(), TillBeep::campaign()});
        const std::vector<CampaignItemLine> items = ExpandCampaignLines(db, stock.ID);
        if (items.empty()) {
            r.outcome = EntryOutcome::NoCampaignItems;
            r.feedback.flash = TillFlash::Red;
            r.feedback.notifications.push_back({TillText::NoCampaignTitle, TillText::NoCampaignText});
            if (till.soundsOn())
                r.feedback.beeps.push_back(TillBeep::error());
            return r;
        }
        // All bundle items are appended inside one ChangeBasketWithinLimit call, so the limit
        // check covers them together.
        added = ChangeBasketWithinLimit(till.basket, r.feedback, [&](TillBasket& b) {
            for (const CampaignItemLine& item : items)
                b.append(toBasketLine(item));
            return true;
        });
    } else {
        added = ChangeBasketWithinLimit(till.basket, r.feedback, [&](TillBasket& b) {
            // A price-label entry never merges. Otherwise an existing item line of the same stock
            // gains the weight or one unit, for example 2 becoming 3, and it becomes the current
            // line.
            const int merge = scale.price ? -1 : mergeLineOf(b, stock.ID);
            if (merge < 0) {
                b.append(newLine(stock, scale));
                return true;
            }
            TBasketLine& line = b.lines[merge];
            line.Miktar = line.Miktar.value_or(Quantity()) + scale.weight.value_or(Quantity::fromInt(1));
            b.current = merge;
            return true;
        });
    }
    // The keypad buffer is cleared whether or not the change was accepted.
    till.keypad.buffer.clear();
    if (!added) {
        r.outcome = EntryOutcome::Refused;
        return r;
    }
    r.outcome = EntryOutcome::Added;
    till.keypad.mode = BasketEntryMode::Miktar;
    if (till.soundsOn())
        r.feedback.beeps.push_back(TillBeep::confirm());
    return r;
}

EntryResult EnterBarcode(Database& db, Till& till, const QString& text)
{
    const QString trimmed = text.trimmed();
    EntryResult r;
    if (trimmed.isEmpty())
        return r;
    // A lone 0 only clears the box, without a lookup.
    if (trimmed == QLatin1String("0")) {
        r.outcome = EntryOutcome::BoxCleared;
        r.clearTypedBox = true;
        return r;
    }
    const ScaleSplit split = ScaleBarcodeRule(trimmed, till.scale);
    // A field that is not a number adds nothing, whatever the stock.
    ScaleFields fields;
    Quantity weight;
    Money price;
    // Each field must be plain digits and must parse; "12a" or "-5" returns badField before any
    // stock lookup.
    if (!split.weightText.isEmpty() && !(allDigits(split.weightText) && Quantity::parse(split.weightText, &weight)))
        return badField(split.weightText);
    if (!split.priceText.isEmpty() && !(allDigits(split.priceText) && Money::parse(split.priceText, &price)))
        return badField(split.priceText);

    const std::optional<FoundStock> stock = FindStock(db, QStringLiteral("Barkod"), split.code);
    if (!stock)
        return notFound(till);
    // For any unit other than Kg, the field's number is used unchanged, so 01255 adds 1255 units.
    if (!split.weightText.isEmpty()) {
        // Grams to kilograms for a stock sold by the kilo: 01255 is 1,255.
        fields.weight = stock->Birim == QLatin1String("Kg") ? Quantity::fromThousandths(weight.thousandths() / 1000)
                                                            : weight;
    }
    if (!split.priceText.isEmpty())
        fields.price = price;
    return AddStockToBasket(db, till, *stock, fields);
}

EntryResult EnterStockNumber(Database& db, Till& till, const QString& text, bool fromBarcodeBox)
{
    const QString trimmed = text.trimmed();
    EntryResult r;
    if (trimmed.isEmpty())
        return r;
    const std::optional<FoundStock> stock = FindStock(db, QStringLiteral("StokNo"), trimmed);
    r = stock ? AddStockToBasket(db, till, *stock) : notFound(till);
    // Focus goes back to the barcode box after any outcome, including not found.
    r.focusBarcodeBox = fromBarcodeBox;
    if (fromBarcodeBox && stock) {
        // The barcode box keeps its text; only the stock-number box empties.
        r.clearBothBoxes = false;
        r.clearTypedBox = true;
    }
    return r;
}

bool OpensStockPicker(const QString& typed, bool ctrlHeld)
{
    // Only a single printable character that is neither a space nor a digit opens the picker, and
    // never while Ctrl is held.
    if (ctrlHeld || typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    return c.isPrint() && !c.isSpace() && !c.isDigit();
}

QString StockPickerSearchText(const QString& previous, const QString& typed)
{
    static const QString kTurkish = QStringLiteral("iüçğöşİÜÇĞÖŞ");
    static const QLocale turkish(QLocale::Turkish);
    const QString upper = turkish.toUpper(typed);
    // A typed Turkish letter is appended to the earlier search text. Any other text starts a new
    // search with just that text, upper-cased by Turkish rules, so i becomes İ.
    if (typed.size() == 1 && kTurkish.contains(typed.at(0)))
        return previous + upper;
    return upper;
}

} // namespace ferlo
