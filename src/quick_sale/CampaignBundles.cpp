/*
 * Expands a bundle stock card into its campaign item lines. It finds the Kampanya row for that
 * card, reads its KampanyaData rows, and fills each line's name, unit and VAT from the item's own
 * stock card. The lines then become till basket lines or document lines; CampaignBundles appends
 * the document lines for the document window.
 */
#include "quick_sale/CampaignBundles.h"

#include "quick_sale/TillBasket.h"
#include "store/Database.h"

namespace ferlo {

std::vector<CampaignItemLine> ExpandCampaignLines(Database& db, qint64 bundleStokId)
{
    // Stays 0 when no campaign has this card, and the item query then looks for KampanyaID 0.
    qint64 campaignId = 0;
    {
        Query q = db.query("select * from Kampanya where StokNo=:StokNo");
        q.bind(":StokNo", bundleStokId);
        if (q.next())
            campaignId = q.integer("ID");
    }
    std::vector<CampaignItemLine> items;
    Query q = db.query("select * from KampanyaData where KampanyaID=:KampanyaID");
    q.bind(":KampanyaID", campaignId);
    while (q.next()) {
        CampaignItemLine item;
        item.Miktar = q.quantity("Miktar");
        item.BirimFiyat = q.money("SatisFiyati");
        // The line total comes from the campaign quantity and price alone; the stock card's own
        // sale price is never read.
        item.Toplam = LineTotal(item.Miktar, item.BirimFiyat, std::nullopt);
        Query card = db.query("select ID,StokAdi,Birim,KdvOrani,SatisKdv from Stok where ID=:StokNo");
        card.bind(":StokNo", q.integer("stokNo"));
        if (card.next()) {
            item.StokNo = card.integer("ID");
            item.StokAdi = card.text("StokAdi");
            item.Birim = card.text("Birim");
            item.KdvOrani = card.integer("KdvOrani");
            item.SatisKdv = card.text("SatisKdv");
        }
        items.push_back(std::move(item));
    }
    return items;
}

TBasketLine toBasketLine(const CampaignItemLine& item)
{
    TBasketLine line;
    line.StokNo = item.StokNo;
    line.StokAdi = item.StokAdi;
    line.Miktar = item.Miktar;
    line.Birim = item.Birim;
    line.BirimFiyat = item.BirimFiyat;
    line.KdvOrani = item.KdvOrani;
    line.SatisKdv = item.SatisKdv;
    line.Toplam = item.Toplam;
    line.source = BasketLineSource::Campaign;
    return line;
}

DocumentLine toDocumentLine(const CampaignItemLine& item)
{
    DocumentLine line;
    line.sn = item.StokNo;
    line.ac = item.StokAdi;
    line.mi = item.Miktar;
    line.bi = item.Birim;
    line.bif = item.BirimFiyat;
    line.k = item.KdvOrani;
    line.kd = item.SatisKdv;
    line.t = item.Toplam;
    return line;
}

bool CampaignBundles::ExpandCampaignLines(const QString&, qint64 stokId, std::vector<DocumentLine>& lines)
{
    // m_db is called at each expansion, so the company file open at that moment is the one read.
    const std::vector<CampaignItemLine> items = ferlo::ExpandCampaignLines(m_db(), stokId);
    for (const CampaignItemLine& item : items)
        lines.push_back(toDocumentLine(item));
    return !items.empty();
}

} // namespace ferlo
