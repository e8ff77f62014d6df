#pragma once

#include "cheques_instalments/ChequeCardRules.h"

#include "cash_bank/CashBankLedger.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// The messages of a paper's settlement, undo and delete.
namespace ChequeSettlementText {
inline const QString AlreadySettled = QStringLiteral("Seçilen İşlemin Tahsilatı / Ödemesi yapılmış.");
inline const QString& Endorsed = ChequeCardText::Endorsed;
inline const QString PlaceMissing = QStringLiteral("\"Kasa/Banka\" Belirlenmemiş.");
inline const QString EndorsedDelete = QStringLiteral("Ciro Edilmiş!");
inline const QString UndoQuestion =
    QStringLiteral("Bu İşlemin Ödemesi/Tahsilatı Yapılmış. Sadece Ödeme/Tahsilat Silinsin Mi?");
inline const QString NotRecognised =
    QStringLiteral("Bu Çek-Senet Kaydının Bağlantıları Tanınmadı. Hiçbir Kayıt Silinmedi.");
} // namespace ChequeSettlementText

// One CekSenet row as the settlement, the undo and the delete read it.
struct SettlementPaper {
    qint64 id = 0;
    qint64 kod = 0; // 0 for every paper taken for a document
    QString tur, unvan, durum;
    Money tutar;
    std::optional<qint64> ciroKod, fistKod, cariId, kasaId, bankaId;
};

// The paper of `id`; nothing when it is gone.
std::optional<SettlementPaper> LoadChequePaper(Database& db, qint64 id);

// "Ödeme" for the given kinds ("Çek Çıkışı", "Senet Çıkışı"), else
// "Tahsilat".
QString SettlementOperation(const QString& chequeKind);
// The kind of the settlement's movements: "Çek Tahsilat", "Çek Ödeme",
// "Senet Tahsilat" or "Senet Ödeme".
QString SettlementMovementKind(const QString& chequeKind);
// "Tahsilat Yapıldı" or "Ödeme Yapıldı".
bool IsSettled(const SettlementPaper& paper);

// Why a paper cannot be settled (settled already, endorsed); nothing when
// it can.
std::optional<QString> SettlementRefusal(const SettlementPaper& paper);

// What the settlement window saves.
struct ChequeSettlementEntry {
    QDate tarih;
    QTime saat;
    QString aciklama;
    qint64 placeId = 0; // a cash box (bank account) of the settlement's place
    QDate today = QDate::currentDate();
};

// Settles the paper `id` through the cash box or bank account of `ledger`:
// the place's movement and the account movement of its amount, both
// balances recomputed, the paper's state and place; a document's paper
// clears the document's due dates. A posting. Nothing is written and the
// reason is returned when the paper cannot be settled or the place is gone.
std::optional<QString> SettleCheque(Database& db, Ledger ledger, qint64 id, const ChequeSettlementEntry& entry);

// The settlement of a settled paper as its change window shows it.
struct ChequeSettlementView {
    Ledger ledger = Ledger::Cash;
    qint64 placeId = 0;
    QString placeName; // empty when the card is gone
    QDate tarih;
    QTime saat;
    QString aciklama; // the description up to its first "["
    QString movementTur;
};
// Nothing when the paper has no place or its movement is gone.
std::optional<ChequeSettlementView> LoadChequeSettlement(Database& db, const SettlementPaper& paper);

// Changes the settlement of the paper `id`: date, time and description of
// its place movement and its own account movement, and the place, which
// stays of the settlement's kind (both places recomputed when it moves).
// Amounts, kinds and the state stay. A posting; nothing is written and the
// reason is returned when the paper has no settlement or the place is gone.
std::optional<QString> ChangeChequeSettlement(Database& db, qint64 id, const ChequeSettlementEntry& entry);

// The census box's text: which of the paper, its account movements and its
// bank and cash movements exist.
QString ChequeCensusText(Database& db, const SettlementPaper& paper);

enum class ChequeDeleteOutcome {
    Done,          // written
    Endorsed,      // an endorsed paper: nothing written ("Ciro Edilmiş!")
    NotRecognised, // no known pattern of links: nothing written
};

// Undoes the settlement of the paper `id`: its movements deleted, the
// balances recomputed, the paper back to "Bekliyor" without its place. A
// posting (it joins an open transaction).
ChequeDeleteOutcome UndoChequeSettlement(Database& db, qint64 id, const QDate& today = QDate::currentDate());
// Deletes the paper `id` with its links: its settlement's movements, an
// endorsed source restored, a document given back its unpaid state. A
// posting.
ChequeDeleteOutcome DeleteChequeAndLinks(Database& db, qint64 id, const QDate& today = QDate::currentDate());

} // namespace ferlo
