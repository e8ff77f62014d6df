/*
 * Checks and writes the campaign window's records: campaign rows tied to a bundle stock card, and
 * their item rows. Each save runs its checks before writing anything and returns a refusal on the
 * first that fails; otherwise its writes go through one runPosting call, which yields the row's
 * ID. Saving or deleting a campaign also sets the Stok.KampanyaID mark of its bundle card.
 */
#include "quick_sale/CampaignEditing.h"

#include "stock_docs/DocumentTotals.h"
#include "stock_docs/StockVoucher.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <stdexcept>

namespace ferlo {

namespace {

CampaignSaveResult refused(const QString& text, bool warning = false)
{
    // The ID is 0 for every refusal, because nothing was written.
    return {CampaignRefusal{text, warning}, 0};
}

// Stok.KampanyaID of a card: 1 for a bundle, NULL or 0 for a plain card.
template <class Value>
void markStock(Database& db, qint64 stockId, Value mark)
{
    Query q = db.query("UPDATE Stok SET KampanyaID=:KampanyaID where ID=:ID");
    q.bind(":KampanyaID", mark).bind(":ID", stockId);
    q.exec();
}

// Whether quantity × price stays within the largest amount the file keeps
// exactly; false also when the factors themselves overflow.
template <class Factors>
bool productWithinLimit(Factors factors)
{
    try {
        // The factors are built inside the try, so an overflow while summing or subtracting them
        // counts as over the limit instead of escaping.
        const auto [quantity, price] = factors();
        return LineAmountWithin(quantity, price, DocumentLimits::Total).has_value();
    } catch (const std::overflow_error&) {
        return false;
    }
}

// The item checks after the stock: the line, its signs, the campaign's
// totals.
std::optional<CampaignRefusal> itemAmountRefusal(Database& db, const CampaignItemDraft& d)
{
    // An empty field becomes zero, which passes the product check and is then refused as not
    // positive.
    const Quantity miktar = d.miktar.value_or(Quantity());
    const Money fiyat = d.satisFiyati.value_or(Money());
    if (!productWithinLimit([&] { return std::pair{miktar, fiyat}; }))
        return CampaignRefusal{CampaignText::LineOverLimit};
    if (miktar <= Quantity())
        return CampaignRefusal{CampaignText::QuantityNotPositive};
    if (fiyat <= Money())
        return CampaignRefusal{CampaignText::PriceNotPositive};

    Query sums = db.query("Select count(*) as Adet, sum(Miktar) as ToplamMiktar, sum(SatisFiyati) as "
                          "ToplamSatisFiyati From KampanyaData where KampanyaID=:KampanyaID");
    sums.bind(":KampanyaID", d.campaignId);
    // With no stored items yet, the campaign totals are not checked, so the first item meets only
    // the line check.
    if (!sums.next() || sums.integer("Adet") == 0)
        return std::nullopt;
    // Summed as stored; a sum beyond what the types hold is beyond the limit.
    const bool within = productWithinLimit([&] {
        // Stored sums come back as doubles and are converted before the new item is added. For
        // example, stored quantities 2 and 3 plus a new 1 give a total quantity of 6.
        Quantity totalQuantity = Quantity::fromDouble(sums.value(1).toDouble()) + miktar;
        Money totalPrice = Money::fromDouble(sums.value(2).toDouble()) + fiyat;
        // In a change, the item's stored values are subtracted so it is not counted twice; its new
        // values were already added above.
        if (d.mode == CampaignEditMode::Change) {
            Query stored = db.query("select Miktar, SatisFiyati from KampanyaData where ID=:ID");
            stored.bind(":ID", d.itemId);
            if (stored.next()) {
                totalQuantity -= stored.optQuantity("Miktar").value_or(Quantity());
                totalPrice -= stored.optMoney("SatisFiyati").value_or(Money());
            }
        }
        return std::pair{totalQuantity, totalPrice};
    });
    if (!within)
        return CampaignRefusal{CampaignText::TotalOverLimit, true};
    return std::nullopt;
}

// A new record, or a change to another card, passes the stock check.
std::optional<CampaignRefusal> stockRefusal(Database& db, CampaignEditMode mode, qint64 oldStockId, qint64 stockId,
                                            const CampaignStockUse& use)
{
    // A change that keeps the same card skips the check, since the card would otherwise be found
    // as this record's own bundle or item.
    if (mode == CampaignEditMode::Change && stockId == oldStockId)
        return std::nullopt;
    if (std::optional<QString> text = CheckCampaignStock(db, stockId, use))
        return CampaignRefusal{*text};
    return std::nullopt;
}

} // namespace

std::optional<QString> CheckCampaignBusy(CampaignEditMode mode)
{
    if (mode != CampaignEditMode::Idle)
        return CampaignText::Busy;
    return std::nullopt;
}

std::optional<QString> CheckCampaignStock(Database& db, qint64 stockId, const CampaignStockUse& use)
{
    if (IsCampaignStock(db, stockId))
        return CampaignText::AlreadyBundle;
    // A bundle's card must be no campaign's item; an item stands once in
    // its campaign.
    Query q = db.query(use.bundle ? "Select ID From KampanyaData where stokNo=:stokNo"
                                  : "Select ID From KampanyaData where stokNo=:stokNo and KampanyaID=:KampanyaID");
    q.bind(":stokNo", stockId);
    // Only the item query has the :KampanyaID placeholder, so it is bound only in that case.
    if (!use.bundle)
        q.bind(":KampanyaID", use.campaignId);
    if (q.next())
        return CampaignText::AlreadyItem;
    return std::nullopt;
}

CampaignSaveResult SaveCampaign(Database& db, const CampaignDraft& d)
{
    if (d.stockId <= 0)
        return refused(CampaignText::NoStock);
    if (std::optional<CampaignRefusal> r = stockRefusal(db, d.mode, d.oldStockId, d.stockId, CampaignStockUse::asBundle()))
        return {r, 0};

    const qint64 id = runPosting(db, [&] {
        if (d.mode == CampaignEditMode::New) {
            // The card is marked 1 as a bundle in the same posting as the insert.
            markStock(db, d.stockId, qint64(1));
            Query q = db.query("INSERT INTO Kampanya (stokNo, StokAdi, Aciklama) VALUES (:stokNo, :StokAdi,:Aciklama)");
            q.bind(":stokNo", d.stockId).bind(":StokAdi", d.stockName).bind(":Aciklama", d.description);
            q.exec();
            return db.lastInsertId();
        }
        // The marks change only when the bundle card itself changed; keeping the same card leaves
        // its mark as it is.
        if (d.stockId != d.oldStockId) {
            markStock(db, d.oldStockId, null); // the old card is a plain card again
            markStock(db, d.stockId, qint64(1));
        }
        Query q = db.query("UPDATE Kampanya SET stokNo=:stokNo, StokAdi=:StokAdi, Aciklama=:Aciklama WHERE ID=:ID");
        q.bind(":stokNo", d.stockId).bind(":StokAdi", d.stockName).bind(":Aciklama", d.description);
        q.bind(":ID", d.campaignId);
        q.exec();
        return d.campaignId;
    });
    return {std::nullopt, id};
}

void DeleteCampaign(Database& db, qint64 campaignId)
{
    runPosting(db, [&] {
        // The bundle card is read before the campaign row is deleted, since only that row names
        // it. A missing row or a NULL stokNo leaves every stock mark untouched.
        std::optional<qint64> bundle;
        {
            Query q = db.query("select stokNo from Kampanya where ID=:ID");
            q.bind(":ID", campaignId);
            if (q.next())
                bundle = q.optInteger("stokNo");
        }
        Query campaign = db.query("DELETE FROM Kampanya WHERE ID=:ID");
        campaign.bind(":ID", campaignId);
        campaign.exec();
        Query items = db.query("DELETE FROM KampanyaData WHERE KampanyaID=:KampanyaID");
        items.bind(":KampanyaID", campaignId);
        items.exec();
        // The freed card is set to 0 here, whereas a change of bundle card sets the old one to
        // NULL; both mean a plain card.
        if (bundle)
            markStock(db, *bundle, qint64(0));
    });
}

CampaignSaveResult SaveCampaignItem(Database& db, const CampaignItemDraft& d)
{
    if (d.stockId <= 0)
        return refused(CampaignText::NoStock);
    // Amounts are checked before the stock, so an item with a bad amount is refused for that even
    // when its card is also unusable.
    if (std::optional<CampaignRefusal> r = itemAmountRefusal(db, d))
        return {r, 0};
    if (std::optional<CampaignRefusal> r =
            stockRefusal(db, d.mode, d.oldStockId, d.stockId, CampaignStockUse::asItemOf(d.campaignId)))
        return {r, 0};

    const Quantity miktar = d.miktar.value_or(Quantity());
    const Money fiyat = d.satisFiyati.value_or(Money());
    const qint64 id = runPosting(db, [&] {
        const bool isNew = d.mode == CampaignEditMode::New;
        Query q = db.query(isNew ? "INSERT INTO KampanyaData (KampanyaID, stokNo, StokAdi, Miktar, SatisFiyati) "
                                   "VALUES (:KampanyaID, :stokNo, :StokAdi, :Miktar, :SatisFiyati)"
                                 : "UPDATE KampanyaData SET stokNo=:stokNo, StokAdi=:StokAdi, Miktar=:Miktar, "
                                   "SatisFiyati=:SatisFiyati WHERE ID=:ID");
        // An insert binds the campaign and an update binds the item's ID, so a changed item never
        // moves to another campaign.
        if (isNew)
            q.bind(":KampanyaID", d.campaignId);
        else
            q.bind(":ID", d.itemId);
        q.bind(":stokNo", d.stockId).bind(":StokAdi", d.stockName).bind(":Miktar", miktar).bind(":SatisFiyati", fiyat);
        q.exec();
        return isNew ? db.lastInsertId() : d.itemId;
    });
    return {std::nullopt, id};
}

void DeleteCampaignItem(Database& db, qint64 itemId)
{
    runPosting(db, [&] {
        Query q = db.query("DELETE FROM KampanyaData WHERE ID=:ID");
        q.bind(":ID", itemId);
        q.exec();
    });
}

} // namespace ferlo
