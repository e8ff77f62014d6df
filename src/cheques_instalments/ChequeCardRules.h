#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace ferlo {

class Database;

// A paper as its card shows and saves it.
struct ChequePaper {
    qint64 id = 0; // 0 for a paper not yet saved
    qint64 kod = 0;
    QString tur; // a ChequeKind
    QDate tarih;
    QTime saat;
    QDate vade;
    QString gunSayisi; // the day count shown at saving; empty while no due date was chosen
    QString unvan;
    QString borclu;
    QString aciklama;
    std::optional<Money> tutar;
    QString durum;
    std::optional<qint64> fistKod; // the document the paper pays
    qint64 cariId = 0;
};

namespace ChequeCardText {
inline const QString NoAccount = QStringLiteral("\"Cari Hesap\" Belirlenmemiş.");
inline const QString NoDueDate = QStringLiteral("Vade Tarihi Belirlenmemiş.");
inline const QString NoAmount = QStringLiteral("\"Tutar\" Kısmı Belirlenmemiş.");
inline const QString Settled = QStringLiteral("Bu Kayıt İçin Tahsilat/Ödeme Yapılmış Değiştirilemez.");
inline const QString Endorsed = QStringLiteral("Seçilen Kayıt Ciro Edilmiş.");
inline const QString Gone = QStringLiteral("Bu Çek-Senet Kaydı Silinmiş.");
inline const QString FromDocument = QStringLiteral(" ( Faturadan Kayıt )");
} // namespace ChequeCardText

// The card's header of a kind: "Müşteri Çeki", "Kendi Çekimiz", "Müşteri
// Senedi" or "Kendi Senedimiz"; empty for any other text.
QString ChequeKindHeader(const QString& kind);
// A paper received from the account (a "Girişi" kind).
bool IsReceivedChequeKind(const QString& kind);


// The first check a card fails, in the order the card asks them: the
// account, the due date, the amount. Nothing when it may be saved.
std::optional<QString> ChequeCardRefusal(const ChequePaper& paper);

// Why a paper in state `durum` may not be changed through its card; nothing
// for an open paper.
std::optional<QString> ChequeChangeRefusal(const QString& durum);

// The paper `id` as it is in the file; nothing when it is gone.
std::optional<ChequePaper> ReadChequePaper(Database& db, qint64 id);

// Saves a new paper, open ("Bekliyor"), with the next code of the cheque
// sequence, in one posting that writes the paper and the sequence only.
// Returns its ID.
qint64 InsertChequePaper(Database& db, const ChequePaper& paper);

// Saves the card of the paper `paper.id`: its date, time, due date, account,
// drawer, description, amount and day count. The paper's state is read
// from the file inside the posting: a paper that is gone, settled or
// endorsed is not written and the refusal is returned.
std::optional<QString> UpdateChequePaper(Database& db, const ChequePaper& paper);

} // namespace ferlo
