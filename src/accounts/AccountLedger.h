#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// The side of the account ledger a movement fills: Borc, the account's debt
// to the company grows; Alacak, its claim on the company grows.
enum class AccountSide { Borc, Alacak };

// TAccountMovementType: the texts stored in Data.Tur, with the side each
// fills. The two transfer kinds fill either side (one row of each).
namespace AccountMovementType {
inline const QString BorcDekontu = QStringLiteral("Borç Dekontu");
inline const QString AlacakDekontu = QStringLiteral("Alacak Dekontu");
inline const QString TahsilatDekontu = QStringLiteral("Tahsilat Dekontu");
inline const QString OdemeDekontu = QStringLiteral("Ödeme Dekontu");
inline const QString AcilisBorcDekontu = QStringLiteral("Açılış Borç Dekontu");
inline const QString AcilisAlacakDekontu = QStringLiteral("Açılış Alacak Dekontu");
inline const QString VirmanBorcDekontu = QStringLiteral("Virman Borç Dekontu");
inline const QString VirmanAlacakDekontu = QStringLiteral("Virman Alacak Dekontu");
inline const QString NakitTahsilat = QStringLiteral("Nakit Tahsilat");
inline const QString NakitOdeme = QStringLiteral("Nakit Ödeme");
inline const QString BankadanTahsilat = QStringLiteral("Bankadan Tahsilat");
inline const QString BankadanOdeme = QStringLiteral("Bankadan Ödeme");
inline const QString CekTahsilat = QStringLiteral("Çek Tahsilat");
inline const QString SenetTahsilat = QStringLiteral("Senet Tahsilat");
inline const QString CekOdeme = QStringLiteral("Çek Ödeme");
inline const QString SenetOdeme = QStringLiteral("Senet Ödeme");

// The side a kind fills; nothing for the transfer kinds (either side) and
// for texts that are no kind.
std::optional<AccountSide> sideOf(const QString& tur);
} // namespace AccountMovementType

// One row of the account ledger Data. Exactly one of Borc and Alacak is
// written (by `side`); the other stays NULL, never 0.
struct AccountMovement {
    QDate tarih;
    QTime saat;
    QString tur;
    QString aciklama;
    AccountSide side = AccountSide::Borc;
    Money amount;
    std::optional<QDate> vadeTarihi;
    qint64 cariId = 0;
    std::optional<qint64> kod, virCariId, fistKod, cekSenKod, bankaKod, kasaKod;
};

// InsertAccountMovement, RecomputeAccountBalance and AddToAccountBalance are
// parts of a posting: they run inside the caller's transaction and raise
// StoreError when none is open.

// Inserts the row and returns its ID. Refuses (StoreError) a negative
// amount and a kind whose fixed side differs from `side`.
qint64 InsertAccountMovement(Database& db, const AccountMovement& movement);

// The stored totals of an account card.
struct AccountTotals {
    Money Borc, Alacak, Bakiye;
};

// Recomputes Cari.Borc, Alacak and Bakiye of one account from its Data and
// Taksitler rows (the Taksit plan headers never count) and sets STarih to
// `today`. An account without rows gets 0, not NULL. Runs inside the
// caller's transaction and never begins or ends one; errors raise. An ID
// that matches no card updates nothing. Always true.
bool RecomputeAccountBalance(Database& db, qint64 cariId, const QDate& today = QDate::currentDate());

// Adds `amount` to the stored totals: "Borc" raises Borc and Bakiye,
// "Alacak" raises Alacak and lowers Bakiye; STarih is left alone. Any other
// column text (compared exactly) writes nothing. Used by the quick sale.
void AddToAccountBalance(Database& db, qint64 cariId, const QString& column, Money amount);

// The stored totals (NULL reads as 0); nothing when there is no such card.
std::optional<AccountTotals> ReadAccountTotals(Database& db, qint64 cariId);

// The debit and credit sums of the account cards, by their state: active
// ("Aktif"), passive ("Pasif") and all. A sum over no card is nothing.
struct AccountGroupTotals {
    std::optional<Money> activeBorc, activeAlacak, passiveBorc, passiveAlacak, allBorc, allAlacak;
    // All debits − all credits (a missing sum counts 0).
    Money balance() const;
};
AccountGroupTotals ReadAccountGroupTotals(Database& db);

} // namespace ferlo
