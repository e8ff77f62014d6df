/*
 * Opens the cash or bank place-voucher dialog, either as a new entry or as an edit of a stored
 * row, and keeps the program-wide voucher receipts pointer. OpenCashSlip and OpenBankSlip pass
 * their ledger to openSlip. For a new entry, openSlip fills the places from the session's current
 * place and the default other place, and lets pageOfOperation pick the page. For a change, it
 * loads the stored voucher. Either way, keepSelection then copies the window's places into the
 * session before the modal dialog runs, and any exception refreshes the views and is reported
 * under a tag that depends on the ledger.
 */
#include "cash_bank/windows/PlaceOperations.h"

#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementList.h"
#include "cash_bank/PlaceCards.h"
#include "cash_bank/windows/TFormPlaceDekont.h"
#include "session/Session.h"
#include "store/Database.h"
#include "ui/AmountBox.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QDate>
#include <QLineEdit>
#include <QTime>

namespace ferlo {

namespace {

// Written only by SetVoucherReceipts and read only by InstalledVoucherReceipts; it stays null
// until set, and this file never deletes it.
VoucherReceipts* g_receipts = nullptr;

// The page a new voucher of the menu item opens on.
VoucherPage pageOfOperation(SlipOperation operation)
{
    // Transfers in and out open on the transfer page; deposits to and withdrawals from the bank
    // open on the other-place page; wire and card operations open on the account page. Plain
    // entries, exits and opening balances break out of the switch, so they and any value not
    // listed get OwnPlace.
    switch (operation) {
    case SlipOperation::GelenHavaleEft:
    case SlipOperation::GonderilenHavaleEft:
    case SlipOperation::KKartiIleTahsilat:
    case SlipOperation::KKartiIleOdeme:
        return VoucherPage::Account;
    case SlipOperation::BankayaYatirilan:
    case SlipOperation::BankadanCekilen:
        return VoucherPage::OtherPlace;
    case SlipOperation::VirmanGirisi:
    case SlipOperation::VirmanCikisi:
        return VoucherPage::Transfer;
    case SlipOperation::Giris:
    case SlipOperation::Cikis:
    case SlipOperation::AcilisBorc:
    case SlipOperation::AcilisAlacak:
        break;
    }
    return VoucherPage::OwnPlace;
}

// A place card as stored now; none (ID 0, no name) when it is gone.
PaymentPlace storedPlace(Database& db, Ledger ledger, qint64 id)
{
    const std::optional<QString> name = StoredPlaceName(db, ledger, id);
    // An ID with no stored name yields the empty place, so the window never starts with an ID that
    // has no name beside it.
    return name ? PaymentPlace{id, *name} : PaymentPlace{};
}

// The window's places become the program-wide selected ones.
void keepSelection(Session& session, Ledger ledger, const PaymentPlace& place, const PaymentPlace& other,
                   const PaymentPlace& account)
{
    // For a bank voucher the window's Place is the bank and Other is the cash box, so the two are
    // swapped before they are written into the cash and bank fields.
    const PaymentPlace& cash = ledger == Ledger::Cash ? place : other;
    const PaymentPlace& bank = ledger == Ledger::Cash ? other : place;
    session.places.SelectedCashBoxID = cash.id;
    session.places.SelectedCashBoxName = cash.name;
    session.places.SelectedBankID = bank.id;
    session.places.SelectedBankName = bank.name;
    session.SelectedCariID = account.id;
    session.SelectedCariUnvan = account.name;
}

// Any mode other than SlipMode::Change opens a new entry, and then rowId is not used. In change
// mode, column, kind and operation are ignored and everything comes from the stored row.
void openSlip(Shell& shell, Ledger ledger, const QString& column, const QString& kind, const QString& mode,
              SlipOperation operation, qint64 rowId)
{
    // Both error paths below (the missing page and any exception) report under this
    // ledger-specific prefix.
    const QString errorTag = ledger == Ledger::Cash ? QStringLiteral("1oks_") : QStringLiteral("1obs_");
    try {
        Session& session = shell.session();
        Database& db = *session.db();
        // The dialog lives on the stack and runs modally in ExecModal, so it is destroyed when
        // openSlip returns.
        TFormPlaceDekont w(shell, ledger, shell.mainWidget());
        w.Mode = mode;

        if (mode != SlipMode::Change) {
            w.Kind = kind;
            w.setWindowTitle(kind);
            // Only the exact column text "Cikan" makes an outgoing voucher; any other text,
            // including an empty one, makes it incoming.
            w.Direction = column == QLatin1String("Cikan") ? CashDirection::Cikan : CashDirection::Giren;
            // A cash voucher starts on the shown cash box and the default
            // bank; a bank voucher on the shown bank and the default box.
            const PlaceSelection& places = session.places;
            const TProgramSettings& settings = session.settings();
            if (ledger == Ledger::Cash) {
                w.Place = storedPlace(db, Ledger::Cash, places.CurrentCashBoxID);
                w.Other = storedPlace(db, Ledger::Bank, settings.VarsayilanBanka);
            } else {
                w.Place = storedPlace(db, Ledger::Bank, places.CurrentBankID);
                w.Other = storedPlace(db, Ledger::Cash, settings.VarsayilanKasa);
            }
            // From the account list or the statement: the current account.
            if (VisibleAccountList(shell) || AccountStatementShown(shell))
                w.Account = PaymentPlace{session.CurrentAccountID, session.CurrentAccountUnvan};
            // The Place set above is cleared for transfers only after the page has been chosen;
            // the other pages keep it.
            const VoucherPage page = pageOfOperation(operation);
            if (page == VoucherPage::Transfer)
                w.Place = PaymentPlace{}; // both sides are chosen by the person
            w.showPage(page, QDate::currentDate(), QTime::currentTime());
        } else {
            // A missing row throws, so the catch below refreshes the views before reporting. A row
            // whose page is not found is reported with its kind appended, and no window is shown.
            const std::optional<OpenedRow> row = OpenPlaceVoucher(db, ledger, rowId);
            if (!row)
                throw StoreError(QStringLiteral("Değiştirilecek kayıt bulunamadı (ID %1).").arg(rowId));
            if (!row->pageFound) {
                shell.ReportError(errorTag + row->opened.voucher.kind + QStringLiteral("_"));
                return;
            }
            const OpenedVoucher& opened = row->opened;
            const PlaceVoucher& v = opened.voucher;
            w.Edited = opened;
            w.Kind = v.kind;
            w.Direction = v.direction;
            w.Place = v.place;
            w.Other = v.other;
            w.Target = v.target;
            w.Account = v.account;
            QString caption = v.kind + QStringLiteral(" Değiştir");
            // Vouchers made by a document get a marked caption and locked document fields.
            if (opened.byDocument()) {
                caption += QStringLiteral(" (Fatura İşlemi)");
                w.lockDocumentFields();
            }
            w.setWindowTitle(caption);
            w.showPage(v.page, v.tarih, v.saat);
            // Description and amount are written after showPage, into the page it has just made
            // current.
            w.current().description->setText(v.aciklama);
            w.current().amount->setValue(v.amount);
        }
        // Runs for both modes, before the dialog executes, so the session holds the places the
        // window starts with, not the ones the person later picks.
        keepSelection(session, ledger, w.Place, w.Other, w.Account);
        w.loadAllTemplates();
        ExecModal(w);
    } catch (const std::exception& e) {
        shell.RefreshViews();
        shell.ReportError(errorTag, e);
    }
}

} // namespace

void SetVoucherReceipts(VoucherReceipts* receipts)
{
    g_receipts = receipts;
}

VoucherReceipts* InstalledVoucherReceipts()
{
    return g_receipts;
}

// The cash and bank openers differ only in the ledger they pass.
void OpenCashSlip(Shell& shell, const QString& column, const QString& kind, const QString& mode,
                  SlipOperation operation, qint64 rowId)
{
    openSlip(shell, Ledger::Cash, column, kind, mode, operation, rowId);
}

void OpenBankSlip(Shell& shell, const QString& column, const QString& kind, const QString& mode,
                  SlipOperation operation, qint64 rowId)
{
    openSlip(shell, Ledger::Bank, column, kind, mode, operation, rowId);
}

} // namespace ferlo
