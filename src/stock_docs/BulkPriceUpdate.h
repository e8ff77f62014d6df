#pragma once

#include "store/Money.h"
#include "store/Statement.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

class Database;

// The bulk price update: the sale or purchase price of every stock card of
// a list raised or lowered at once, by a rate or by an amount.

// The action, in the order of the window's list.
enum class BulkPriceAction { RaiseSale, LowerSale, RaisePurchase, LowerPurchase };
// "Satış Fiyatını Yükselt" (the default), "Satış Fiyatını Düşür", ...
const QStringList& BulkPriceActionCaptions();

enum class BulkPriceMode { Rate, Amount };
// "Oran İle Güncelle" (the default), "Tutar İle Güncelle".
const QStringList& BulkPriceModeCaptions();

inline bool IsRaise(BulkPriceAction action)
{
    return action == BulkPriceAction::RaiseSale || action == BulkPriceAction::RaisePurchase;
}
inline bool IsSalePrice(BulkPriceAction action)
{
    return action == BulkPriceAction::RaiseSale || action == BulkPriceAction::LowerSale;
}

inline const QString MsgBulkValueEmpty = QStringLiteral("Tutar/Oran Kısmı Boş");
inline const QString MsgBulkConfirm = QStringLiteral("Fiyatlar Güncellenecek?");
inline const QString MsgBulkDone = QStringLiteral("İşlem Başarılı");

// The largest rate of an action: 99,8 % for a lowering, 1.000 % for a
// raise, with the message that tells it. Nothing in amount mode.
struct BulkValueBound {
    Money bound;
    QString message; // "En Fazla \"99,8\" Olabilir.", "En Fazla \"1.000\" Olabilir."
};
std::optional<BulkValueBound> BulkValueBoundOf(BulkPriceAction action, BulkPriceMode mode);

// The largest price a run writes: the largest amount the company file keeps
// exactly, below the 9.999.999.999.999 the message speaks of.
Money BulkPriceLimit();

// The new price of a card priced `price`: in rate mode price ± price ×
// value / 100, the change rounded once to four decimals (half to even); in
// amount mode price ± value. Nothing when the new price would be above
// BulkPriceLimit(). A lowering may give a price below 0: the run refuses it.
std::optional<Money> NewBulkPrice(BulkPriceAction action, BulkPriceMode mode, Money price, Money value);

// How a run ended. A refused run wrote nothing.
struct BulkPriceResult {
    enum class Status { Updated, BelowZero, AboveLimit };
    Status status = Status::Updated;
    qint64 updatedCards = 0;
    qint64 refusedId = 0;       // the card that refused the run
    QString refusedName;        // its StokAdi
    // The warning of a refusal; empty for an updated run.
    QString message(BulkPriceAction action) const;
};

// Walks the cards `list` selects (rows of Stok with their ID), in its order,
// and writes each one's new price in one posting: Stok.SatisFiyati and its
// till shortcut buttons (HSKisayol) for the sale actions, Stok.AlisFiyati
// for the purchase actions. Each card's price is as stored (NULL counts as
// 0). The first card whose new price would be above the limit or below 0
// refuses the whole run: nothing is written. A value below 0 or above the
// action's bound raises std::invalid_argument; errors of the file raise and
// roll back.
BulkPriceResult RunBulkPriceUpdate(Database& db, const BoundSql& list, BulkPriceAction action, BulkPriceMode mode,
                                   Money value);

} // namespace ferlo
