#pragma once

#include "cheques_instalments/InstalmentRecords.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// One instalment of a plan added or changed by hand (the line window). The
// amount checks and their texts are the account vouchers' (CheckSlipAmount,
// AccountSlipText in accounts/AccountVoucher.h).

// The line window's operation codes; a description template saved from the
// window keeps the code as its TurID.
enum class InstalmentSlipOperation { NewBorc = 9, NewAlacak = 10, Change = 11 };
// The code of a new instalment on a plan of `side`.
InstalmentSlipOperation newInstalmentOperation(PlanSide side);

// The ending written after the apostrophe of the "Düşülüyor" question: "dan"
// for "$" and "€", "den" for "₺", "tan" for "₼", nothing for any other
// currency text.
QString CurrencySuffix(const QString& currency);

// `Taksit Toplam Tutarı Olan "1000 ₺" Aşılıyor. Devam Edilsin mi?`
QString PlanTotalExceededQuestion(Money planAmount, const QString& currency);
// `Taksit Toplam Tutarı Olan 1000 ₺'den Düşülüyor. Devam Edilsin mi?`
QString PlanTotalReducedQuestion(Money planAmount, const QString& currency);

// The question to ask before the plan's instalments stop adding up to the
// plan amount, or nothing when they still do: the instalments of the row's
// column after the save (the plan's side for a new instalment; a changed
// row's stored amount taken out) against the plan amount. A new instalment
// on a plan already held as unbalanced asks nothing; a change always asks.
// `changed`: the row being changed, null for a new instalment.
std::optional<QString> PlanTotalQuestion(Database& db, const InstalmentPlanRecord& plan,
                                         const InstalmentLineRecord* changed, Money amount, bool planUnbalanced,
                                         const QString& currency);

// What the line window saves.
struct InstalmentSlipEntry {
    QString taksitNo; // the instalment number as typed (digits); empty: none
    QDate tarih;
    QTime saat;
    QString aciklama; // as typed; stored trimmed
    Money amount;     // stored rounded to two decimals, an exact half to even
    std::optional<QDate> vade;
    bool saveTemplate = false; // store the trimmed description in Temp
};

// The amount an instalment is stored with: rounded to two decimals, an
// exact half to the even cent.
inline Money instalmentAmount(Money typed)
{
    return typed.roundedTo2();
}

// Adds an instalment to plan `planId` in one posting: the row on the plan's
// side ("Borç Dekontu" in Borc or "Alacak Dekontu" in Alacak) with the
// plan's own account, the account recomputed, the template stored with the
// code 9 or 10. Returns the new row's ID. Refuses (StoreError, nothing
// written) a negative amount and a plan that is gone; errors roll back and
// raise.
qint64 SaveNewInstalment(Database& db, qint64 planId, const InstalmentSlipEntry& entry,
                         const QDate& today = QDate::currentDate());

// Rewrites instalment row `lineId` (number, date, time, description, the
// amount in its own column, due date; its kind, account and plan stay),
// recomputes the plan's account and stores the template with the code 11,
// in one posting. Refuses (StoreError, nothing written) a negative amount,
// a row that is gone and a settlement row.
void SaveChangedInstalment(Database& db, qint64 lineId, const InstalmentSlipEntry& entry,
                           const QDate& today = QDate::currentDate());

} // namespace ferlo
