#pragma once

#include "cash_bank/CashBankLedger.h"
#include "cash_bank/PaymentBooking.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// The cash and bank vouchers: one rule set for both ledgers. A voucher's own
// ledger is the one its window belongs to (KasaData for a cash voucher,
// BankaData for a bank voucher); the other ledger is the bank's for a cash
// voucher and the cash box's for a bank voucher.

// The four kinds of voucher, one page of the window each.
enum class VoucherPage {
    Account,    // "Cari": a collection from or a payment to an account
    OtherPlace, // cash "Banka", bank "Kasa": money between a cash box and a bank account
    OwnPlace,   // cash "Kasa", bank "Banka": in, out and opening entries of one place
    Transfer,   // "Virman": money between two places of the ledger
};

// Texts of the refusals and questions.
namespace PlaceVoucherText {
inline const QString AccountEmpty = QStringLiteral("\"Cari\" Girişi Boş.");
inline const QString CashBoxEmpty = QStringLiteral("\"Kasa\" Girişi Boş.");
inline const QString BankEmpty = QStringLiteral("\"Banka\" Girişi Boş.");
inline const QString SameCashBox = QStringLiteral("Seçilenler Aynı Kasa.");
inline const QString SameBank = QStringLiteral("Seçilenler Aynı Banka.");
inline const QString PrinterReady = QStringLiteral("Yazıcı Hazır Mı ?");
} // namespace PlaceVoucherText

// The ledger that is not `ledger`.
inline Ledger otherLedger(Ledger ledger)
{
    return ledger == Ledger::Cash ? Ledger::Bank : Ledger::Cash;
}

// The template table of the ledger's vouchers: "TempKasa" or "TempBanka".
QString VoucherTemplateTable(Ledger ledger);

// The page that changes a stored row of kind `tur`; nothing for a kind no
// page changes (papers, instalments). The payment window's card payment
// "K.Kartı İle Ödeme" opens the account page like the voucher's own "K.Karti
// İle Odeme".
std::optional<VoucherPage> VoucherPageOfKind(Ledger ledger, const QString& tur);

// A voucher as its page holds it.
struct PlaceVoucher {
    Ledger ledger = Ledger::Cash;
    VoucherPage page = VoucherPage::OwnPlace;
    QString kind;                 // Tur of the own row (a transfer writes its pair's two kinds)
    CashDirection direction = CashDirection::Giren; // the own row's amount column
    QDate tarih;
    QTime saat;
    QString aciklama;             // as typed
    bool appendNames = true;      // each row's description names its counterpart
    Money amount;
    bool saveTemplate = false;    // keep the trimmed description as a template
    PaymentPlace place;           // the own place; a transfer's source (the money leaves it)
    PaymentPlace other;           // OtherPlace: the place in the other ledger
    PaymentPlace target;          // Transfer: the place the money enters
    PaymentPlace account;         // Account: the account (id, Unvan)
};

// The refusal of the first place check the voucher fails, in the order its
// page checks them, or nothing. The amount is checked after these
// (CheckSlipAmount).
std::optional<QString> PlaceVoucherRefusal(const PlaceVoucher& voucher);

// The description of the own row and of the counter-row (for a transfer:
// the source's and the target's row): the trimmed text followed by " ( " +
// the counterpart's name + " ) " when names are appended (the own-place page
// never appends). `cutAtParenthesis`: the text is first cut before its
// first "(" (a changed transfer).
QString VoucherRowDescription(const PlaceVoucher& voucher, bool counterRow, bool cutAtParenthesis = false);

// A new voucher: its rows and counter-rows, the recomputed totals of every
// place and account it names, the template, and for every page but the
// own-place one the ledger's next voucher code (Kontrol.SonEklenenKasaKod or
// SonEklenenBankaKod), stored back. One posting. Returns the code (nothing
// for an own-place voucher). Refuses (StoreError, nothing written) what
// PlaceVoucherRefusal refuses and a negative amount.
std::optional<qint64> SaveNewPlaceVoucher(Database& db, const PlaceVoucher& voucher,
                                          const QDate& today = QDate::currentDate());

// A stored row opened for a change: the voucher as its page shows it (the
// description of the account, other-place and transfer pages before its
// first "("), and what identifies its rows.
struct OpenedVoucher {
    PlaceVoucher voucher;
    qint64 rowId = 0;
    std::optional<qint64> kod;     // the voucher code (none on own-place and document rows)
    std::optional<qint64> fistKod; // set: a row made by a document's payment
    bool byDocument() const { return fistKod.has_value(); }
};

// The row `rowId` of the ledger opened for a change. Nothing when no such row
// is there; `voucher.page` is meaningless and `pageFound` false when its
// kind belongs to no page (`voucher.kind` holds the kind).
struct OpenedRow {
    OpenedVoucher opened;
    bool pageFound = false;
};
std::optional<OpenedRow> OpenPlaceVoucher(Database& db, Ledger ledger, qint64 rowId);

// Rewrites the rows of the voucher opened as `opened` with the page's values
// `now`, and recomputes every place and account the rows left or reached.
// Kinds, codes and the sequence stay. A document's row changes only its
// date, time, description and place, and its account entries only their
// date, time and description. One posting. Refuses (StoreError, nothing
// written) what a new voucher refuses and a row that is gone.
void SaveChangedPlaceVoucher(Database& db, const OpenedVoucher& opened, const PlaceVoucher& now,
                             const QDate& today = QDate::currentDate());

} // namespace ferlo
