#pragma once

#include "accounts/AccountVoucher.h"
#include "cash_bank/CashBankLedger.h"
#include "cash_bank/PlaceVoucher.h"
#include "cheques_instalments/InstalmentRecords.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// The collection or payment of an instalment plan through a bank account
// or a cash box: a money row in BankaData or KasaData and a settlement row
// in Taksitler, found from each other by Taksitler.Kod = TaksitlerKod.

// The messages of the settlement window.
namespace InstalmentSettlementText {
inline const QString& AmountEmpty = AccountSlipText::AmountEmpty;
inline const QString& AmountZeroQuestion = AccountSlipText::AmountZeroQuestion;
inline const QString& AmountNegative = AccountSlipText::AmountNegative;
inline const QString& BankEmpty = PlaceVoucherText::BankEmpty;
inline const QString& CashBoxEmpty = PlaceVoucherText::CashBoxEmpty;
inline const QString& PrinterReady = PlaceVoucherText::PrinterReady;
inline const QString RemainingExceeded = QStringLiteral("Taksit Kalanı Aşılıyor!");
inline const QString PlanTotalExceeded = QStringLiteral("Taksit Toplamı Aşılıyor!");
} // namespace InstalmentSettlementText

// The money row's direction that goes with the settlement row's column: a
// collection credits the account ("Alacak") and brings money in ("Giren"),
// a payment debits it ("Borc") and takes money out ("Cikan").
CashDirection settlementDirection(PlanSide column);

// The texts added to the descriptions when the page's names box is ticked:
// the settlement row names the place, the money row the account. Both are
// empty when it is not.
struct SettlementSuffixes {
    QString line;  // " ( " + place + " ) "
    QString money; // " ( " + account title + " ) "
};
SettlementSuffixes SettlementNameSuffixes(bool withNames, const QString& placeName, const QString& accountTitle);

// What the settlement window saves.
struct InstalmentSettlementEntry {
    Ledger ledger = Ledger::Bank;
    PlanSide column = PlanSide::Alacak; // the settlement row's amount column
    QString title;                      // a settlement kind of InstalmentLineType, both rows' Tur
    QDate tarih;
    QTime saat;
    QString aciklama;       // as typed; stored trimmed with the suffixes
    bool withNames = true;  // "Açıklamaya Banka/Kasa İsmini Ekle"
    QString placeName;      // the place box's text, for the settlement row's suffix
    qint64 placeId = 0;     // the bank account or cash box
    Money amount;           // stored rounded to two decimals, half to even
    bool saveTemplate = false;
    QDate today = QDate::currentDate();
};

// Why a new settlement of `amount` on plan `planId` would be refused: more
// than what is left of the plan (the plan's instalments less its
// settlements, whatever its side); an amount equal to it is accepted.
std::optional<QString> RemainingRefusal(Database& db, qint64 planId, Money amount);

// Why the change of settlement row `lineId` to `amount` would be refused:
// the plan's settled total with the difference added would exceed the
// plan's amount.
std::optional<QString> PlanTotalRefusal(Database& db, qint64 lineId, Money amount);

// A new settlement of plan `planId` in one posting: code K taken from the
// settlement sequence, the money row (TaksitlerKod K) and its place's
// balance, the settlement row (Kod K, BankaKod or KasaKod 0, no TaksitNo or
// Vade), the balance of the plan's own account, the template. Both rows
// name the plan's account. Nothing is written and the reason is returned
// when RemainingRefusal refuses; otherwise `lineId` gets the settlement
// row's ID. A plan that is gone, or a title that is no settlement kind of
// the ledger in the entry's direction, raises; errors roll back and raise.
std::optional<QString> SaveNewInstalmentSettlement(Database& db, qint64 planId, const InstalmentSettlementEntry& entry,
                                                   qint64* lineId = nullptr);

// The change of settlement row `lineId` in one posting: date, time,
// description and amount of both rows and the money row's place; the
// plan's account recomputed, the old place and the new one recomputed (once
// when they are the same), the template. Tur, Kod, CariID and TaksitID stay.
// Nothing is written and the reason is returned when PlanTotalRefusal
// refuses. A row that is gone or no settlement through the entry's ledger
// raises; errors roll back and raise.
std::optional<QString> ChangeInstalmentSettlement(Database& db, qint64 lineId, const InstalmentSettlementEntry& entry);

// The place of settlement code `kod`'s money row in `ledger` (BankaID or
// KasaID); nothing when there is no such row.
std::optional<qint64> SettlementPlace(Database& db, Ledger ledger, qint64 kod);

} // namespace ferlo
