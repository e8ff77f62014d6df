/*
 * Turns each quick-sale keypad key into a change of the till, routed by ApplyQuickSaleKey to
 * deleteKey, commaKey or digitKey according to till.keypad.target. Entry boxes only get text back
 * for the window. Every other target is fed from the shared keypad buffer, read as a number with
 * "," as its decimal mark. Basket edits go through ChangeBasketWithinLimit, so a refused change
 * leaves the lines as they were. A comma key takes two calls: the caller first sets commaPending,
 * and the next, empty key does the work.
 */
#include "quick_sale/QuickSaleKeypad.h"

#include <QStringList>
#include <stdexcept>

namespace ferlo {

namespace {

// Once the buffer holds this many characters, digit keys for buffer-fed targets are ignored; entry
// boxes return before this check.
constexpr int kBufferLimit = 11;

bool isDigitKey(const QString& key)
{
    // "00" and "000" count as digit keys and are appended whole.
    static const QStringList keys = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                     QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                     QStringLiteral("9"), QStringLiteral("00"), QStringLiteral("000")};
    return keys.contains(key);
}

bool isEntryBox(const QString& target)
{
    return target == KeypadTarget::EditBarkod || target == KeypadTarget::EditStokNo
           || target == KeypadTarget::EditFaturaNo;
}

bool isDiscountBox(const QString& target)
{
    return target == KeypadTarget::EditIndirim || target == KeypadTarget::EditIndirim1;
}

// The buffer's number, "," its decimal mark; a lone comma is 0.
Money bufferMoney(const QString& buffer)
{
    // A buffer of just "," (comma typed first) reads as zero without going to parseTyped.
    if (buffer == QLatin1String(","))
        return Money();
    Money value;
    // ApplyQuickSaleKey catches this and returns its text in feedback.error.
    if (!Money::parseTyped(buffer, &value))
        throw std::invalid_argument("keypad buffer is not a number");
    return value;
}

// The buffer with `key` appended, or nothing when it would hold more than
// two decimals.
std::optional<QString> withTwoDecimalsAtMost(const QString& buffer, const QString& key)
{
    const QString next = buffer + key;
    const qsizetype comma = next.indexOf(QLatin1Char(','));
    // Example: "12,3" + "4" gives "12,34" (comma at 2, 5 - 2 - 1 = 2 decimals), which is kept;
    // "12,34" + "5" or "12,3" + "00" would give three decimals and is refused. A buffer without a
    // comma is never limited here.
    if (comma >= 0 && next.size() - comma - 1 > 2)
        return std::nullopt;
    return next;
}

Quantity quantityOf(Money value)
{
    // Money has four decimals, a quantity three: the value is taken to two
    // decimals first where the keypad rounds, and is exact otherwise.
    return Quantity::fromThousandths(value.roundedTo2().units() / 10);
}

// The split part typed in `typed` and the other part the rest of the total.
void setSplitParts(Till& till, bool cashTyped, Money value)
{
    // Example: total 100, 30 typed in the cash box gives nakit 30 and kkarti 70; a typed part
    // above the total leaves the other part negative.
    const Money rest = till.basket.genel_toplam - value;
    till.basket.nakit = cashTyped ? value : rest;
    till.basket.kkarti = cashTyped ? rest : value;
}

// The current basket line's quantity or unit price (by the entry mode),
// within the limit; `beep` sounds the confirmation after a quantity. False
// when refused.
bool setCurrentLineField(Till& till, Money value, bool beep, KeypadResult& r)
{
    // A basket already over the limit refuses any line edit before it is tried; the notice goes
    // into r.feedback.
    if (BasketTotalOverLimit(till.basket, r.feedback))
        return false;
    const bool changed = ChangeBasketWithinLimit(till.basket, r.feedback, [&](TillBasket& b) {
        TBasketLine* line = b.currentLine();
        // With no current line the lambda reports no change, so nothing beeps and the caller sees
        // false.
        if (!line)
            return false;
        if (till.keypad.mode == BasketEntryMode::Miktar)
            line->Miktar = quantityOf(value);
        else
            line->BirimFiyat = value;
        return true;
    });
    if (changed && beep && till.keypad.mode == BasketEntryMode::Miktar && till.soundsOn())
        r.feedback.beeps.push_back(TillBeep::confirm());
    return changed;
}

void digitKey(Till& till, const QString& key, const QString& boxText, KeypadResult& r)
{
    KeypadState& k = till.keypad;
    const QString& t = k.target;
    // Entry boxes work on the window's own text, not the buffer, so neither the buffer limit nor
    // the decimal rule applies to them.
    if (isEntryBox(t)) {
        r.boxText = boxText + key;
        r.focusTarget = true;
        return;
    }
    if (k.buffer.size() >= kBufferLimit)
        return;
    if (isDiscountBox(t)) {
        k.buffer += key;
        // The buffer keeps every digit; only the shown text is capped at "99,9" once the value
        // exceeds 99,90.
        r.boxText = bufferMoney(k.buffer) > Money::fromParts(99, 90) ? QStringLiteral("99,9") : k.buffer;
        return;
    }
    if (t == KeypadTarget::DBEdit31 || t == KeypadTarget::DBEdit32) {
        if (!k.splitWindowOpen)
            return;
        const bool cash = t == KeypadTarget::DBEdit31;
        r.targetSkyBlue = cash;
        const std::optional<QString> next = withTwoDecimalsAtMost(k.buffer, key);
        if (!next)
            return;
        k.buffer = *next;
        const std::optional<Money>& typed = cash ? till.basket.nakit : till.basket.kkarti;
        // At this point the buffer has already taken the key, but once the stored part's
        // plainNumber text is longer than six characters, the parts are left as they were.
        if (typed && plainNumber(*typed).size() > 6)
            return;
        setSplitParts(till, cash, bufferMoney(k.buffer));
        r.splitPartsChanged = true;
        return;
    }
    if (t == KeypadTarget::DBGridHizliSatis) {
        if (till.basket.isEmpty())
            return;
        const std::optional<QString> next = withTwoDecimalsAtMost(k.buffer, key);
        if (!next)
            return;
        // A refused key is not kept in the buffer either.
        if (setCurrentLineField(till, bufferMoney(*next).roundedTo2(), true, r))
            k.buffer = *next;
        return;
    }
    if (t == KeypadTarget::DBEditAlinanPara) {
        const std::optional<QString> next = withTwoDecimalsAtMost(k.buffer, key);
        if (!next)
            return;
        k.buffer = *next;
        till.basket.AlinanPara = bufferMoney(k.buffer);
        // The change is the tendered amount less the total and goes negative while less than the
        // total has been tendered.
        till.basket.ParaUstu = *till.basket.AlinanPara - till.basket.genel_toplam;
    }
}

void commaKey(Till& till, KeypadResult& r)
{
    KeypadState& k = till.keypad;
    const QString& t = k.target;
    // A second comma in the buffer is ignored on every target.
    const bool once = !k.buffer.contains(QLatin1Char(','));
    if (isDiscountBox(t)) {
        if (once) {
            k.buffer += QLatin1Char(',');
            r.boxText = k.buffer;
        }
    } else if ((t == KeypadTarget::DBEdit31 || t == KeypadTarget::DBEdit32) && k.splitWindowOpen) {
        const bool cash = t == KeypadTarget::DBEdit31;
        r.targetSkyBlue = cash;
        r.otherSplitBoxDefault = cash;
        if (once) {
            k.buffer += QLatin1Char(',');
            // A trailing comma parses as the whole number, so "12," sets the part to 12.
            setSplitParts(till, cash, bufferMoney(k.buffer));
            r.splitPartsChanged = true;
        }
    } else if (t == KeypadTarget::DBGridHizliSatis) {
        if (!till.basket.isEmpty() && once) {
            k.buffer += QLatin1Char(',');
            // Unlike the digit path, the value is not rounded, no beep sounds, and the comma stays
            // in the buffer even when the change is refused.
            setCurrentLineField(till, bufferMoney(k.buffer), false, r);
        }
    } else if (t == KeypadTarget::DBEditAlinanPara) {
        // Unlike the digit path, this needs a non-empty basket and leaves ParaUstu unchanged.
        if (!till.basket.isEmpty() && once) {
            k.buffer += QLatin1Char(',');
            till.basket.AlinanPara = bufferMoney(k.buffer);
        }
    }
}

void deleteKey(Till& till, KeypadResult& r)
{
    KeypadState& k = till.keypad;
    const QString& t = k.target;
    if (isDiscountBox(t)) {
        k.buffer.clear();
        r.boxText = QString();
    } else if (t == KeypadTarget::DBEdit31 || t == KeypadTarget::DBEdit32) {
        if (!k.splitWindowOpen)
            return;
        k.buffer.clear();
        // Both parts become unset, not zero.
        till.basket.nakit.reset();
        till.basket.kkarti.reset();
        r.splitPartsChanged = true;
    } else if (t == KeypadTarget::DBGridHizliSatis) {
        if (till.basket.isEmpty())
            return;
        r.targetSkyBlue = true;
        k.buffer.clear();
        // Resets the current line's field to 1: the quantity in "Miktar" mode, otherwise the unit
        // price; no beep.
        setCurrentLineField(till, Money::fromParts(1, 0), false, r);
    } else if (isEntryBox(t)) {
        r.boxText = QString();
        r.focusTarget = true;
    } else if (t == KeypadTarget::DBEditAlinanPara) {
        k.buffer.clear();
        till.basket.AlinanPara = Money();
        till.basket.ParaUstu = Money();
    }
}

// The current line's quantity set to `next(quantity)`, within the limit,
// with the confirmation beep.
template <class Next>
TillFeedback changeCurrentQuantity(Till& till, Next&& next)
{
    TillFeedback f;
    const bool changed = ChangeBasketWithinLimit(till.basket, f, [&](TillBasket& b) {
        TBasketLine* line = b.currentLine();
        if (!line)
            return false;
        // A line without a quantity is treated as quantity 0; `next` returning nothing refuses the
        // change.
        const std::optional<Quantity> q = next(line->Miktar.value_or(Quantity()));
        if (!q)
            return false;
        line->Miktar = *q;
        return true;
    });
    if (changed && till.soundsOn())
        f.beeps.push_back(TillBeep::confirm());
    return f;
}

} // namespace

