#pragma once

#include "cash_bank/CashBankLedger.h"
#include "store/Money.h"

#include <QString>
#include <functional>
#include <optional>

namespace ferlo {

class ListTab;
class Shell;

// The money windows of cash boxes and bank accounts as the tabs, the
// account list and the invoice list reach them. Each is built in its own
// file; this header is where they meet.

// TCashBankSlipOperation: the new voucher a menu item opens.
enum class SlipOperation {
    Giris = 1,
    Cikis = 2,
    GelenHavaleEft = 3,
    GonderilenHavaleEft = 4,
    KKartiIleTahsilat = 5,
    KKartiIleOdeme = 6,
    BankayaYatirilan = 7,
    BankadanCekilen = 8,
    VirmanGirisi = 9,
    VirmanCikisi = 10,
    AcilisBorc = 11,
    AcilisAlacak = 12,
};

namespace SlipMode {
inline const QString New = QStringLiteral("Yeni Kayit");
inline const QString Change = QStringLiteral("Değiştir");
} // namespace SlipMode

// The voucher windows. A new voucher: the column ("Giren"/"Cikan"), the
// kind and the operation of the menu item. A change: the movement row
// `rowId` of the ledger, opened on its own page (column and operation are
// not read). Modal; a save commits, refreshes the views and closes.
void OpenCashSlip(Shell& shell, const QString& column, const QString& kind, const QString& mode,
                  SlipOperation operation, qint64 rowId = 0);
void OpenBankSlip(Shell& shell, const QString& column, const QString& kind, const QString& mode,
                  SlipOperation operation, qint64 rowId = 0);

// The receipts printed after a new account-page voucher (asked "Yazıcı
// Hazır Mı ?" when the settings record's MakbuzYaz is 0): a collection
// ("Giren") and a payment ("Cikan") of `amount` by account `cariId`, read
// after the voucher was committed. The account-statement windows install
// them; unset, nothing is printed.
class VoucherReceipts {
public:
    virtual ~VoucherReceipts() = default;
    virtual void PrintCollectionReceipt(Shell& shell, qint64 cariId, Money amount) = 0;
    virtual void PrintPaymentReceipt(Shell& shell, qint64 cariId, Money amount) = 0;
};
// The receipts the vouchers print through (not owned); null: none.
void SetVoucherReceipts(VoucherReceipts* receipts);
VoucherReceipts* InstalledVoucherReceipts();

// Where the money lists lead into the cheque and instalment windows, which
// fill these when they are installed; unset, the step does nothing (and its
// button stays disabled).
struct PaperLinks {
    std::function<void(qint64 kod)> goToCheque;          // GoToCheque: the paper of a code
    // GoToCheque by a document's code: the paper taken for the document
    // (its own Kod is 0 like every such paper's).
    std::function<void(qint64 fistKod)> goToDocumentCheque;
    // GoToInstalment: the plan of an instalment code (a document's code, a
    // settlement row's TaksitlerKod).
    std::function<void(qint64 kod)> goToInstalment;
    // The cheque list's delete of a paper (its settlement undone), asked by
    // a settlement row's delete; true when it went ahead.
    std::function<bool(qint64 cekSenetId)> deleteChequeSettlement;
};
PaperLinks& CashBankPaperLinks();

// GoToCashMovement / GoToBankMovement: the one-place list of the movements
// found by the first key given (the movement's Kod, its document's FistKod,
// its paper's CekSenKod), on its page; false, with "Bu Kasa Kaydı
// Silinmiş." ("Bu Banka Kaydı Silinmiş."), when none is found, the shown
// place kept.
bool GoToCashMovement(Shell& shell, std::optional<qint64> kod, std::optional<qint64> fistKod,
                      std::optional<qint64> cekSenKod);
bool GoToBankMovement(Shell& shell, std::optional<qint64> kod, std::optional<qint64> fistKod,
                      std::optional<qint64> cekSenKod);

// Change and delete of the current row of a one-place movement list
// (ToolButton89Click / ToolButton74Click, ToolButton91Click /
// ToolButton75Click).
void ChangePlaceMovement(Shell& shell, Ledger ledger, ListTab& list);
void DeletePlaceMovement(Shell& shell, Ledger ledger, ListTab& list);
// The same on movement row `id` of the ledger, wherever it is shown; the
// delete returns true when rows were deleted.
void ChangePlaceMovementRow(Shell& shell, Ledger ledger, qint64 id);
bool DeletePlaceMovementRow(Shell& shell, Ledger ledger, qint64 id);

// The same on the movement of voucher code `kod` (its first row by ID);
// "Bu Kasa Kaydı Silinmiş." ("Bu Banka Kaydı Silinmiş.") when there is none.
void ChangePlaceMovementByCode(Shell& shell, Ledger ledger, qint64 kod);
void DeletePlaceMovementByCode(Shell& shell, Ledger ledger, qint64 kod);
// "Bu Kasa Kaydı Silinmiş." ("Bu Banka Kaydı Silinmiş."): a movement looked
// for and not found.
QString PlaceMovementGoneText(Ledger ledger);
// The delete of the cash (bank) payment row of document `fistKod`, by the
// same routine.
void DeleteDocumentPayment(Shell& shell, Ledger ledger, qint64 fistKod);

} // namespace ferlo
