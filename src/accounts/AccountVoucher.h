#pragma once

#include "accounts/AccountLedger.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// The hand-made vouchers of one account (debit, credit, opening debit and
// credit) and the transfer between two accounts, new and changed.

// AccountSlipMode: how the voucher window was opened.
namespace AccountSlipMode {
inline const QString New = QStringLiteral("Yeni Kayit");
inline const QString Change = QStringLiteral("Değiştir");
} // namespace AccountSlipMode

// AccountSlipKind: the six new-voucher entries of the account menu.
enum class AccountSlipKind {
    Borc = 1,
    Alacak = 2,
    VirmanBorc = 3,
    VirmanAlacak = 4,
    AcilisBorc = 5,
    AcilisAlacak = 6,
};

// The amount column ("Borc" or "Alacak") and the title (the Data.Tur text)
// of a kind.
struct AccountSlipKindInfo {
    QString column;
    QString title;
};
AccountSlipKindInfo accountSlipKindInfo(AccountSlipKind kind);
inline bool isTransferKind(AccountSlipKind kind)
{
    return kind == AccountSlipKind::VirmanBorc || kind == AccountSlipKind::VirmanAlacak;
}

// "Borc" or "Alacak" for a side, and back (nothing for any other text).
QString accountSideColumn(AccountSide side);
std::optional<AccountSide> accountSideFromColumn(const QString& column);

// The titles a voucher window can change: the single-account kinds and the
// two transfer kinds.
bool isSingleAccountSlipTitle(const QString& tur);
bool isTransferSlipTitle(const QString& tur);

// Texts of the refusals and questions.
namespace AccountSlipText {
inline const QString AmountEmpty = QStringLiteral("Tutar Kısmı Boş!");
inline const QString AmountZeroQuestion = QStringLiteral("Tutar \"0\" Devam Edilsin Mi?");
inline const QString AmountNegative = QStringLiteral("Tutar \"-\" Olamaz!");
inline const QString TitleEmpty = QStringLiteral("\"Ünvan\" Girişi Boş.");
inline const QString SameAccount = QStringLiteral("Seçilenler Aynı Cari.");
} // namespace AccountSlipText

// The template table of the account vouchers.
inline const QString AccountTemplateTable = QStringLiteral("Temp");

// What the amount check says of an amount (nothing = an empty box).
enum class AmountCheckResult {
    Ok,
    Empty,    // "Tutar Kısmı Boş!"
    Zero,     // asks "Tutar "0" Devam Edilsin Mi?"
    Negative, // "Tutar "-" Olamaz!"
};
AmountCheckResult CheckSlipAmount(const std::optional<Money>& amount);

// A limit in the general number format: up to 15 significant digits, ","
// as the decimal separator, no grouping and no trailing zeros (5000 ->
// "5000", 2500.50 -> "2500,5").
QString FormatRiskLimit(Money limit);

// `Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti "<limit>" Aşılıyor
// Devam Edilsin Mi?`
QString RiskLimitQuestion(Money limit);

// The risk question to ask before a new debit-side voucher of `amount` on
// account `cariId`, or nothing: only for the Borc side, only when the card's
// CLimit is above 0 and Bakiye + amount is above it (equal does not ask).
std::optional<QString> RiskQuestionForNewSlip(Database& db, qint64 cariId, AccountSide side, Money amount);

// The same for a changed debit-side row whose stored amount was `oldAmount`
// on account `oldCariId`: asked only when the new amount is above the old
// one. When the row stays on its account, the stored Bakiye already holds
// the old amount, so it is taken out before the new one is added.
std::optional<QString> RiskQuestionForChangedSlip(Database& db, qint64 cariId, AccountSide side, Money amount,
                                                  Money oldAmount, qint64 oldCariId);

// A single-account voucher as its page holds it.
struct AccountSlip {
    QDate tarih;
    QTime saat;
    QString tur;      // the voucher's title
    AccountSide side = AccountSide::Borc;
    QString aciklama; // as typed; stored trimmed
    Money amount;
    std::optional<QDate> vadeTarihi;
    qint64 cariId = 0;
    bool saveTemplate = false; // store the trimmed description in Temp
};

// Writes a new voucher row (the other side NULL), recomputes the account
// and stores the template, in one transaction. Returns the new row's ID.
// Refuses (StoreError, nothing written) a negative amount.
qint64 SaveNewAccountSlip(Database& db, const AccountSlip& slip, const QDate& today = QDate::currentDate());

// Rewrites row `slipId` with the page's values (its own side only; Tur stays)
// and recomputes the row's account at opening, `oldCariId`, when the row
// moved, and its account now; template as for a new voucher. One
// transaction. Refuses (StoreError, nothing written) a negative amount and a
// row that no longer exists.
void SaveChangedAccountSlip(Database& db, qint64 slipId, qint64 oldCariId, const AccountSlip& slip,
                            const QDate& today = QDate::currentDate());

// A transfer as its page holds it: `fromCariId` gives (its row gets Alacak),
// `toCariId` receives (its row gets Borc).
struct AccountTransfer {
    QDate tarih;
    QTime saat;
    QString tur;
    QString aciklama; // as typed
    bool appendTitles = true; // each row's description names its counterpart
    qint64 fromCariId = 0;
    QString fromUnvan;
    qint64 toCariId = 0;
    QString toUnvan;
    Money amount;
    bool saveTemplate = false;
};

// The refusal of a transfer before its amount is checked: a side without an
// account ("Ünvan" Girişi Boş.) or the same account on both sides.
std::optional<QString> TransferRefusal(const AccountTransfer& transfer);

// The description of the giving and of the receiving row: the description
// (for a change: cut before its first "(") followed by " ( " + the other
// side's title + " ) " when titles are appended.
QString transferRowDescription(const AccountTransfer& transfer, AccountSide row, bool cutAtParenthesis);

// Writes the two rows of a new transfer with one Kod from the transfer
// sequence, recomputes both accounts and stores the template, in one
// transaction. Returns the Kod. Refuses (StoreError, nothing written) what
// TransferRefusal refuses and a negative amount.
qint64 SaveNewTransfer(Database& db, const AccountTransfer& transfer, const QDate& today = QDate::currentDate());

// Rewrites both rows of transfer `kod` (found by which side is filled) and
// recomputes every account the pair left or reached; Tur, Kod and the
// sequence stay. `oldFromCariId` and `oldToCariId` are the sides at opening.
// Refuses (StoreError, nothing written) what a new transfer refuses and a
// pair whose rows are gone.
void SaveChangedTransfer(Database& db, qint64 kod, qint64 oldFromCariId, qint64 oldToCariId,
                         const AccountTransfer& transfer, const QDate& today = QDate::currentDate());

// A Data row opened for change.
struct AccountSlipRow {
    qint64 id = 0;
    std::optional<qint64> kod;
    QDate tarih;
    QTime saat;
    QString tur;
    QString aciklama;
    std::optional<Money> borc, alacak;
    std::optional<QDate> vadeTarihi;
    qint64 cariId = 0;
    std::optional<qint64> virCariId;
};
std::optional<AccountSlipRow> ReadAccountSlipRow(Database& db, qint64 id);

// Unvan of account `id`; nothing when there is no such card.
std::optional<QString> ReadAccountUnvan(Database& db, qint64 id);

// Unvan of the own company record (the first Sirket row), "" without one.
QString ReadCompanyRecordUnvan(Database& db);

} // namespace ferlo
