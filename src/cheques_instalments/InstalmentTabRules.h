#pragma once

#include "cheques_instalments/InstalmentRecords.h"
#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

class Database;

// The messages of the instalment tab.
namespace InstalmentTabText {
inline const QString RowsDeleted = QStringLiteral("Bu Kaydın Taksit Kaydı Silinmiş, Ekleyiniz!");
inline const QString TotalsDiffer = QStringLiteral("Bu Kaydın Tutarı İle Taksitleri Toplamı Eşit Değil! Düzeltiniz.");
inline const QString OverCollected =
    QStringLiteral("Bu Kaydın Toplam Alacak(Tahsilat) Tutarı Toplam Borç Tutarından Fazla!");
inline const QString OverPaid = QStringLiteral("Bu Kaydın Toplam Borç(Ödeme) Tutarı Toplam Alacak Tutarından Fazla!");
inline const QString RowDeleteQuestion = QStringLiteral("İşlem Silinecek ?");
inline const QString Collect = QStringLiteral("Tahsilat Yap");
inline const QString Pay = QStringLiteral("Ödeme Yap");
} // namespace InstalmentTabText

// What the check of the plan in view finds.
struct InstalmentPlanCheck {
    QStringList warnings; // shown in this order
    // The plan's instalments differ from its amount, or it is over-settled:
    // the person is held on it until it is corrected.
    bool unbalanced = false;
    // A warning was given: no collection or payment on the plan.
    bool problem = false;
    // The total box of the plan's side is shown red (its instalments are
    // missing or do not add up); nothing: both boxes in their own colour.
    std::optional<PlanSide> redBox;
};

// CheckInstalmentPlan: the plan against the sums of its rows. A plan
// without any instalment on its side, or whose instalments differ from its
// amount, is unbalanced with its side's box red; a plan whose settlements
// exceed its instalments is unbalanced too.
InstalmentPlanCheck CheckInstalmentPlan(const InstalmentPlanRecord& plan, const InstalmentPlanTotals& totals);

// The collect/pay button as the selected row leaves it: enabled, with its
// hint, when the plan passed its check and something remains to settle.
struct CollectPayButton {
    bool enabled = false;
    QString hint;
};
CollectPayButton InstalmentCollectPayButton(bool planProblem, const InstalmentPlanTotals& totals,
                                            const std::optional<InstalmentLineRecord>& row);

// The plans of account `cariId`, and the rows of plan `planId`: what the
// instalment tab's two grids show.
BoundSql AccountInstalmentPlans(qint64 cariId);
BoundSql InstalmentPlanLines(qint64 planId);

// Deletes row `lineId` of a plan in one posting: the row, and for a
// settlement its money row (BankaData or KasaData, by the settlement's
// code) with that bank account's or cash box's balance; the account of the
// plan is recomputed. False, with nothing written, when the row is gone.
// Errors roll back and raise.
bool DeleteInstalmentLine(Database& db, qint64 lineId, const QDate& today = QDate::currentDate());

// Where a go-to leads: the plans to show, the account they belong to and
// the row to stand on.
struct InstalmentGoTo {
    BoundSql plans;
    qint64 cariId = 0;
    std::optional<qint64> lineId;
};

// The invoice plan of document `fistKod`, or the plan of settlement code
// `taksitlerKod` with that settlement as its row; `cariId` 0 stands for the
// plan's own account. Nothing when the plan or the settlement is gone and
// no account is given.
std::optional<InstalmentGoTo> FindInstalmentGoTo(Database& db, std::optional<qint64> fistKod,
                                                 std::optional<qint64> taksitlerKod, qint64 cariId);

} // namespace ferlo
