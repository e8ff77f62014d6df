#pragma once

#include "store/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

class Database;

// Change and delete of an account statement row, and the printed
// collection and payment receipts.

// --- change and delete ----------------------------------------------------------

// A Data row with the columns that tell who made it.
struct StatementRow {
    qint64 id = 0;
    qint64 cariId = 0;
    QString tur;
    std::optional<Money> borc, alacak;
    std::optional<qint64> kod;          // the pair code of a transfer
    std::optional<qint64> virCariId;    // the partner account of a transfer
    std::optional<qint64> fistKod;      // the document
    std::optional<qint64> cekSenKod;    // the cheque or note
    std::optional<qint64> ciroCekSenId; // an endorsement (never written by the program)
    std::optional<qint64> bankaKod;     // the bank voucher
    std::optional<qint64> kasaKod;      // the cash voucher
};

// Row `id` of Data; nothing when it is gone.
std::optional<StatementRow> ReadStatementRow(Database& db, qint64 id);

// Where a change or a delete of a statement row leads. The row's link
// columns decide; a pattern matches only when every link column it does not
// name is NULL.
enum class StatementAction {
    GoToInvoice,        // the document of FistKod
    SplitPayment,       // the cash-or-card chooser of FistKod
    GoToDocumentCheque, // the paper taken for the document of FistKod
    GoToCheque,         // the paper of CekSenKod
    ChangeBankMovement, // the bank voucher of Kod = BankaKod, changed there
    ChangeCashMovement, // the cash voucher of Kod = KasaKod, changed there
    GoToBankMovement,   // the bank voucher of Kod = BankaKod, shown there
    GoToCashMovement,   // the cash voucher of Kod = KasaKod, shown there
    DeleteBankPayment,  // the document's bank payment of FistKod, deleted there
    DeleteCashPayment,  // the document's cash payment of FistKod, deleted there
    ChangeVoucher,      // the account voucher window on the row
    DeleteVoucher,      // the voucher deleted here
};

struct StatementDecision {
    StatementAction action = StatementAction::ChangeVoucher;
    // Asked before the action, OK and Cancel; empty: asked by nobody here.
    // For DeleteVoucher it is the warning of the delete itself.
    QString question;
    qint64 key = 0; // FistKod, CekSenKod, BankaKod or KasaKod; the row's ID for a voucher
};

namespace StatementChangeText {
inline const QString InvoiceChange =
    QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?");
inline const QString DocumentChequeChange =
    QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Değişim İçin Çek-Senet Kaydına Gidilsin Mi?");
inline const QString ChequeChange =
    QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Değişim İçin Çek-Senet İşlemine Gidilsin Mi?");
inline const QString ChequeDelete =
    QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Silmek İçin Çek-Senet İşlemine Gidilsin Mi?");
inline const QString CashDelete =
    QStringLiteral("Bu Kayıt Kasa Tarafından Oluşturulmuş. Silmek İçin Kasa İşlemine Gidilsin Mi?");
inline const QString BankDelete =
    QStringLiteral("Bu Kayıt Banka Tarafından Oluşturulmuş. Silmek İçin Banka İşlemine Gidilsin Mi?");
inline const QString InvoiceDelete =
    QStringLiteral("Bu Kayıt Fatura Tarafından Oluşturulmuş. Silmek İçin Fatura İşlemine Gidilsin Mi?");
inline const QString SplitDelete =
    QStringLiteral("Bu Kayıt Nakit-K.Kart Tarafından Oluşturulmuş. Silmek İçin Kasa/Banka İşlemine Gidilsin Mi?");
inline const QString VoucherDelete = QStringLiteral("Dekont Silinecek ?");
inline const QString TransferDelete = QStringLiteral("Dekont Ve Virman Dekont Silinecek ?");
inline const QString NothingDeleted = QStringLiteral("Bu Kaydın Bağlantıları Tanınmadı. Hiçbir Kayıt Silinmedi.");
} // namespace StatementChangeText

// The change of a row: a referral to the record that made it, or the
// voucher window. The transfer partner does not count as a link here.
StatementDecision DecideStatementChange(const StatementRow& row);

// The delete of a row: a referral, or the voucher deleted here (with the
// transfer partner as a link of its own: both rows of the pair go).
StatementDecision DecideStatementDelete(const StatementRow& row);

// Deletes hand-made voucher row `dataId` in one posting (it joins an open
// transaction, or opens and commits its own): a transfer row deletes both
// rows of its Kod and recomputes the partner account. The row's own account
// has its stored totals adjusted by the row's amount, read inside the
// transaction: a debit lowers Borc and Bakiye, a credit lowers Alacak and
// raises Bakiye, a zero row changes neither; STarih stays. Returns the
// number of rows deleted; 0, with nothing written, when the row is gone,
// when it is no hand-made voucher by then, or when its Kod finds no pair.
// Errors raise with nothing written.
int DeleteStatementVoucher(Database& db, qint64 dataId, const QDate& today = QDate::currentDate());

// --- receipts -------------------------------------------------------------------

enum class ReceiptKind { Collection, Payment };

// What a receipt prints of its account: the title and the stored balance
// (empty and 0 when there is no such card).
struct ReceiptAccount {
    QString unvan;
    Money bakiye;
};
ReceiptAccount ReadReceiptAccount(Database& db, qint64 cariId);

struct AccountReceipt {
    QString company;   // the own business title
    QDateTime printedAt;
    qint64 cariId = 0;
    ReceiptAccount account;
    Money amount;
    QString user;      // the full name of the person logged in
    QString currency;  // written after every amount
};

// The fixed lines: the heading of a kind and the closing line, 75
// characters each with one trailing space (the instalment receipts share
// them).
QString ReceiptHeading(ReceiptKind kind);
QString ReceiptClosingLine();
// An amount of a receipt: "#,##0.00 " and the currency text.
QString ReceiptAmount(Money amount, const QString& currency);
// The date and time of a receipt: "dd.MM.yyyy HH:mm:ss".
QString ReceiptDateTime(const QDateTime& at);

// The lines of a collection or payment receipt, top to bottom.
QStringList AccountReceiptLines(ReceiptKind kind, const AccountReceipt& receipt);

// An instalment collection or payment receipt: the account receipt with
// the plan it settled and what is left of that plan.
struct InstalmentReceipt : AccountReceipt {
    qint64 planId = 0; // the plan (Taksit.ID)
    Money kalan;       // the plan's instalments less its settlements
};

// The lines of an instalment collection or payment receipt, top to bottom.
QStringList InstalmentReceiptLines(ReceiptKind kind, const InstalmentReceipt& receipt);

} // namespace ferlo
