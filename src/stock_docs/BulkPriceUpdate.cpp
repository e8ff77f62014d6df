/*
 * Raises or lowers the sale or purchase price of every stock card a given list returns, either by
 * a rate (percent) or by an amount, working in Money units. RunBulkPriceUpdate first plans all new
 * prices and stops at the first card that would fall below zero or exceed the limit, writing
 * nothing in that case. Otherwise it writes each card and, for sale prices, the till shortcut rows
 * that copy the price. Everything runs in one posting. The arithmetic uses __int128 so that the
 * product and sum cannot overflow before the limit check.
 */
#include "stock_docs/BulkPriceUpdate.h"

#include "store/Database.h"
#include "store/Posting.h"

#include <QSet>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ferlo {

namespace {

// The column of `name` in the statement's rows (without case); raises when
// the list does not have it.
int columnOf(const Query& q, const char* name)
{
    // The first column whose name matches, ignoring case, wins.
    for (int c = 0; c < q.columnCount(); ++c)
        if (q.columnName(c).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return c;
    throw StoreError(QStringLiteral("Listede %1 kolonu yok.").arg(QLatin1String(name)));
}

// A card's price as stored: NULL is 0; nothing for a stored value beyond
// what Money holds (a price far above every limit).
std::optional<Money> storedPrice(const Query& q, int column)
{
    // NULL reads as 0 and text goes through Money's own parsing. Other values go through double,
    // whose conversion raises overflow_error past Money's range.
    const QVariant value = q.value(column);
    if (value.isNull())
        return Money();
    if (value.typeId() == QMetaType::QString)
        return q.money(column);
    try {
        return Money::fromDouble(value.toDouble());
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// a × b / 1000000 for counts of 1/10000: the product of two amounts over
// 100, rounded to the nearest count, an exact half to the even one.
__int128 rateOf(std::int64_t price, std::int64_t rate)
{
    // With 1/10000 units, the divisor is 1000000. A price of 12.50 (125000) at a rate of 10
    // (100000) gives 12500000000 / 1000000 = 12500, which is 1.25.
    constexpr __int128 Divisor = __int128(Money::Scale) * 100;
    const __int128 product = __int128(price) * rate;
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 quotient = magnitude / Divisor;
    const __int128 rest = magnitude % Divisor;
    // An exact half rounds to the even count: a quotient of 3 becomes 4, while a quotient of 2
    // stays 2.
    if (rest * 2 > Divisor || (rest * 2 == Divisor && quotient % 2 == 1))
        ++quotient;
    // Rounding works on the magnitude and the sign is restored afterwards, so −x rounds to the
    // negative of x.
    return product < 0 ? -quotient : quotient;
}

struct PlannedPrice {
    qint64 id;
    Money price;
};

} // namespace

const QStringList& BulkPriceActionCaptions()
{
    static const QStringList captions = {"Satış Fiyatını Yükselt", "Satış Fiyatını Düşür", "Alış Fiyatını Yükselt",
                                         "Alış Fiyatını Düşür"};
    return captions;
}

const QStringList& BulkPriceModeCaptions()
{
    static const QStringList captions = {"Oran İle Güncelle", "Tutar İle Güncelle"};
    return captions;
}

std::optional<BulkValueBound> BulkValueBoundOf(BulkPriceAction action, BulkPriceMode mode)
{
    // Only rates are bounded. An amount is limited only by the non-negative check in
    // RunBulkPriceUpdate.
    if (mode != BulkPriceMode::Rate)
        return std::nullopt;
    if (IsRaise(action))
        return BulkValueBound{Money::fromParts(1000, 0), QStringLiteral("En Fazla \"1.000\" Olabilir.")};
    // A lowering by at most 99.8% always leaves 0.2% of a positive price.
    return BulkValueBound{Money::fromParts(99, 80), QStringLiteral("En Fazla \"99,8\" Olabilir.")};
}

Money BulkPriceLimit()
{
    return Money::fromUnits(Money::MaxUnits);
}

std::optional<Money> NewBulkPrice(BulkPriceAction action, BulkPriceMode mode, Money price, Money value)
{
    // In amount mode, the change is the value's units as they are.
    const __int128 change = mode == BulkPriceMode::Rate ? rateOf(price.units(), value.units()) : value.units();
    const __int128 result = IsRaise(action) ? price.units() + change : price.units() - change;
    // Only the upper limit is tested here. A negative result is returned for the caller to refuse.
    if (result > BulkPriceLimit().units())
        return std::nullopt;
    // A lowering ends at most one change below 0, which Money holds.
    return Money::fromUnits(std::int64_t(result));
}

// Updated falls through to the empty string. refusedName stays empty when the refused card's name
// was not found.
QString BulkPriceResult::message(BulkPriceAction action) const
{
    const QString id = QString::number(refusedId);
    switch (status) {
    case Status::Updated:
        break;
    case Status::BelowZero:
        return QLatin1Char('[') + id + QLatin1Char(']') +
               (IsSalePrice(action) ? QStringLiteral(" Nolu Kaydın \"Satış Fiyati\" \"-\" ye Düşüyor! İşlem İptal Edildi.")
                                    : QStringLiteral(" Nolu Kaydın \"Alış Fiyatı\" \"-\" ye Düşüyor! İşlem İptal Edildi."));
    case Status::AboveLimit:
        return QLatin1Char('"') + id + QStringLiteral("\" Stok Nolu \"") + refusedName +
               QStringLiteral("\" Stok Adlı Kaydın Fiyatı Sınırı Aşıyor. İşlem İptal Edildi.");
    }
    return QString();
}

BulkPriceResult RunBulkPriceUpdate(Database& db, const BoundSql& list, BulkPriceAction action, BulkPriceMode mode,
                                   Money value)
{
    const std::optional<BulkValueBound> bound = BulkValueBoundOf(action, mode);
    // Checked before any posting opens, so a bad value raises std::invalid_argument and touches
    // nothing.
    if (value < Money() || (bound && value > bound->bound))
        throw std::invalid_argument("RunBulkPriceUpdate: value out of range");
    const bool sale = IsSalePrice(action);
    return runPosting(db, [&] {
        BulkPriceResult result;
        // Every new price first: a refused card stops the run before
        // anything is written.
        std::vector<PlannedPrice> planned;
        {
            Query q = db.query(list);
            int idColumn = -1;
            int priceColumn = -1;
            while (q.next()) {
                // Columns are resolved on the first row, so an empty list never raises for missing
                // columns and updates nothing.
                if (idColumn < 0) {
                    idColumn = columnOf(q, "ID");
                    priceColumn = columnOf(q, sale ? "SatisFiyati" : "AlisFiyati");
                }
                const qint64 id = q.integer(idColumn);
                const std::optional<Money> price = storedPrice(q, priceColumn);
                const std::optional<Money> next = price ? NewBulkPrice(action, mode, *price, value) : std::nullopt;
                // A stored price that cannot be read, or a new price above the limit, counts as
                // AboveLimit. A negative new price counts as BelowZero. break ends the scan at the
                // first refused card.
                if (!next || *next < Money()) {
                    result.status = next ? BulkPriceResult::Status::BelowZero : BulkPriceResult::Status::AboveLimit;
                    result.refusedId = id;
                    break;
                }
                planned.push_back({id, *next});
            }
        }
        // A refused run only looks up the card's name for the message and returns without writing.
        if (result.status != BulkPriceResult::Status::Updated) {
            Query name = db.query("select StokAdi from Stok where ID=:ID");
            name.bind(":ID", result.refusedId);
            if (name.next())
                result.refusedName = name.text("StokAdi");
            return result;
        }

        // The till's buttons show a copy of the sale price; only the cards
        // that have a button are asked to update it.
        QSet<qint64> withShortcut;
        // Checked because a file may lack HSKisayol. Purchase prices never touch it.
        if (sale && db.tableExists(QStringLiteral("HSKisayol"))) {
            Query q = db.query("select distinct stokNo from HSKisayol where stokNo is not null");
            while (q.next())
                withShortcut.insert(q.integer(0));
        }
        // Prepared once and rebound for each card.
        Query card = db.query(sale ? "Update Stok set SatisFiyati=:Fiyat where ID=:ID"
                                   : "Update Stok set AlisFiyati=:Fiyat where ID=:ID");
        for (const PlannedPrice& p : planned) {
            card.bind(":Fiyat", p.price).bind(":ID", p.id);
            card.exec();
            if (withShortcut.contains(p.id)) {
                // Updates every shortcut row carrying this stock number.
                Query shortcut = db.query("UPDATE HSKisayol SET SatisFiyati=:SatisFiyati WHERE stokNo=:stokNo");
                shortcut.bind(":SatisFiyati", p.price).bind(":stokNo", p.id);
                shortcut.exec();
            }
        }
        // Every planned card was written, so this is the number of cards the list returned.
        result.updatedCards = qint64(planned.size());
        return result;
    });
}

} // namespace ferlo
