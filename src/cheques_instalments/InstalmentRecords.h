#pragma once

#include "cheques_instalments/InstalmentPlan.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// TInstalmentLineType: the values of Taksitler.Tur. The two instalment
// kinds stand on the plan's side; the six settlements on the other side.
namespace InstalmentLineType {
inline const QString BorcDekontu = QStringLiteral("Borç Dekontu");
inline const QString AlacakDekontu = QStringLiteral("Alacak Dekontu");
inline const QString GelenHavale = QStringLiteral("Gelen Havale/Eft");
inline const QString GonderilenHavale = QStringLiteral("Gönderilen Havale/Eft");
inline const QString KartTahsilat = QStringLiteral("K.Kartı İle Tahsilat");
inline const QString KartOdeme = QStringLiteral("K.Kartı İle Ödeme");
inline const QString NakitTahsilat = QStringLiteral("Nakit Tahsilat");
inline const QString NakitOdeme = QStringLiteral("Nakit Ödeme");
} // namespace InstalmentLineType

// An instalment row, not a settlement: "Borç Dekontu" or "Alacak Dekontu".
bool isInstalmentKind(const QString& tur);

// One plan header (a Taksit row).
struct InstalmentPlanRecord {
    qint64 id = 0;
    QDate tarih;
    QTime saat;
    QString aciklama;
    int takSayisi = 0;
    std::optional<Money> borc;
    std::optional<Money> alacak;
    qint64 cariId = 0;
    std::optional<qint64> fistKod; // the invoice of an invoice plan

    // "Borc" when Borc is set, else "Alacak".
    PlanSide side() const { return borc ? PlanSide::Borc : PlanSide::Alacak; }
    // The plan amount: the side column's value.
    Money amount() const { return borc ? *borc : alacak.value_or(Money()); }
    bool invoicePlan() const { return fistKod.has_value(); }
};

// One row of a plan (a Taksitler row): an instalment or a settlement.
struct InstalmentLineRecord {
    qint64 id = 0;
    std::optional<qint64> kod;      // the settlement code; none on instalments
    std::optional<qint64> taksitNo; // none on settlements
    QDate tarih;
    QTime saat;
    QString tur;
    QString aciklama;
    std::optional<Money> borc;
    std::optional<Money> alacak;
    QDate vade; // invalid: none
    qint64 cariId = 0;
    qint64 taksitId = 0;
    std::optional<qint64> bankaKod; // 0 on a bank settlement
    std::optional<qint64> kasaKod;  // 0 on a cash settlement

    bool instalment() const { return isInstalmentKind(tur); }
    bool bankSettlement() const { return bankaKod.has_value(); }
    bool cashSettlement() const { return !bankaKod && kasaKod.has_value(); }
    // The amount in the row's column: Borc when set, else Alacak.
    Money amount() const { return borc ? *borc : alacak.value_or(Money()); }
};

// The plan or row of that ID; nothing when it is gone.
std::optional<InstalmentPlanRecord> ReadInstalmentPlan(Database& db, qint64 planId);
std::optional<InstalmentLineRecord> ReadInstalmentLine(Database& db, qint64 lineId);

// The sums of a plan's rows (MemTaksitler): kalan = borc − alacak. A side
// without rows sums to 0; `borcRows` / `alacakRows` tell whether any row
// has a value in that column (the plan check needs "no row at all").
struct InstalmentPlanTotals {
    Money borc;
    Money alacak;
    bool borcRows = false;
    bool alacakRows = false;
    Money kalan() const { return borc - alacak; }
    // What the other side has received: the settled total of a plan.
    Money settled(PlanSide side) const { return side == PlanSide::Borc ? alacak : borc; }
    Money instalments(PlanSide side) const { return side == PlanSide::Borc ? borc : alacak; }
};
InstalmentPlanTotals SumInstalmentPlan(Database& db, qint64 planId);

// The plan totals of an account (the plan tab's "Toplam Taksitli Borç" and
// "Toplam Taksitli Alacak"): the sums of its Taksit headers.
struct AccountInstalmentTotals {
    Money borc;
    Money alacak;
};
AccountInstalmentTotals SumAccountInstalmentPlans(Database& db, qint64 cariId);

// The plan has a collection or payment: a row on the side opposite to the
// plan's (its settled total is not 0).
bool InstalmentPlanSettled(Database& db, const InstalmentPlanRecord& plan);

} // namespace ferlo
