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

// The grid total, rounded to two decimals after every row; an empty amount
// counts 0.
Money InstalmentTotal(const std::vector<Instalment>& grid);

// What the plan window saves for a new account plan.
struct InstalmentPlanEntry {
    PlanSide side = PlanSide::Borc;
    QDate tarih;
    QTime saat;
    QString aciklama;
    qint64 cariId = 0;
    std::optional<Money> amount; // the amount to spread; nothing when empty
    QString countText;
    std::vector<Instalment> grid;
    bool gridTotalInvalid = false; // the grid total could not be computed
    QDate today = QDate::currentDate();
};

// Why the plan cannot be saved as it stands; nothing when it can.
std::optional<QString> PlanSaveRefusal(const InstalmentPlanEntry& entry);

// Saves a new account plan in one posting: the Taksit header, one
// Taksitler row per grid row carrying the plan's ID from the instalment-plan
// sequence, the sequence moved on and the account's totals recomputed.
// Nothing is written and the reason is returned when PlanSaveRefusal
// refuses; `planId` then stays untouched. Errors roll back and raise.
std::optional<QString> SaveNewInstalmentPlan(Database& db, const InstalmentPlanEntry& entry, qint64* planId = nullptr);

// Deletes plan `planId` with all its rows in one posting and recomputes
// its account. An invoice plan puts the invoice's debt back into the
// ledger as one Data row and leaves the invoice unpaid. False, with nothing
// written, when the plan is gone. Errors roll back and raise.
bool DeleteInstalmentPlan(Database& db, qint64 planId, const QDate& today = QDate::currentDate());

} // namespace ferlo
