/*
 * Carries out change and delete of a cash or bank movement row, and links the invoice list's
 * payment go-to targets to those rows. Change and delete read the row's links first, then let a
 * decision pick the path: a voucher row opens its slip in change mode, while other rows ask and
 * then lead to the cheque, instalment or other-ledger record that made them. Cheque-case deletes
 * run through the cheque list's delete held in CashBankPaperLinks. CashBankPaperLinks and
 * PlaceMovementRouting are process-wide function-local statics that other code fills or replaces;
 * a link left empty makes its step do nothing. The list-level entry points check the right and
 * hide the totals before calling the row-level routines, which check the right again so they can
 * be called on their own.
 */
#include "cash_bank/windows/PlaceMovementActions.h"

#include "cash_bank/PlaceMovementChanges.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/TFormGunlukGelir.h"
#include "cash_bank/windows/TFormOdemeHesabinaGit.h"
#include "session/Session.h"
#include "stock_docs/DocumentListActions.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "store/Database.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

namespace ferlo {

namespace {

Database& companyFile(Shell& shell)
{
    // Dereferences the session's database pointer without a check, so every caller relies on a
    // session with an open database.
    return *shell.session().db();
}

// The money-operations right of the ledger: KasaHesap or BankaHesap.
const QString& rightOf(Shell& shell, Ledger ledger)
{
    const TCurrentUser& user = shell.session().currentUser();
    // Returns a reference into the current user, so MayAddOrChange or MayDelete reads the right as
    // the session holds it at that moment.
    return ledger == Ledger::Cash ? user.KasaHesap : user.BankaHesap;
}

Ledger otherLedger(Ledger ledger)
{
    return ledger == Ledger::Cash ? Ledger::Bank : Ledger::Cash;
}

bool isChequeCase(DeleteCase c)
{
    // These are the two delete cases undone through the cheque list's delete (deleteByCheque)
    // rather than through DeleteMovementWithLinks.
    return c == DeleteCase::ChequeSettlement || c == DeleteCase::DocumentCheque;
}

// Asks before going to the record that made the row, and goes on OK.
void referTo(Shell& shell, Ledger ledger, const ChangeDecision& d)
{
    if (!Confirm(d.question, shell.mainWidget()))
        return;
    const PaperLinks& papers = CashBankPaperLinks();
    // Each paper route runs only when its link was installed, so an OK on an unset link does
    // nothing. The Voucher case never arrives here, because ChangePlaceMovementRow opens the
    // voucher itself.
    switch (d.route) {
    case ChangeRoute::DocumentCheque:
        if (papers.goToDocumentCheque)
            papers.goToDocumentCheque(d.key);
        break;
    case ChangeRoute::Cheque:
        if (papers.goToCheque)
            papers.goToCheque(d.key);
        break;
    case ChangeRoute::Instalment:
        if (papers.goToInstalment)
            papers.goToInstalment(d.key);
        break;
    case ChangeRoute::OtherPlace:
        // A row made by the other ledger leads to that ledger's list, found by its Kod (d.key). A
        // cash row therefore leads to the bank list, and a bank row to the cash list.
        PlaceMovementRouting().goToMovement(shell, otherLedger(ledger), d.key, std::nullopt);
        break;
    case ChangeRoute::Voucher:
        break;
    }
}

// The cheque list's delete of the paper a settlement row was made by; true
// when it went ahead.
bool deleteByCheque(Shell& shell, const MovementLinks& links)
{
    // When the row's paper cannot be found, the user is told the row is not recognised, and the
    // row counts as not deleted.
    const std::optional<qint64> paper = ChequeOfMovement(companyFile(shell), links);
    if (!paper) {
        Information(PlaceMovementText::NotRecognised, shell.mainWidget());
        return false;
    }
    const PaperLinks& papers = CashBankPaperLinks();
    // An unset delete link gives false, so the caller does not move the selection.
    return papers.deleteChequeSettlement && papers.deleteChequeSettlement(*paper);
}

// After a delete the list stands on the nearest of its rows at or before
// the deleted one.
void standOnEarlierRow(Shell& shell, ListTab& list, qint64 id)
{
    // A closed model has no query to search in, so the selection is left as it is.
    if (!list.model()->isOpen())
        return;
    const qint64 nearest = NearestEarlierListRow(companyFile(shell), list.model()->query(), id);
    // A result of 0 or below means no earlier row was found, and the selection is not moved.
    if (nearest > 0)
        list.selectId(nearest);
}

} // namespace

PaperLinks& CashBankPaperLinks()
{
    // A single instance for the process, created on first use with all four links empty.
    static PaperLinks links;
    return links;
}

PlaceMovementRoutes& PlaceMovementRouting()
{
    // openVoucher passes an empty column and SlipOperation::Giris, which a change-mode slip does
    // not read. goToMovement searches by Kod or FistKod only and never by paper code.
    static PlaceMovementRoutes routes{
        [](Shell& shell, Ledger ledger, const QString& kind, qint64 rowId) {
            if (ledger == Ledger::Cash)
                OpenCashSlip(shell, QString(), kind, SlipMode::Change, SlipOperation::Giris, rowId);
            else
                OpenBankSlip(shell, QString(), kind, SlipMode::Change, SlipOperation::Giris, rowId);
        },
        [](Shell& shell, Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod) {
            return ledger == Ledger::Cash ? GoToCashMovement(shell, kod, fistKod, std::nullopt)
                                          : GoToBankMovement(shell, kod, fistKod, std::nullopt);
        },
    };
    return routes;
}

void ChangePlaceMovement(Shell& shell, Ledger ledger, ListTab& list)
{
    // currentId is 0 or below when no row is current. The right is checked before hideTotals, so a
    // refused click leaves the list untouched.
    const qint64 id = list.currentId();
    if (id <= 0 || !MayAddOrChange(rightOf(shell, ledger)))
        return;
    list.hideTotals();
    ChangePlaceMovementRow(shell, ledger, id);
}

void ChangePlaceMovementRow(Shell& shell, Ledger ledger, qint64 id)
{
    // Checked again here because the by-code routines call this directly, without going through a
    // list.
    if (id <= 0 || !MayAddOrChange(rightOf(shell, ledger)))
        return;
    try {
        Database& db = companyFile(shell);
        const std::optional<MovementLinks> links = ReadMovementLinks(db, ledger, id);
        // A row whose links cannot be read is passed over with no message.
        if (!links)
            return;
        const std::optional<ChangeDecision> decision = DecideChange(db, ledger, *links);
        if (!decision)
            return; // an instalment row whose line is gone
        if (decision->route == ChangeRoute::Voucher)
            PlaceMovementRouting().openVoucher(shell, ledger, links->tur, id);
        else
            referTo(shell, ledger, *decision);
    } catch (const std::exception& e) {
        // The error tag differs by ledger. A std::exception from reading, deciding or the opened
        // windows ends up here.
        shell.ReportFailure(ledger == Ledger::Cash ? QStringLiteral("1tb89c_") : QStringLiteral("1tb74c_"), e,
                            shell.mainWidget());
    }
}

void DeletePlaceMovement(Shell& shell, Ledger ledger, ListTab& list)
{
    const qint64 id = list.currentId();
    if (id <= 0 || !MayDelete(rightOf(shell, ledger)))
        return;
    list.hideTotals();
    if (DeletePlaceMovementRow(shell, ledger, id))
        standOnEarlierRow(shell, list, id);
}

bool DeletePlaceMovementRow(Shell& shell, Ledger ledger, qint64 id)
{
    if (id <= 0 || !MayDelete(rightOf(shell, ledger)))
        return false;
    QWidget* parent = shell.mainWidget();
    try {
        Database& db = companyFile(shell);
        const std::optional<MovementLinks> links = ReadMovementLinks(db, ledger, id);
        // A row that cannot be read becomes DeleteCase::None and gets the not-recognised message.
        // Because of this, the *links below is only reached when links holds a value.
        const DeleteCase c = links ? DecideDelete(db, *links) : DeleteCase::None;
        // Instalment rows are never deleted here. On OK the user is taken to the instalment plan,
        // and returning false keeps the list's selection in place.
        if (c == DeleteCase::Instalment) {
            if (Confirm(PlaceMovementText::InstalmentDelete, parent) && CashBankPaperLinks().goToInstalment)
                CashBankPaperLinks().goToInstalment(*links->taksitlerKod);
            return false;
        }
        // A row whose links name no known record is left alone, unasked.
        if (c == DeleteCase::None) {
            Information(PlaceMovementText::NotRecognised, parent);
            return false;
        }
        // The question comes only after a deletable case is known; Cancel returns without touching
        // the database.
        if (!WarningOkCancel(PlaceMovementText::DeleteQuestion, parent))
            return false;
        bool deleted = false;
        if (isChequeCase(c)) {
            deleted = deleteByCheque(shell, *links);
        } else {
            // A count of 0 deleted rows means the links matched nothing. deleteByCheque shows its
            // own message only when no paper is found.
            deleted = DeleteMovementWithLinks(db, ledger, *links) > 0;
            if (!deleted)
                Information(PlaceMovementText::NotRecognised, parent);
        }
        return deleted;
    } catch (const std::exception& e) {
        // The views are refreshed before the failure is reported, so the lists reread what the
        // database holds after the failure.
        shell.RefreshViews();
        shell.ReportFailure(ledger == Ledger::Cash ? QStringLiteral("1tb91c_") : QStringLiteral("1tb75c_"), e,
                            parent);
        return false;
    }
}

void GoToSplitPayment(Shell& shell, qint64 fistKod)
{
    // The chooser runs modally and its choice is read after it closes. None, which Escape gives,
    // leads nowhere.
    TFormOdemeHesabinaGit chooser(shell.mainWidget());
    ExecModal(chooser);
    switch (chooser.choice()) {
    case TFormOdemeHesabinaGit::Choice::CashRow:
        // Both rows are found by the document's code alone, with Kod left empty.
        PlaceMovementRouting().goToMovement(shell, Ledger::Cash, std::nullopt, fistKod);
        break;
    case TFormOdemeHesabinaGit::Choice::BankRow:
        PlaceMovementRouting().goToMovement(shell, Ledger::Bank, std::nullopt, fistKod);
        break;
    case TFormOdemeHesabinaGit::Choice::None:
        break;
    }
}

void LinkCashBankToInvoices(Shell& shell, InvoiceListLinks& links)
{
    // slot returns a reference into goToPayment at the kind's enum value, so each assignment below
    // replaces the link for that kind.
    auto slot = [&links](InvoicePaymentKind kind) -> auto& { return links.goToPayment[std::size_t(kind)]; };
    // shell is captured by reference, so the Shell must outlive the invoice list's links. Each
    // link ignores its second argument and searches the invoice's code as the movement's FistKod.
    auto toRow = [&shell](Ledger ledger) {
        return [&shell, ledger](qint64 kod, qint64) { PlaceMovementRouting().goToMovement(shell, ledger, std::nullopt, kod); };
    };
    slot(InvoicePaymentKind::Cash) = toRow(Ledger::Cash);
    slot(InvoicePaymentKind::CreditCard) = toRow(Ledger::Bank);
    slot(InvoicePaymentKind::Transfer) = toRow(Ledger::Bank);
    // The split payment leaves the choice of ledger to GoToSplitPayment's chooser.
    slot(InvoicePaymentKind::CashAndCard) = [&shell](qint64 kod, qint64) { GoToSplitPayment(shell, kod); };

    // The papers lead into windows of their own; without them the kinds
    // stay unlinked (their go-to disabled). The instalment plan of an invoice
    // is linked by the instalment windows.
    const PaperLinks& papers = CashBankPaperLinks();
    // The link is tested once, at link time: a document-cheque link installed later does not reach
    // these two kinds.
    if (papers.goToDocumentCheque) {
        // The call goes through CashBankPaperLinks at click time, so a later replacement of the
        // link is the one used.
        auto toPaper = [](qint64 kod, qint64) { CashBankPaperLinks().goToDocumentCheque(kod); };
        slot(InvoicePaymentKind::Cheque) = toPaper;
        slot(InvoicePaymentKind::Note) = toPaper;
    }

    links.openDailyIncome = [&shell] { OpenDailyIncome(shell); };
}

void OpenDailyIncome(Shell& shell)
{
    // Users who are not administrators get nothing, not even a message.
    if (!shell.session().currentUser().isAdministrator())
        return;
    try {
        TFormGunlukGelir window(shell, shell.mainWidget());
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1mikz_"), e);
    }
}

} // namespace ferlo
