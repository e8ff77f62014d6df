#pragma once

#include "cash_bank/CashBankLedger.h"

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

// Where the money lists lead into the cheque and instalment windows, which
// fill these when they are installed; unset, the step does nothing (and its
// button stays disabled).
struct PaperLinks {
    std::function<void(qint64 kod)> goToCheque;          // GoToCheque: the paper of a code
    // GoToCheque by a document's code: the papers a document was paid with
    // (their money rows carry CekSenKod 0).
    std::function<void(qint64 fistKod)> goToChequeOfDocument;
    std::function<void(qint64 fistKod)> goToInstalment;  // GoToInstalment: a document's plan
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

} // namespace ferlo
