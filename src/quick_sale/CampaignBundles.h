#pragma once

#include "stock_docs/Documents.h"
#include "store/Money.h"

#include <QString>
#include <functional>
#include <vector>

namespace ferlo {

class Database;
struct TBasketLine;

// One item line of a campaign bundle, as both the till basket and the
// document window append it.
struct CampaignItemLine {
    qint64 StokNo = 0;      // 0 when the item's stock card is gone
    QString StokAdi, Birim, SatisKdv;
    qint64 KdvOrani = 0;
    Quantity Miktar;        // KampanyaData.Miktar
    Money BirimFiyat;       // KampanyaData.SatisFiyati, the campaign price
    Money Toplam;           // round2(Miktar × BirimFiyat)
};

// ExpandCampaignLines: the item lines of the bundle whose own stock card is
// `bundleStokId`, in the order the file returns them. An item whose stock
// card no longer exists still gives a line, with stock number 0 and empty
// name, unit and VAT fields. Empty when the bundle has no items: the caller
// then shows the pop-up TillText::NoCampaignTitle / NoCampaignText and adds
// nothing. Items are never merged and no limit applies here. Errors raise.
std::vector<CampaignItemLine> ExpandCampaignLines(Database& db, qint64 bundleStokId);

// The two sinks of the expansion.
TBasketLine toBasketLine(const CampaignItemLine& item);
DocumentLine toDocumentLine(const CampaignItemLine& item);

// The bundles as the document window sees them ("Form11"): appends the
// item lines to the document's lines. False, with nothing appended, when
// the bundle has no items; the document window then shows the pop-up
// "KAMPANYA KAYDI YOK" and sounds the error beep.
class CampaignBundles : public CampaignLines {
public:
    explicit CampaignBundles(Database& db) : m_db([&db]() -> Database& { return db; }) {}
    // The company file as it is open when a bundle is expanded (the program
    // installs the bundles before it opens the file).
    explicit CampaignBundles(std::function<Database&()> companyFile) : m_db(std::move(companyFile)) {}
    bool ExpandCampaignLines(const QString& caller, qint64 stokId, std::vector<DocumentLine>& lines) override;

private:
    std::function<Database&()> m_db;
};

} // namespace ferlo