KeypadResult ApplyQuickSaleKey(Till& till, const QString& key, const QString& boxText)
{
    KeypadResult r;
    try {
        // "Sil" is checked first, so it works even with a comma pending; the pending comma is then
        // dropped.
        if (key == QLatin1String("Sil")) {
            deleteKey(till, r);
        } else if (till.keypad.commaPending) {
            // With a comma pending, only the empty key runs the comma; any other key is ignored.
            if (key.isEmpty())
                commaKey(till, r);
        } else if (isDigitKey(key)) {
            digitKey(till, key, boxText, r);
        }
    } catch (const std::exception& e) {
        // Changes made before the throw stay in place.
        r.feedback.error = QString::fromUtf8(e.what());
    }
    // Cleared after every key, including one that threw.
    till.keypad.commaPending = false;
    return r;
}

void AddTenderedBanknote(Till& till, Money amount)
{
    TillBasket& b = till.basket;
    b.TenderedBanknoteTotal += amount;
    b.AlinanPara = b.TenderedBanknoteTotal;
    // Example: total 37,50, then notes of 20 and 20 give AlinanPara 40 and ParaUstu 2,50.
    b.ParaUstu = b.TenderedBanknoteTotal - b.genel_toplam;
}

TillFeedback MultiplyBasketQuantity(Till& till, int factor)
{
    TillFeedback f;
    // Factor 0 goes on even over the limit; any other factor stops here.
    if (BasketTotalOverLimit(till.basket, f) && factor != 0)
        return f;
    f.append(changeCurrentQuantity(till, [&](Quantity q) -> std::optional<Quantity> {
        // Beyond what a quantity holds it raises, and the change is refused.
        return Quantity::fromThousandths(q.thousandths() * factor);
    }));
    return f;
}

TillFeedback IncrementBasketQuantity(Till& till)
{
    TillFeedback f;
    if (BasketTotalOverLimit(till.basket, f))
        return f;
    const TBasketLine* line = till.basket.currentLine();
    // A quantity whose plainNumber text is 11 or more characters long is not incremented, and no
    // beep sounds.
    if (line && line->Miktar && plainNumber(*line->Miktar).size() >= 11)
        return f;
    return changeCurrentQuantity(till, [](Quantity q) -> std::optional<Quantity> { return q + Quantity::fromInt(1); });
}

TillFeedback DecrementBasketQuantity(Till& till)
{
    return changeCurrentQuantity(till, [](Quantity q) -> std::optional<Quantity> {
        // Quantities of 1 or less stay as they are, with no beep; 1,5 becomes 0,5.
        if (q <= Quantity::fromInt(1))
            return std::nullopt;
        return q - Quantity::fromInt(1);
    });
}

} // namespace ferlo
