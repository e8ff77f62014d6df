#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace ferlo {

class Database;

// The messages of the plan window's "Oluştur" and "Kaydet".
namespace InstalmentPlanText {
inline const QString AmountEmpty = QStringLiteral("\"Taksitlendirilecek Tutar\" Kısmı Boş ");
inline const QString CountEmpty = QStringLiteral("\"Taksit Sayısı\" Kısmı Boş ");
inline const QString CountZero = QStringLiteral("Taksit Sayısı \"0\" Olamaz!");
inline const QString CountTooHigh = QStringLiteral("\"Taksit Sayısı\" En Fazla 36 Olabilir ");
inline const QString InstalmentAmountInvalid =
    QStringLiteral("\"Taksit Tutarı\" Bölümünde Hatalı Miktar Girilmiş, Düzeltiniz. ");
inline const QString AmountNegative = QStringLiteral("Değiştirilen Tutar \"-\" Olamaz !");
inline const QString NotMade = QStringLiteral("Taksitlendirilme Yapılmamış ");
inline const QString AmountZero = QStringLiteral("\"Taksitlendirilecek Tutar\" \"0\" Olamaz!");
inline const QString TotalsDiffer =
    QStringLiteral("\"Taksitlendirilecek Tutar\" İle \"Taksit Tutarı Toplamı\" Birbiri İle Eşit Değil.");
inline const QString CountDiffers = QStringLiteral("Taksit Adedi Farklı");
// A plan with a collection or payment can be neither changed nor deleted.
inline const QString SettledChange =
    QStringLiteral("Tahsilat/Ödeme Yapılmış. Değişim İçin Öncelikle Tahsilat/Ödeme Silinmelidir.");
inline const QString SettledDelete = QStringLiteral("Tahsilat/Ödeme Yapılmış. Öncelikle Tahsilat/Ödeme Silinmelidir.");
inline const QString DeleteQuestion = QStringLiteral("Taksit Silinecek ?");
} // namespace InstalmentPlanText

// The most instalments one plan may have.
inline constexpr int MaxInstalmentCount = 36;

// The plan's side: "Borc", the account owes us; "Alacak", we owe the
// account. The side names the amount column of the plan and its instalments.
enum class PlanSide { Borc, Alacak };
const char* planSideColumn(PlanSide side);
// The kind of the plan's instalment rows: "Borç Dekontu" or "Alacak Dekontu".
QString instalmentKind(PlanSide side);

// One row of the instalment grid; an amount left empty is nothing.
struct Instalment {
    int siraNo = 0;
    QDate vade;
    std::optional<Money> tutar;
};

// Why "Oluştur" cannot make instalments from the amount (nothing when its
// box is empty) and the typed count; nothing when it can.
std::optional<QString> MakeInstalmentsRefusal(const std::optional<Money>& amount, const QString& countText);

// `count` instalments, one a month from `start` (the same day of the month,
// or the month's last day when it is shorter), each the amount / count
// rounded to two decimals (an exact half to the even cent). No remainder is
// moved onto any of them: the person corrects an instalment before saving.
std::vector<Instalment> MakeInstalments(Money amount, int count, const QDate& start);

// An instalment's amount as it is shown, summed and stored: rounded to two
// decimals (an exact half to the even cent); an empty amount is 0.
Money InstalmentAmount(const Instalment& row);

// The grid total: the rows' amounts (InstalmentAmount) added up.
Money InstalmentTotal(const std::vector<Instalment>& grid);

// What the plan window saves: a new account or invoice plan, or the change
// of a plan.
struct InstalmentPlanEntry {
    PlanSide side = PlanSide::Borc;
    QDate tarih;
    QTime saat;
    QString aciklama;
    qint64 cariId = 0;
    // A new invoice plan: the invoice's Kod (Taksit.FistKod).
    std::optional<qint64> invoiceKod;
    std::optional<Money> amount; // the amount to spread; nothing when empty
    QString countText;
    std::vector<Instalment> grid;
    bool gridTotalInvalid = false; // the grid total could not be computed
    QDate today = QDate::currentDate();
};

// Why the plan cannot be saved as it stands; nothing when it can.
std::optional<QString> PlanSaveRefusal(const InstalmentPlanEntry& entry);

// Saves a new plan in one posting: the Taksit header, one Taksitler row
// per grid row carrying the plan's ID from the instalment-plan sequence,
// the sequence moved on and the account's totals recomputed. An invoice
// plan takes over the invoice's debt: the invoice's Data rows go and the
// invoice's Durum becomes "Taksit". Inside an open posting (the payment
// window's document) it joins it and commits nothing. Nothing is written
// and the reason is returned when PlanSaveRefusal refuses; `planId` then
// stays untouched. Errors roll back and raise.
std::optional<QString> SaveNewInstalmentPlan(Database& db, const InstalmentPlanEntry& entry, qint64* planId = nullptr);

// One stored instalment of a plan: its Taksitler ID and the grid row it
// shows as.
struct StoredInstalment {
    qint64 id = 0;
    Instalment row;
};

// The instalments a change of plan `planId` works on: its first
// `takSayisi` instalment rows in ID order, numbered 1.. as the grid shows
// them. Instalments added one by one beyond them are left alone; fewer
// come back when instalments were deleted.
std::vector<StoredInstalment> ReadPlanInstalments(Database& db, qint64 planId, PlanSide side, int takSayisi);

// Saves the change of plan `planId` in one posting. With the count the plan
// was made with, the stored instalments (ReadPlanInstalments) take the
// grid's due dates and amounts pair by pair, keeping their numbers, dates
// and times; when fewer are stored than the count, they take the grid's
// numbers as well and the grid rows beyond them are inserted, each row
// written once. With another count they are deleted and the grid's rows
// inserted as instalments 1..n. Then the header takes the date, time,
// description, count and total, and the plan's own account is recomputed.
// The side and account are the plan's; `entry.side` and `entry.cariId` are
// not used. Refused, with nothing written, as PlanSaveRefusal refuses and
// when the plan has a collection or payment. Errors roll back and raise;
// a plan that is gone raises too.
std::optional<QString> SaveInstalmentPlanChange(Database& db, qint64 planId, const InstalmentPlanEntry& entry);

// Deletes plan `planId` with all its rows in one posting and recomputes
// its account. An invoice plan puts the invoice's debt back into the
// ledger as one Data row and leaves the invoice unpaid. False, with nothing
// written, when the plan is gone. Errors roll back and raise.
bool DeleteInstalmentPlan(Database& db, qint64 planId, const QDate& today = QDate::currentDate());

} // namespace ferlo
