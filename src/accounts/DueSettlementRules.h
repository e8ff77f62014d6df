#pragma once

#include "accounts/AccountLedger.h"
#include "store/DescriptionTemplates.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace ferlo {

class Database;

// Settling a due row of the account ledger: a debit voucher with a due date
// is collected, a credit voucher with one is paid. The code of each kind is
// also the TurID of its description templates in Temp.
enum class DueSettlementKind { Collection = 2, Payment = 4 };

// What each kind shows and writes.
struct DueSettlementInfo {
    QString captionLead; // followed by the account's title and " )"
    QString helpTitle;
    QString helpText;
    QString tur;         // the Data.Tur of the posted row
    AccountSide side;    // the column the posted row fills
    QString receiptKey;  // the key of settings.ini [mak] that asks for a receipt
};
DueSettlementInfo dueSettlementInfo(DueSettlementKind kind);

// "Cari Hesaba Tahsilat Ekle ( <title> )" / "Cari Hesaba Ödeme Ekle ( <title> )".
QString dueSettlementCaption(DueSettlementKind kind, const QString& unvan);

// The ledger row a settlement starts from.
struct DueRow {
    qint64 id = 0;
    qint64 cariId = 0;
    QString tur;
    std::optional<Money> borc, alacak;
    std::optional<QDate> vadeTarihi;
    std::optional<qint64> fistKod;
};
std::optional<DueRow> ReadDueRow(Database& db, qint64 id);

// The kind a row is settled as: a "Borç Dekontu" with Borc is collected, an
// "Alacak Dekontu" with Alacak is paid; any other row is not settled here
// (nor is a row without a due date or one made by an invoice: the caller
// asks about those first).
std::optional<DueSettlementKind> dueSettlementKindOf(const DueRow& row);
// The amount settled: the row's Borc (collection) or Alacak (payment).
Money dueSettlementAmount(const DueRow& row, DueSettlementKind kind);

// The question asked for a due row made by an invoice.
inline const QString InvoiceDueRowQuestion =
    QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Tahsilat/Ödeme İçin Fatura Kaydına Gidilsin Mi?");

// The description a settlement of row `rowId` on `today` starts with.
QString dueSettlementDescription(DueSettlementKind kind, qint64 rowId, const QDate& today);

// A settlement's description as it may stand: no "'" and no "!", in
// Turkish capitals, at most MaxSettlementDescription characters.
inline constexpr int MaxSettlementDescription = 150;
QString cleanSettlementDescription(const QString& text);

struct DueSettlement {
    qint64 dataId = 0; // the settled row
    qint64 cariId = 0; // its account, which the new row goes to
    DueSettlementKind kind = DueSettlementKind::Collection;
    QDate tarih;
    QTime saat;
    QString aciklama;  // stored cleaned and trimmed
    Money amount;
};

// In one transaction: the settled row's due date cleared, the collection or
// payment row written (no due date) and the account recomputed. Returns the
// new row's ID. Refuses (StoreError, nothing written) a negative amount and
// a row that no longer has a due date.
qint64 SettleDue(Database& db, const DueSettlement& settlement, const QDate& today = QDate::currentDate());

// The templates of this window: the Temp rows of the kind's code beginning
// with `text` (every one of the code for an empty text). The text is bound.
std::vector<DescriptionTemplate> SettlementTemplates(Database& db, DueSettlementKind kind, const QString& text);

// What a surcharge comes to: the days from today to the due date (calendar
// days, so a due date of today is 0 at any hour; negative for a past date)
// and the amount with its surcharge at a monthly rate (in percent) for those
// days, a month counted as 30 days. The rate as a fraction, the months and
// the surcharge are each rounded to four decimals (halves to even); the
// rate times the months is carried exactly.
struct Surcharge {
    qint64 days = 0;
    Money total;
};
Surcharge ComputeSurcharge(const QDate& dueDate, const QDate& today, Money amount, Money monthlyRatePercent);

} // namespace ferlo
