#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace ferlo {

class ListTab;
class Shell;

// The account statement ("Cari Hesabı"), its movement and due lists, and
// the windows they open. Each is built in its own file; this header is
// where they meet.

// The bank and cash vouchers of the statement's money menu (Ctrl+3..8).
enum class PlaceVoucherItem {
    GelenHavaleEft,      // "Gelen Havale / Eft"
    GonderilenHavaleEft, // "Gönderilen Havale / Eft"
    KKartiIleTahsilat,   // "Kredi Kartı İle Tahsilat"
    KKartiIleOdeme,      // "Kredi Kartı İle Ödeme"
    NakitTahsilat,       // "Nakit Tahsilat"
    NakitOdeme,          // "Nakit Ödeme"
};

// Where the statement leads into other subsystems' windows; main.cpp fills
// these when it installs them. An unset link: its button stays disabled.
struct StatementLinks {
    std::function<void(qint64 kod)> goToInvoice;                 // GoToInvoice by the document's code
    // The cash (bank) movement found by the first key given (the movement's
    // Kod, its document's FistKod, its paper's CekSenKod); false when none.
    std::function<bool(std::optional<qint64> kod, std::optional<qint64> fistKod, std::optional<qint64> cekSenKod)>
        goToCashMovement, goToBankMovement;
    // Change and delete of the cash (bank) movement of voucher code `kod`, by
    // the cash and bank routines.
    std::function<void(qint64 kod)> changeCashMovement, deleteCashMovement;
    std::function<void(qint64 kod)> changeBankMovement, deleteBankMovement;
    // Delete of a document's cash (bank) payment row, found by the
    // document's code (its account row carries KasaKod / BankaKod 0).
    std::function<void(qint64 fistKod)> deleteCashPayment, deleteBankPayment;
    std::function<void(qint64 fistKod)> goToDocumentCheque;     // GoToCheque by the document's code
    std::function<void(qint64 fistKod)> goToSplitPayment;       // the "Nakit-K.Kartı" chooser
    std::function<void(qint64 kod)> goToCheque;                 // the cheques issue fills it
    std::function<void(qint64 cariId)> openAccountSummary;      // Ctrl+P: the HTML summary page
    // A new bank or cash voucher of the current account (the money menu).
    std::function<void(PlaceVoucherItem item)> openPlaceVoucher;
    // The printed collection (`collection`) or payment receipt of `amount`
    // on account `cariId`, by the installed receipts.
    std::function<void(Shell&, qint64 cariId, Money amount, bool collection)> printReceipt;
};
StatementLinks& AccountStatementLinks();

// "İlgili Dekonta Git" of the movement and due lists: the statement showing
// that one row of the account (GoToMovement). The statement fills it when
// it is installed; unset, the item does nothing.
std::function<void(qint64 dataId, qint64 cariId, const QString& unvan)>& StatementGoToMovement();

// "Bu Borcu Tahsil Et" / "Bu Alacağı Öde" of the statement's due row
// `dataId` (ToolButton22Click).
void SettleDueRow(Shell& shell, qint64 dataId);

// "Vade Farkı Hesapla": the surcharge calculator page; opened from the due
// list with the row's due date and amount at rate 1,5, and from the
// instalment plan with a rate and an amount.
void OpenSurchargeCalculator(Shell& shell, std::optional<QDate> dueDate, std::optional<Money> amount,
                             std::optional<Money> rate = std::nullopt);

// Change and delete of the statement's current row (ToolButton8Click,
// ToolButton9Click): a hand-made voucher here, any other row referred to
// its source.
void ChangeStatementRow(Shell& shell, ListTab& statement);
void DeleteStatementRow(Shell& shell, ListTab& statement);

} // namespace ferlo
