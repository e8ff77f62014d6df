#pragma once

#include "cash_bank/CashBankLedger.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// TPaymentKind: the values of Fatura.Durum of an invoice or a producer
// receipt, the payment state the payment window leaves.
namespace TPaymentKind {
inline const QString Beklemede = QString(); // not paid yet
inline const QString Veresiye = QStringLiteral("Veresiye");
inline const QString Nakit = QStringLiteral("Nakit");
inline const QString KKarti = QStringLiteral("K.Kartı");
inline const QString HavaleEft = QStringLiteral("Havale/Eft");
inline const QString Cek = QStringLiteral("Çek");
inline const QString Senet = QStringLiteral("Senet");
inline const QString NakitKKarti = QStringLiteral("Nakit-K.Kartı");
inline const QString Taksit = QStringLiteral("Taksit");
} // namespace TPaymentKind

// The refusals of a booking, in the order they are checked.
namespace PaymentText {
inline const QString NoBank = QStringLiteral("\"Banka\" Girişi Boş.");
inline const QString NoCashBox = QStringLiteral("\"Kasa\" Girişi Boş.");
inline const QString CashIsTotal = QStringLiteral("Kasa Tutarı Fatura Tutarı İle Aynı.");
inline const QString BankIsTotal = QStringLiteral("Banka Tutarı Fatura Tutarı İle Aynı.");
inline const QString PartsBelowTotal = QStringLiteral("Kasa ve Banka Tutarları Toplamı Fatura Tutarından Düşük.");
inline const QString PartsAboveTotal = QStringLiteral("Kasa ve Banka Tutarları Toplamı Fatura Tutarından Büyük.");
inline const QString NegativeCash = QStringLiteral("Kasa Tutarı \" - \" olamaz.");
inline const QString NegativeBank = QStringLiteral("Banka Tutarı \" - \" olamaz.");
inline const QString NoDueDate = QStringLiteral("Vade Tarihi Belirlenmemiş.");
} // namespace PaymentText

// A cash box or a bank account as a window holds it: its ID and name; an
// empty name (or ID 0) is no place chosen.
struct PaymentPlace {
    qint64 id = 0;
    QString name;
    bool chosen() const { return id > 0 && !name.trimmed().isEmpty(); }
};

// One payment or collection of a saved document, as the payment window
// hands it over.
struct PaymentBooking {
    QString kind;                     // CurrentDocumentStatus: a TPaymentKind
    // DocumentStockDirection of the document: "Giren" (a purchase: the
    // money goes out) or "Cikan" (a sale: it comes in).
    QString stockDirection;
    Money amount;                     // the document total
    QDate tarih;
    QTime saat;
    QString description;              // as typed; stored trimmed
    PaymentPlace cashBox, bank;
    std::optional<Money> kasaTutar, bankaTutar; // the split; empty counts as 0
    std::optional<QDate> dueDate;     // the cheque's or note's due date; empty: none picked
    int dayCount = 0;                 // GunSayisi: calendar days from today to the due date
    QString chequeKind;               // PaymentChequeKind, CekSenet.Tur
    QString drawer;                   // Borclu of the cheque or note page
    qint64 fistKod = 0;               // NextDocumentCode: the document's Kod
    qint64 cariId = 0;                // SelectedCariID
    QString unvan;                    // the account's title
};

// The refusal of the first check the booking fails, or nothing.
std::optional<QString> PaymentRefusal(const PaymentBooking& booking);

// BookPayment: the rows of the kind (the paper, or the cash or bank rows and
// the account entry), Fatura.Durum and Vade, the account entry's due date
// and the balances. Part of the caller's posting: it runs inside the
// transaction its caller opened (StoreError when none is open), commits
// nothing, and every error raises so that the whole posting rolls back.
// Checks PaymentRefusal first and raises PaymentRefused with its text
// before writing anything.
void BookPayment(Database& db, const PaymentBooking& booking);

class PaymentRefused : public std::runtime_error {
public:
    explicit PaymentRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The paper kind a cheque or note page writes: "Çek Çıkışı" / "Senet
// Çıkışı" when the document pays (direction "Giren"), else "Çek Girişi" /
// "Senet Girişi".
QString PaymentChequeKind(const QString& kind, const QString& stockDirection);


} // namespace ferlo
