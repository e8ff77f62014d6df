#pragma once

#include "cash_bank/CashBankLedger.h"
#include "store/CardText.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ferlo {

class Database;

// The card of a cash box (a row of Kasa) as its window edits it. The
// totals are never written here: a new card's stay NULL until its first
// recomputation.
struct CashBoxCard {
    QDate Tarih;
    QString KasaAdi;  // stored in Turkish capitals
    QString Aciklama;
};

// The card of a bank account (a row of Banka) as its window edits it.
struct BankCard {
    QDate Tarih;
    QString HesapAdi, BankaAdi, Sube, Yetkili, Tel, HNo, Adres, BNot;
};

// The messages of the cards, the cash box's and the bank's twins.
namespace PlaceCardText {
inline const QString CashBoxLimit = QStringLiteral("Kasa Kayıt Sınırına Ulaşıldı.");
inline const QString BankLimit = QStringLiteral("Banka Kayıt Sınırına Ulaşıldı.");
inline const QString CashBoxNameRequired = QStringLiteral("\"Kasa Adı\" Kısmını Doldurmalısınız!");
inline const QString BankNameRequired = QStringLiteral("\"Banka Adı\" Kısmını Doldurmalısınız!");
inline const QString MainCashBox = QStringLiteral("Ana Kasa Silinemez! Değiştirilebilir.");
inline const QString MainBank = QStringLiteral("Ana Banka Silinemez! Değiştirilebilir.");
inline const QString CashBoxUsed = QStringLiteral("Bu Kasa Hareket Görmüş Silinemez.");
inline const QString BankUsed = QStringLiteral("Bu Banka Hareket Görmüş Silinemez.");
inline const QString CashBoxDeleteQuestion = QStringLiteral("Kasa Geri Dönüşümsüz Olarak Silinecek ?");
inline const QString BankDeleteQuestion = QStringLiteral("Banka Geri Dönüşümsüz Olarak Silinecek ?");
} // namespace PlaceCardText

// A table holds at most this many cards and one more: a new card is refused
// while it counts more than this.
inline constexpr qint64 PlaceCardLimit = 125;

// The limit message of the ledger's cards when a new card is refused (the
// table counts more than PlaceCardLimit rows); nothing when one may be added.
std::optional<QString> NewPlaceCardRefusal(Database& db, Ledger ledger);

// Why the card cannot be saved (the trimmed name is required); nothing when
// it can.
std::optional<QString> CheckCashBoxCard(const CashBoxCard& card);
std::optional<QString> CheckBankCard(const BankCard& card);

// The card of `id`; nothing when there is no such card.
std::optional<CashBoxCard> LoadCashBoxCard(Database& db, qint64 id);
std::optional<BankCard> LoadBankCard(Database& db, qint64 id);

// Inserts a new card (every text trimmed, the names in Turkish capitals) and
// returns its ID. Refuses (CardRefused) before writing anything when the
// check above does or the table is full. A posting: it joins the open
// transaction, otherwise it commits by itself.
qint64 SaveNewCashBox(Database& db, const CashBoxCard& card);
qint64 SaveNewBank(Database& db, const BankCard& card);

// Rewrites the card of `id` (its totals and movements stay); the same
// refusal, trimming and transaction as the new card. An ID without a card
// raises StoreError.
void UpdateCashBox(Database& db, qint64 id, const CashBoxCard& card);
void UpdateBank(Database& db, qint64 id, const BankCard& card);

// Why the card of `id` cannot be deleted, checked in this order: the main
// card (ID 1), then a card with any movement row; nothing when it can.
std::optional<QString> PlaceDeletionRefusal(Database& db, Ledger ledger, qint64 id);
// The question asked before a card is deleted.
QString PlaceDeletionQuestion(Ledger ledger);

// Deletes the card of `id`; refuses (CardRefused) when PlaceDeletionRefusal
// does. A posting, as the saves.
void DeletePlaceCard(Database& db, Ledger ledger, qint64 id);

// The current place after card `deleted` is gone: the current one stays
// unless it was deleted; then the default, or 1 when the default was the one
// deleted.
qint64 CurrentPlaceAfterDeletion(qint64 current, qint64 defaultId, qint64 deleted);

// The name of a cash box (KasaAdi) or bank account (BankaAdi) as stored now;
// nothing when the card is gone.
std::optional<QString> StoredPlaceName(Database& db, Ledger ledger, qint64 id);

} // namespace ferlo
