#pragma once

#include "store/CardText.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace ferlo {

class Database;

// TAccountStatus
namespace AccountStatus {
inline const QString Aktif = QStringLiteral("Aktif");
inline const QString Pasif = QStringLiteral("Pasif");
} // namespace AccountStatus

// The columns of an account card (Cari) that the card window edits. The
// ledger totals (STarih, Borc, Alacak, Bakiye), OzelKod and Grup are never
// written here.
struct AccountCard {
    QDate Tarih;
    QString Unvan, Yetkili, Gsm, Tel, Fax, Adres, il, ilce, VergiDaire, VergiNo, EPosta, Web;
    // Risk limit, 0 on a new card; 0 switches the limit off. An emptied box
    // stores NULL.
    std::optional<Money> CLimit = Money();
    QString Hesap = AccountStatus::Aktif;
    QString CNot;
};

inline const QString MsgAccountTitleRequired = QStringLiteral("\"Ünvan\" Kısmı Doldurulmalıdır.");

// A card that cannot be saved; the message is for the user.
using AccountCardRefused = CardRefused;

// Why the card cannot be saved (the title, trimmed, is required); nothing
// when it can.
std::optional<QString> CheckAccountCard(const AccountCard& card);

// The card of account `id`; nothing when there is no such account.
std::optional<AccountCard> LoadAccountCard(Database& db, qint64 id);

// Inserts a new account and returns its ID. The title and the contact person
// are stored in Turkish capitals, every text trimmed (the status as given);
// the ledger totals stay NULL until the first posting. Refuses
// (AccountCardRefused) before writing anything when CheckAccountCard does.
qint64 SaveNewAccount(Database& db, const AccountCard& card);

// Rewrites the card of account `id` and copies its title into the account's
// invoices, dispatch notes, orders, quotations and cheques, on every change,
// in one transaction: a failure anywhere leaves everything as it was. The
// same refusal as SaveNewAccount; an ID without a card raises StoreError.
void UpdateAccount(Database& db, qint64 id, const AccountCard& card);

} // namespace ferlo
