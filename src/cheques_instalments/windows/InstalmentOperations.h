#pragma once

#include "cheques_instalments/InstalmentRecords.h"
#include "store/Money.h"

#include <QString>
#include <optional>

namespace ferlo {

class ListTab;
class Shell;

// The instalment windows as the instalment tab and the payment window open
// them. Each window reads what it needs of the plan and the row again from
// the company file; the tab only names them.

// --- the plan window "TAKSİT" ---------------------------------------------

struct InstalmentPlanOpening {
    enum Mode { New, Change };
    Mode mode = New;
    PlanSide side = PlanSide::Borc;
    // New: the account of the plan (the account list's current row, or the
    // document's account for an invoice plan).
    qint64 cariId = 0;
    // New invoice plan: the invoice's Kod and the amount to spread (shown in
    // a disabled box). Without them the plan is an account plan.
    std::optional<qint64> invoiceKod;
    std::optional<Money> invoiceAmount;
    // Change: the plan to change.
    qint64 planId = 0;
};

// Shows the plan window modally; true when this opening saved the plan.
// An account plan (or a change) commits by itself; a failed save is
// rolled back, told and reported, and gives false. An invoice plan joins
// the document's open posting and commits nothing; its failed save is not
// told here but raised to the caller (the payment window), which discards
// the document.
bool OpenInstalmentPlan(Shell& shell, const InstalmentPlanOpening& opening);

// --- the line window "Yeni Taksit Ekle" / "Taksit Değiştir" ---------------

// Add (lineId 0) an instalment to plan `planId`, or change the instalment
// row `lineId` of it. `planUnbalanced`: the tab holds this plan as
// unbalanced (an addition then asks no plan-total question). Returns the
// ID of the row saved; nothing after "İptal", Esc or a failure.
std::optional<qint64> OpenInstalmentSlip(Shell& shell, qint64 planId, qint64 lineId, bool planUnbalanced);

// --- the settlement window ------------------------------------------------

struct InstalmentSettlementOpening {
    bool change = false;      // "Değiştir"; otherwise "Yeni Kayıt"
    QString column;           // "Borc" or "Alacak": the settlement row's column
    QString title;            // a TInstalmentLineType settlement kind
    QString direction;        // "Giren" or "Cikan": the money row's column
    bool bank = true;         // page 1 (bank account) or 2 (cash box)
    qint64 planId = 0;
    qint64 lineId = 0;        // the selected row (the one changed, or the instalment proposed)
};

// Shows the settlement window modally; the ID of the settlement row saved,
// nothing when nothing was saved.
std::optional<qint64> OpenInstalmentSettlement(Shell& shell, const InstalmentSettlementOpening& opening);

// --- the instalment tab and the movements tab -----------------------------

// "Taksit": the plans of the account list's current account with the rows
// of the plan in view, as a sub-tab of "Cari". Puts "Cari'nin Taksit
// Hesabını Aç" into the account list's menu.
ListTab* InstallInstalmentTab(Shell& shell);

// "Taksit Hareketler": the instalment rows of every account, today's by
// default, as a sub-tab of "Cari".
ListTab* InstallInstalmentMovements(Shell& shell);

// Shows one plan on the instalment tab: the invoice plan of document
// `fistKod`, or the plan of settlement code `taksitlerKod` with that row
// current; the account `cariId` narrowed in the account list.
void GoToInstalment(Shell& shell, std::optional<qint64> fistKod, std::optional<qint64> taksitlerKod, qint64 cariId);

} // namespace ferlo
