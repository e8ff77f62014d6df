#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <optional>

namespace ferlo {

class Database;

// TCashDirection: which amount column of a cash or bank movement is filled.
// Giren: money in (a collection, the account side is Alacak); Cikan: money
// out (a payment, the account side is Borc).
enum class CashDirection { Giren, Cikan };

// The column text of a direction: "Giren" or "Cikan".
QString directionColumn(CashDirection direction);

// The kind texts both ledgers store, each written once; CashMovementKind and
// BankMovementKind name them too.
namespace PlaceMovementKind {
inline const QString Giris = QStringLiteral("Giriş");
inline const QString Cikis = QStringLiteral("Çıkış");
inline const QString BankadanCekilen = QStringLiteral("Bankadan Çekilen");
inline const QString BankayaYatirilan = QStringLiteral("Bankaya Yatırılan");
inline const QString VirmanGirisi = QStringLiteral("Virman Girişi");
inline const QString VirmanCikisi = QStringLiteral("Virman Çıkışı");
inline const QString NakitKKartiIleTahsilat = QStringLiteral("Nakit-K.Kartı İle Tahsilat");
inline const QString NakitKKartiIleOdeme = QStringLiteral("Nakit-K.Kartı İle Ödeme");
inline const QString CekTahsilat = QStringLiteral("Çek Tahsilat");
inline const QString SenetTahsilat = QStringLiteral("Senet Tahsilat");
inline const QString CekOdeme = QStringLiteral("Çek Ödeme");
inline const QString SenetOdeme = QStringLiteral("Senet Ödeme");
} // namespace PlaceMovementKind

// TCashMovementKind: the texts stored in KasaData.Tur: the shared kinds and
// these.
namespace CashMovementKind {
using namespace PlaceMovementKind;
inline const QString AcilisAlacak = QStringLiteral("Açılış Alacak");
inline const QString AcilisBorc = QStringLiteral("Açılış Borç");
inline const QString NakitTahsilat = QStringLiteral("Nakit Tahsilat");
inline const QString NakitOdeme = QStringLiteral("Nakit Ödeme");
} // namespace CashMovementKind

// TBankMovementKind: the texts stored in BankaData.Tur: the shared kinds and
// these. Two pairs look alike but are distinct kinds: the bank voucher
// writes "Gön. Havale/Eft" and "K.Karti İle Odeme", the payment window and
// the instalment settlement write "Gönderilen Havale/Eft" and "K.Kartı İle
// Ödeme".
namespace BankMovementKind {
using namespace PlaceMovementKind;
inline const QString AcilisAlacakGirisi = QStringLiteral("Açılış Alacak Girişi");
inline const QString AcilisBorcCikisi = QStringLiteral("Açılış Borç Çıkışı");
inline const QString GelenHavaleEft = QStringLiteral("Gelen Havale/Eft");
inline const QString GonHavaleEft = QStringLiteral("Gön. Havale/Eft");
inline const QString GonderilenHavaleEft = QStringLiteral("Gönderilen Havale/Eft");
inline const QString KKartiIleTahsilat = QStringLiteral("K.Kartı İle Tahsilat");
inline const QString KKartiIleOdemeDekont = QStringLiteral("K.Karti İle Odeme");
inline const QString KKartiIleOdeme = QStringLiteral("K.Kartı İle Ödeme");
inline const QString HavaleEftIleTahsilat = QStringLiteral("Havale/Eft İle Tahsilat");
inline const QString HavaleEftIleOdeme = QStringLiteral("Havale/Eft İle Ödeme");
} // namespace BankMovementKind

// The column a kind fills in its ledger; nothing for a text that is no kind
// of that ledger. Note that "Bankaya Yatırılan" and "Bankadan Çekilen" fill
// opposite columns in the two ledgers.
std::optional<CashDirection> cashKindDirection(const QString& tur);
std::optional<CashDirection> bankKindDirection(const QString& tur);

// The two money ledgers: cash boxes (Kasa, KasaData) and bank accounts
// (Banka, BankaData). They have the same shape and share one implementation.
enum class Ledger { Cash, Bank };

std::optional<CashDirection> kindDirection(Ledger ledger, const QString& tur);

// One row of KasaData or BankaData. The amount goes into the column of
// `direction`; the other column stays NULL, never 0. OzelKod is never
// written.
struct PlaceMovement {
    std::optional<qint64> kod;
    QDate tarih;
    QTime saat;
    QString tur;
    std::optional<QString> aciklama; // NULL on quick-sale rows
    CashDirection direction = CashDirection::Giren;
    Money amount;
    qint64 placeId = 0;                    // KasaID in KasaData, BankaID in BankaData
    std::optional<qint64> transferPlaceId; // VirKasaID / VirBankaID: the other side of a transfer
    std::optional<qint64> cariId, cekSenKod;
    std::optional<qint64> otherPlaceId;    // BankaID in KasaData, KasaID in BankaData
    std::optional<qint64> otherKod;        // BankaKod in KasaData, KasaKod in BankaData
    std::optional<qint64> fistKod, taksitlerKod;
};

// InsertPlaceMovement and the recompute and add routines below are parts of
// a posting: they run inside the caller's transaction and raise StoreError
// when none is open.

// Inserts the row into the ledger's table and returns its ID. Refuses
// (StoreError) a negative amount and a kind that is not one of the ledger's
// or whose column differs from `direction`.
qint64 InsertPlaceMovement(Database& db, Ledger ledger, const PlaceMovement& movement);

// Recomputes Giren, Cikan and Kalan of one card from its ledger rows:
// Kalan = Giren - Cikan; a card without rows gets 0, not NULL. Runs inside
// the caller's transaction and never begins or ends one; errors raise. An ID
// that matches no card updates nothing. Always true.
bool RecomputeCashBoxBalance(Database& db, qint64 kasaId);
bool RecomputeBankBalance(Database& db, qint64 bankaId);

// Adds `amount` to the stored totals as they stand (NULL counts as 0):
// "Giren" raises Giren and Kalan, "Cikan" raises Cikan and lowers Kalan. Any
// other column text (compared exactly) writes nothing, and so does an ID
// that matches no card. Used by the quick sale.
void AddToCashBoxBalance(Database& db, qint64 kasaId, const QString& column, Money amount);
void AddToBankBalance(Database& db, qint64 bankaId, const QString& column, Money amount);

// The stored totals of a card.
struct PlaceTotals {
    Money Giren, Cikan, Kalan;
};

// The stored totals (NULL reads as 0); nothing when there is no such card.
std::optional<PlaceTotals> ReadPlaceTotals(Database& db, Ledger ledger, qint64 id);

// The two rows of one transfer voucher: the "Virman Çıkışı" row on the
// source and the "Virman Girişi" row on the target.
struct TransferPair {
    qint64 outRowId = 0, inRowId = 0;
};

// The rows of the transfer with voucher code `kod`; nothing unless both are
// there. A transfer of amount 0 is found as well.
std::optional<TransferPair> FindTransferPair(Database& db, Ledger ledger, qint64 kod);

} // namespace ferlo
