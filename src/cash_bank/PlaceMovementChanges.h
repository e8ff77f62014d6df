#pragma once

#include "cash_bank/CashBankLedger.h"
#include "store/Money.h"
#include "store/Sequences.h"
#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace ferlo {

class Database;

// The link columns of one movement row of KasaData or BankaData: how it
// points at the record that made it and at its partner rows. The two
// ledgers have the same slots; the comments name the cash column first.
struct MovementLinks {
    qint64 id = 0;
    qint64 placeId = 0; // KasaID / BankaID: the row's own place
    QString tur;
    std::optional<qint64> kod;             // Kod
    std::optional<qint64> transferPlaceId; // VirKasaID / VirBankaID
    std::optional<qint64> cariId;          // CariID
    std::optional<qint64> cekSenKod;       // CekSenKod
    std::optional<qint64> otherPlaceId;    // BankaID / KasaID
    std::optional<qint64> otherKod;        // BankaKod / KasaKod
    std::optional<qint64> fistKod;         // FistKod
    std::optional<qint64> taksitlerKod;    // TaksitlerKod
};

// The links of row `id` of the ledger; nothing when the row is gone.
std::optional<MovementLinks> ReadMovementLinks(Database& db, Ledger ledger, qint64 id);

// The instalment line a settlement row was made for: true when
// "select TaksitID from Taksitler where Kod=:Kod" gives a TaksitID.
bool InstalmentLineExists(Database& db, qint64 taksitlerKod);

// --- change -------------------------------------------------------------------

// Where a change of a movement leads, decided by its exact link pattern.
enum class ChangeRoute {
    DocumentCheque, // a cheque or note settled for a document: the paper of FistKod
    Cheque,         // a cheque or note settlement: the paper of CekSenKod
    OtherPlace,     // the counter-row of the other ledger's voucher: that voucher's row
    Instalment,     // an instalment settlement: the instalment of TaksitlerKod
    Voucher,        // every other row: the ledger's own voucher window
};

struct ChangeDecision {
    ChangeRoute route = ChangeRoute::Voucher;
    // The confirmation asked before going elsewhere; empty for the voucher.
    QString question;
    // The key of the target: FistKod, CekSenKod, the other side's Kod,
    // TaksitlerKod, or the row's ID for the voucher.
    qint64 key = 0;
};

namespace PlaceMovementText {
inline const QString ChequeMade =
    QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Değişim İçin Çek-Senet İşlemine Gidilsin Mi?");
inline const QString BankMade =
    QStringLiteral("Bu Kayıt Banka Tarafından Oluşturulmuş. Değişim İçin Banka İşlemine Gidilsin Mi?");
inline const QString CashMade =
    QStringLiteral("Bu Kayıt Kasa Tarafından Oluşturulmuş. Değişim İçin Kasa İşlemine Gidilsin Mi?");
inline const QString InstalmentMade =
    QStringLiteral("Bu Kayıt Taksit Tarafından Oluşturulmuş. Değişim İçin Taksit İşlemine Gidilsin Mi?");
inline const QString InstalmentDelete =
    QStringLiteral("Bu Kayıt Taksit Tarafından Oluşturulmuş. Silmek İçin Taksit İşlemine Gidilsin Mi?");
inline const QString DeleteQuestion = QStringLiteral("Kayıt Ve Bağlantılı Kayıtlar Silinecek ?");
inline const QString NotRecognised = QStringLiteral("Bu Kaydın Bağlantıları Tanınmadı. Hiçbir Kayıt Silinmedi.");
} // namespace PlaceMovementText

// The change route of a row; nothing for an instalment row whose
// instalment line no longer exists (the change then does nothing).
std::optional<ChangeDecision> DecideChange(Database& db, Ledger ledger, const MovementLinks& links);

// --- delete -------------------------------------------------------------------

// What a delete of a movement does, by its exact link pattern.
enum class DeleteCase {
    OwnEntry,          // an own-place voucher (in, out, opening)
    AccountVoucher,    // a voucher with an account side (Data.KasaKod / BankaKod)
    VoucherOtherSide,  // this ledger's voucher with a side in the other ledger
    Transfer,          // both rows of a transfer
    OtherVoucherSide,  // the side the other ledger's voucher wrote here
    DocumentPayment,   // a cash, card or transfer payment of a document
    SplitPayment,      // the cash and card payment of a document
    ChequeSettlement,  // a cheque or note settlement: the cheque list's delete
    DocumentCheque,    // the same, of a paper taken for a document
    Instalment,        // an instalment settlement: refers to the instalment
    None,              // no case: nothing is deleted
};

// The case of a row. An instalment settlement whose line is gone is no case.
DeleteCase DecideDelete(Database& db, const MovementLinks& links);

// The paper a cheque case hands to the cheque list's delete: by CekSenKod
// for a settlement, by FistKod for a paper taken for a document (whose own
// Kod is 0 like every such paper's). Nothing when it is gone.
std::optional<qint64> ChequeOfMovement(Database& db, const MovementLinks& links);

// Deletes the row of `links` with its linked rows in one posting (it joins
// an open transaction, or opens and commits its own), recomputes every cash
// box, bank account and account named on any deleted row and, for a
// document payment, clears Fatura.Durum. Returns the number of rows
// deleted; 0, with nothing written, for a row of no posting case (cheque
// and instalment rows, no case) and when the statements found nothing.
// Errors raise with nothing written.
int DeleteMovementWithLinks(Database& db, Ledger ledger, const MovementLinks& links);

// --- daily income ---------------------------------------------------------------

// One line of a sales invoice with the income it earned.
struct DailyIncomeLine {
    qint64 faturaNo = 0; // Fatura.ID
    qint64 stokNo = 0;
    QString stokAdi;
    Money alisFiyati;    // the stock card's purchase price now
    Quantity miktar;
    Money satisFiyati;   // the line's unit price
    std::optional<Quantity> indirim; // discount percent
    Money karZarar;      // the income of the line
};

struct DailyIncome {
    std::vector<DailyIncomeLine> lines;
    Money total;
};

// The lines of the sales invoices (kinds 2, 3, 5 and 8) dated from `first`
// to `last`, with their income: quantity × (sale price − purchase price),
// less the discount percent of the revenue rounded to two decimals (half
// to even). An invalid `last` puts no upper bound; an invalid `first`
// selects nothing. Lines whose stock card is gone drop out. Errors raise.
DailyIncome ComputeDailyIncome(Database& db, const QDate& first, const QDate& last);

} // namespace ferlo
