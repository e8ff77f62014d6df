#pragma once

#include "store/Money.h"

#include <QString>
#include <optional>

namespace ferlo {

class Database;

// The campaigns as the campaign window keeps them: a campaign (Kampanya)
// sells its items (KampanyaData) under a stock card of its own, the bundle
// card, marked with Stok.KampanyaID = 1. The till and the document window
// expand a bundle into its items (CampaignBundles).

namespace CampaignText {
inline const QString WindowCaption = QStringLiteral("Kampanyalar");
inline const QString Busy = QStringLiteral("Öncelikle Bekleyen İşlemi Sonlandırınız.");
inline const QString AlreadyBundle =
    QStringLiteral("Seçilen Bu Stok İçin Daha Önceden Kampanya Kaydı Yapılmış. Lütfen Başka Bir Stok Seçiniz.");
inline const QString AlreadyItem = QStringLiteral("Seçilen Bu Stok Eklenmiş. Lütfen Başka Bir Stok Seçiniz.");
inline const QString NoStock = QStringLiteral("Stok Seçilmemiş.");
inline const QString LineOverLimit = QStringLiteral("Miktar ve Satış Fiyatı Sonucu Çok Fazla. Düzeltiniz.");
inline const QString QuantityNotPositive = QStringLiteral("Miktar 0'dan Büyük Olmalıdır.");
inline const QString PriceNotPositive = QStringLiteral("Satış Fiyatı 0'dan Büyük Olmalıdır.");
inline const QString TotalOverLimit = QStringLiteral(
    "Kampanyaya Eklenen Stokların Miktar ve Satış Fiyatı Sonucu Sınırı Aşıyor. İşlem İptal Edildi.");
inline const QString DeleteCampaignQuestion = QStringLiteral("Bu Kampanya Kaydı Silinecek?");
inline const QString DeleteItemQuestion = QStringLiteral("Bu Kampanya Ait Kayıt Silinecek?");
// The stock picker refuses a bundle card while the campaign window waits.
inline const QString BundleNotChoosable = QStringLiteral("Bu bir kampanya kaydıdır, seçilemez.");
// The headings of the two lists.
inline const QString CampaignsListed = QStringLiteral("Kayıtlı Kampanyalar Sıralandı");
inline QString ItemsListed(qint64 campaignId)
{
    return QString::number(campaignId) + QStringLiteral(" Nolu Kampanyaya Eklenen Stoklar Sıralandı");
}
// What the two stock boxes show while no card is chosen, and their hints.
inline const QString BundleIdle = QStringLiteral("Kampanya İçin Oluşturulan Stok Seç");
inline const QString ItemIdle = QStringLiteral("Kampanyaya Eklenecek Stok Seç");
inline const QString BundleHint = QStringLiteral(
    "Öncelikle stok kartından istenilen kampanya ile ilgili stok kaydı(kampanya ile ilgili isim) oluşturulmalıdır. ");
inline const QString ItemHint =
    QStringLiteral("Yukarıda seçilen kampanya ile ilişkili(kampanyaya eklenecek) stok kartı seç.");
inline const QString DescriptionHint = QStringLiteral("Kampanya ile ilgili açıklama");
} // namespace CampaignText

// CampaignEditMode: one record, a campaign or an item, is open at a time.
enum class CampaignEditMode { Idle, New, Change }; // "", "Yeni Kayıt", "Kayıt Değiştir"

// CheckCampaignBusy: the refusal of every new, change and delete while a
// record is open.
std::optional<QString> CheckCampaignBusy(CampaignEditMode mode);

// What a card is chosen for: a campaign's bundle card, or an item of the
// campaign `campaignId`.
struct CampaignStockUse {
    bool bundle = false;
    qint64 campaignId = 0; // the item's campaign
    static CampaignStockUse asBundle() { return {true, 0}; }
    static CampaignStockUse asItemOf(qint64 id) { return {false, id}; }
};

// CheckCampaignStock: the refusal of card `stockId` for `use`, nothing when
// it may be used. A bundle card is nobody's bundle or item again; a card is
// an item of one campaign at most once, and may be an item of several
// campaigns. A bundle card is refused when it is an item of any campaign.
std::optional<QString> CheckCampaignStock(Database& db, qint64 stockId, const CampaignStockUse& use);

// A refusal of a save: an information message, or a warning.
struct CampaignRefusal {
    QString text;
    bool warning = false;
    bool operator==(const CampaignRefusal&) const = default;
};

// What a save did: refused (nothing written), or written with the row's ID.
struct CampaignSaveResult {
    std::optional<CampaignRefusal> refusal;
    qint64 id = 0;
};

// A campaign as its edit panel holds it.
struct CampaignDraft {
    CampaignEditMode mode = CampaignEditMode::New;
    qint64 campaignId = 0; // the changed campaign
    qint64 oldStockId = 0; // its bundle card when the change began
    qint64 stockId = 0;    // the chosen bundle card; 0: none chosen
    QString stockName;     // that card's name, kept with the campaign
    QString description;
};

// Saves a new or changed campaign after its checks, in one posting: the new
// bundle card marked (KampanyaID 1), a changed one's old card unmarked
// (NULL). The campaign's items are untouched. Errors raise, nothing written.
CampaignSaveResult SaveCampaign(Database& db, const CampaignDraft& draft);

// Deletes a campaign with its items; its bundle card becomes a plain card
// (KampanyaID 0). One posting; errors raise.
void DeleteCampaign(Database& db, qint64 campaignId);

// An item as its edit panel holds it.
struct CampaignItemDraft {
    CampaignEditMode mode = CampaignEditMode::New;
    qint64 campaignId = 0; // the campaign the item belongs to
    qint64 itemId = 0;     // the changed item
    qint64 oldStockId = 0; // its card when the change began
    qint64 stockId = 0;    // the chosen card; 0: none chosen
    QString stockName;
    std::optional<Quantity> miktar;     // empty counts as 0
    std::optional<Money> satisFiyati;   // the campaign price; empty counts as 0
};

// Saves a new or changed item after its checks, in one posting. Quantity
// times price, and from the campaign's second item on the quantity total
// times the price total, are held within the limit of the largest amount
// the file keeps exactly. Errors raise, nothing written.
CampaignSaveResult SaveCampaignItem(Database& db, const CampaignItemDraft& draft);

// Deletes one item. One posting; errors raise.
void DeleteCampaignItem(Database& db, qint64 itemId);

} // namespace ferlo
