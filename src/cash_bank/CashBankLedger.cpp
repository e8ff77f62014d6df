#include "cash_bank/CashBankLedger.h"

#include "store/Database.h"

#include <initializer_list>

namespace ferlo {

QString directionColumn(CashDirection direction)
{
    return direction == CashDirection::Giren ? QStringLiteral("Giren") : QStringLiteral("Cikan");
}

namespace {

std::optional<CashDirection> lookUp(const QString& tur, std::initializer_list<const QString*> in,
                                    std::initializer_list<const QString*> out)
{
    for (const QString* kind : in)
        if (tur == *kind)
            return CashDirection::Giren;
    for (const QString* kind : out)
        if (tur == *kind)
            return CashDirection::Cikan;
    return std::nullopt;
}

} // namespace

std::optional<CashDirection> cashKindDirection(const QString& tur)
{
    using namespace CashMovementKind;
    return lookUp(tur,
                  {&Giris, &AcilisAlacak, &NakitTahsilat, &BankadanCekilen, &VirmanGirisi, &NakitKKartiIleTahsilat,
                   &CekTahsilat, &SenetTahsilat},
                  {&Cikis, &AcilisBorc, &NakitOdeme, &BankayaYatirilan, &VirmanCikisi, &NakitKKartiIleOdeme,
                   &CekOdeme, &SenetOdeme});
}

std::optional<CashDirection> bankKindDirection(const QString& tur)
{
    using namespace BankMovementKind;
    return lookUp(tur,
                  {&Giris, &AcilisAlacakGirisi, &GelenHavaleEft, &KKartiIleTahsilat, &HavaleEftIleTahsilat,
                   &BankayaYatirilan, &VirmanGirisi, &NakitKKartiIleTahsilat, &CekTahsilat, &SenetTahsilat},
                  {&Cikis, &AcilisBorcCikisi, &GonHavaleEft, &GonderilenHavaleEft, &KKartiIleOdemeDekont,
                   &KKartiIleOdeme, &HavaleEftIleOdeme, &BankadanCekilen, &VirmanCikisi, &NakitKKartiIleOdeme,
                   &CekOdeme, &SenetOdeme});
}

std::optional<CashDirection> kindDirection(Ledger ledger, const QString& tur)
{
    return ledger == Ledger::Cash ? cashKindDirection(tur) : bankKindDirection(tur);
}

namespace {

// The fixed SQL texts and parameter names of one ledger. The two ledgers
// differ only in their table names and in which place column is their own.
struct LedgerText {
    const char* name; // for messages: "Kasa" or "Banka"
    const char* sums;
    const char* ownParam;
    const char* setTotals;
    const char* readTotals;
    const char* addIn;
    const char* addOut;
    const char* insert;
    const char* transferParam;
    const char* otherParam;
    const char* otherKodParam;
    const char* findOut;
    const char* findIn;
    const QString* transferOut;
    const QString* transferIn;
};

const LedgerText kCash{
    .name = "Kasa",
    .sums = "Select Sum(Giren) as Giren,Sum(Cikan) as Cikan from KasaData where KasaID=:KasaID",
    .ownParam = ":KasaID",
    .setTotals = "update Kasa set Giren=:Giren,Cikan=:Cikan,Kalan=:Kalan where ID=:ID",
    .readTotals = "select Giren,Cikan,Kalan from Kasa where ID=:ID",
    .addIn = "update Kasa set Giren=:Giren,Kalan=:Kalan where ID=:ID",
    .addOut = "update Kasa set Cikan=:Cikan,Kalan=:Kalan where ID=:ID",
    .insert = "insert into KasaData (Kod,Tarih,Saat,Tur,Aciklama,Giren,Cikan,KasaID,VirKasaID,CariID,CekSenKod,"
              "BankaID,BankaKod,FistKod,TaksitlerKod) values (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Giren,:Cikan,"
              ":KasaID,:VirKasaID,:CariID,:CekSenKod,:BankaID,:BankaKod,:FistKod,:TaksitlerKod)",
    .transferParam = ":VirKasaID",
    .otherParam = ":BankaID",
    .otherKodParam = ":BankaKod",
    // The amount column tells the two rows apart; "IS NOT NULL" rather than
    // "> 0", so that a transfer saved with amount 0 is found too.
    .findOut = "select ID from KasaData where Cikan IS NOT NULL and Kod=:Kod and Tur=:Tur",
    .findIn = "select ID from KasaData where Giren IS NOT NULL and Kod=:Kod and Tur=:Tur",
    .transferOut = &CashMovementKind::VirmanCikisi,
    .transferIn = &CashMovementKind::VirmanGirisi,
};

const LedgerText kBank{
    .name = "Banka",
    .sums = "Select Sum(Giren) as Giren,Sum(Cikan) as Cikan from BankaData where BankaID=:BankaID",
    .ownParam = ":BankaID",
    .setTotals = "update Banka set Giren=:Giren,Cikan=:Cikan,Kalan=:Kalan where ID=:ID",
    .readTotals = "select Giren,Cikan,Kalan from Banka where ID=:ID",
    .addIn = "update Banka set Giren=:Giren,Kalan=:Kalan where ID=:ID",
    .addOut = "update Banka set Cikan=:Cikan,Kalan=:Kalan where ID=:ID",
    .insert = "insert into BankaData (Kod,Tarih,Saat,Tur,Aciklama,Giren,Cikan,BankaID,VirBankaID,CariID,CekSenKod,"
              "KasaID,KasaKod,FistKod,TaksitlerKod) values (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Giren,:Cikan,"
              ":BankaID,:VirBankaID,:CariID,:CekSenKod,:KasaID,:KasaKod,:FistKod,:TaksitlerKod)",
    .transferParam = ":VirBankaID",
    .otherParam = ":KasaID",
    .otherKodParam = ":KasaKod",
    .findOut = "select ID from BankaData where Cikan IS NOT NULL and Kod=:Kod and Tur=:Tur",
    .findIn = "select ID from BankaData where Giren IS NOT NULL and Kod=:Kod and Tur=:Tur",
    .transferOut = &BankMovementKind::VirmanCikisi,
    .transferIn = &BankMovementKind::VirmanGirisi,
};

const LedgerText& textOf(Ledger ledger)
{
    return ledger == Ledger::Cash ? kCash : kBank;
}

} // namespace

qint64 InsertPlaceMovement(Database& db, Ledger ledger, const PlaceMovement& m)
{
    db.transaction().require("InsertPlaceMovement");
    const LedgerText& t = textOf(ledger);
    if (m.amount < Money())
        throw StoreError(QStringLiteral("%1 hareket tutarı eksi olamaz.").arg(QLatin1String(t.name)));
    if (kindDirection(ledger, m.tur) != m.direction)
        throw StoreError(
            QStringLiteral("%1 hareket türü ile yönü uyuşmuyor: %2").arg(QLatin1String(t.name), m.tur));

    Query q = db.query(t.insert);
    q.bind(":Kod", m.kod).bind(":Tarih", m.tarih).bind(":Saat", m.saat).bind(":Tur", m.tur);
    q.bind(":Aciklama", m.aciklama);
    if (m.direction == CashDirection::Giren)
        q.bind(":Giren", m.amount).bind(":Cikan", null);
    else
        q.bind(":Giren", null).bind(":Cikan", m.amount);
    q.bind(t.ownParam, m.placeId).bind(t.transferParam, m.transferPlaceId);
    q.bind(":CariID", m.cariId).bind(":CekSenKod", m.cekSenKod);
    q.bind(t.otherParam, m.otherPlaceId).bind(t.otherKodParam, m.otherKod);
    q.bind(":FistKod", m.fistKod).bind(":TaksitlerKod", m.taksitlerKod);
    q.exec();
    return db.lastInsertId();
}

namespace {

bool recompute(Database& db, Ledger ledger, qint64 id)
{
    db.transaction().require(ledger == Ledger::Cash ? "RecomputeCashBoxBalance" : "RecomputeBankBalance");
    const LedgerText& t = textOf(ledger);
    Money in, out;
    {
        Query q = db.query(t.sums);
        q.bind(t.ownParam, id);
        if (q.next()) {
            in = q.money("Giren"); // a NULL sum (no rows) reads as 0
            out = q.money("Cikan");
        }
    }
    Query q = db.query(t.setTotals);
    q.bind(":Giren", in).bind(":Cikan", out).bind(":Kalan", in - out).bind(":ID", id);
    q.exec();
    return true;
}

void add(Database& db, Ledger ledger, qint64 id, const QString& column, Money amount)
{
    db.transaction().require(ledger == Ledger::Cash ? "AddToCashBoxBalance" : "AddToBankBalance");
    const bool in = column == QLatin1String("Giren");
    if (!in && column != QLatin1String("Cikan"))
        return;
    const std::optional<PlaceTotals> totals = ReadPlaceTotals(db, ledger, id);
    if (!totals)
        return;
    const LedgerText& t = textOf(ledger);
    if (in) {
        Query q = db.query(t.addIn);
        q.bind(":Giren", totals->Giren + amount).bind(":Kalan", totals->Kalan + amount).bind(":ID", id);
        q.exec();
    } else {
        Query q = db.query(t.addOut);
        q.bind(":Cikan", totals->Cikan + amount).bind(":Kalan", totals->Kalan - amount).bind(":ID", id);
        q.exec();
    }
}

} // namespace

bool RecomputeCashBoxBalance(Database& db, qint64 kasaId)
{
    return recompute(db, Ledger::Cash, kasaId);
}

bool RecomputeBankBalance(Database& db, qint64 bankaId)
{
    return recompute(db, Ledger::Bank, bankaId);
}

void AddToCashBoxBalance(Database& db, qint64 kasaId, const QString& column, Money amount)
{
    add(db, Ledger::Cash, kasaId, column, amount);
}

void AddToBankBalance(Database& db, qint64 bankaId, const QString& column, Money amount)
{
    add(db, Ledger::Bank, bankaId, column, amount);
}

std::optional<PlaceTotals> ReadPlaceTotals(Database& db, Ledger ledger, qint64 id)
{
    Query q = db.query(textOf(ledger).readTotals);
    q.bind(":ID", id);
    if (!q.next())
        return std::nullopt;
    return PlaceTotals{q.money("Giren"), q.money("Cikan"), q.money("Kalan")};
}

std::optional<TransferPair> FindTransferPair(Database& db, Ledger ledger, qint64 kod)
{
    const LedgerText& t = textOf(ledger);
    auto rowOf = [&](const char* sql, const QString& tur) -> std::optional<qint64> {
        Query q = db.query(sql);
        q.bind(":Kod", kod).bind(":Tur", tur);
        if (!q.next())
            return std::nullopt;
        return q.integer("ID");
    };
    const std::optional<qint64> out = rowOf(t.findOut, *t.transferOut);
    const std::optional<qint64> in = rowOf(t.findIn, *t.transferIn);
    if (!out || !in)
        return std::nullopt;
    return TransferPair{*out, *in};
}

} // namespace ferlo
