#pragma once

#include "cash_bank/CashBankLedger.h"

#include <QString>
#include <optional>

namespace ferlo {

class Shell;

// The cheque and note windows as the tab, the account list and the other
// subsystems reach them. Each is built in its own file; this header is where
// they meet.

// The card window ("Çek - Senet"): a new paper of `kind` (a ChequeKind), its
// account chosen in the card (`mode` 1), or the change of the paper `id`
// (`mode` 2). The ID of the paper saved; nothing when nothing was saved.
std::optional<qint64> OpenChequeCard(Shell& shell, int mode, const QString& kind, qint64 id = 0);
// The account list's "Çek - Senet İşlemleri" items: a new card of each kind.
void InstallChequeCardItems(Shell& shell);

// "&Kasadan Tahsilat / Ödeme" (Ctrl+K) and "&Bankadan Tahsilat / Ödeme"
// (Ctrl+B) of the paper `id`.
void OpenChequeSettlement(Shell& shell, Ledger ledger, qint64 id);
// The change of the settlement of the settled paper `id` (the tab's change
// of a settled row): date, time, description, a place of the same kind.
void OpenChequeSettlementChange(Shell& shell, qint64 id);
// The tab's delete (Ctrl+S) of the paper `id`: the census, the questions,
// the paper with its links or only its settlement.
void DeleteChequeWithLinks(Shell& shell, qint64 id);
// Lets the cash and bank lists' delete of a settlement's movement undo the
// paper's settlement (CashBankPaperLinks().deleteChequeSettlement).
void LinkChequeSettlement(Shell& shell);

// The cheque tab ("Çek - Senet") with its menus and keys; it also fills
// the cash, bank and invoice lists' links to papers.
void InstallChequeTab(Shell& shell);
// GoToCheque: the tab on the papers of code `kod` (or, for a document's
// papers, of `fistKod`); false with "Bu Çek-Senet Kaydı Silinmiş." when none.
bool GoToCheque(Shell& shell, std::optional<qint64> kod, std::optional<qint64> fistKod = std::nullopt);
// WarnDueCheques: the papers falling due, told after login.
void WarnDueCheques(Shell& shell);

} // namespace ferlo
