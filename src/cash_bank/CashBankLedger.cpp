/*
 * Implements the cash-box and bank ledgers with one set of code. A LedgerDef names each ledger's
 * tables, columns and movement kinds, and makeText substitutes those names into fixed SQL patterns
 * once per ledger. Each public routine picks its texts through the Ledger value and binds only
 * values. Inserts check a movement's amount and kind against the ledger before writing. The
 * balance routines either rebuild a card's Giren, Cikan and Kalan from its rows or add to the
 * stored totals in place, and both require a transaction the caller opened. ReadPlaceTotals and
 * FindTransferPair only read.
 */
#include "cash_bank/CashBankLedger.h"

#include "store/Database.h"

#include <span>
#include <utility>

namespace ferlo {

QString directionColumn(CashDirection direction)
{
    return direction == CashDirection::Giren ? QStringLiteral("Giren") : QStringLiteral("Cikan");
}

namespace {

// The kinds of each ledger by the column they fill.
namespace cashKinds {
using namespace CashMovementKind;
// These tables hold the addresses of the header's kind strings. Addresses are fixed before any
// dynamic initialization, so the tables do not depend on when the strings are built. There are
// eight cash kinds in each table, and none appears in both.
const QString* const in[] = {&Giris, &AcilisAlacak, &NakitTahsilat, &BankadanCekilen,
                             &VirmanGirisi, &NakitKKartiIleTahsilat, &CekTahsilat, &SenetTahsilat};
const QString* const out[] = {&Cikis, &AcilisBorc, &NakitOdeme, &BankayaYatirilan,
                              &VirmanCikisi, &NakitKKartiIleOdeme, &CekOdeme, &SenetOdeme};
} // namespace cashKinds

namespace bankKinds {
using namespace BankMovementKind;
// Ten bank kinds fill Giren and twelve fill Cikan. Both spellings of each look-alike pair are
// listed in out, so either one is accepted.
const QString* const in[] = {&Giris, &AcilisAlacakGirisi, &GelenHavaleEft, &KKartiIleTahsilat,
                             &HavaleEftIleTahsilat, &BankayaYatirilan, &VirmanGirisi, &NakitKKartiIleTahsilat,
                             &CekTahsilat, &SenetTahsilat};
const QString* const out[] = {&Cikis, &AcilisBorcCikisi, &GonHavaleEft, &GonderilenHavaleEft,
                              &KKartiIleOdemeDekont, &KKartiIleOdeme, &HavaleEftIleOdeme, &BankadanCekilen,
                              &VirmanCikisi, &NakitKKartiIleOdeme, &CekOdeme, &SenetOdeme};
} // namespace bankKinds

// What sets one ledger apart from the other: its table and column names,
// its kinds and its transfer kinds. Every statement is written once, below,
// with these names.
struct LedgerDef {
    const char* card;     // the cards, also the ledger's name in messages: "Kasa"
    const char* rows;     // the movements: "KasaData"
    const char* own;      // a row's own place: "KasaID"
    const char* transfer; // the other side of a transfer: "VirKasaID"
    const char* other;    // the place in the other ledger: "BankaID"
    const char* otherKod; // and its voucher code: "BankaKod"
    std::span<const QString* const> in, out; // the kinds that fill Giren, Cikan
    const QString* transferOut;
    const QString* transferIn;
};

// With kCash, the insert pattern gets the columns KasaID, VirKasaID, BankaID and BankaKod. kBank
// gives BankaID, VirBankaID, KasaID and KasaKod, so each ledger points at the other under the
// other's names.
const LedgerDef kCash{"Kasa", "KasaData", "KasaID", "VirKasaID", "BankaID", "BankaKod",
                      cashKinds::in, cashKinds::out, &CashMovementKind::VirmanCikisi, &CashMovementKind::VirmanGirisi};
const LedgerDef kBank{"Banka", "BankaData", "BankaID", "VirBankaID", "KasaID", "KasaKod",
                      bankKinds::in, bankKinds::out, &BankMovementKind::VirmanCikisi, &BankMovementKind::VirmanGirisi};

const LedgerDef& defOf(Ledger ledger)
{
    return ledger == Ledger::Cash ? kCash : kBank;
}

// The fixed statements and parameter names of one ledger, made once from
// its names (never from typed text).
struct LedgerText {
    const LedgerDef& def;
    QByteArray sums, setTotals, readTotals, addIn, addOut, insert, findOut, findIn;
    QByteArray ownParam, transferParam, otherParam, otherKodParam;
};

LedgerText makeText(const LedgerDef& d)
{
    // Replaces each placeholder with the ledger's text. Each placeholder ends with its brace, so
    // "{other}" never matches inside "{otherKod}", and the order of the pairs does not matter.
    auto sql = [&](const char* pattern) {
        QByteArray text(pattern);
        const std::pair<const char*, const char*> names[] = {
            {"{card}", d.card},         {"{rows}", d.rows},   {"{own}", d.own},
            {"{transfer}", d.transfer}, {"{other}", d.other}, {"{otherKod}", d.otherKod},
        };
        for (const auto& [placeholder, name] : names)
            text.replace(placeholder, name);
        return text;
    };
    // Parameter names follow the column names: ":KasaID" for the cash ledger's own place and
    // ":BankaID" for the bank's.
    auto param = [](const char* column) { return QByteArray(":") + column; };
    return LedgerText{
        .def = d,
        .sums = sql("Select Sum(Giren) as Giren,Sum(Cikan) as Cikan from {rows} where {own}=:{own}"),
        .setTotals = sql("update {card} set Giren=:Giren,Cikan=:Cikan,Kalan=:Kalan where ID=:ID"),
        .readTotals = sql("select Giren,Cikan,Kalan from {card} where ID=:ID"),
        .addIn = sql("update {card} set Giren=:Giren,Kalan=:Kalan where ID=:ID"),
        .addOut = sql("update {card} set Cikan=:Cikan,Kalan=:Kalan where ID=:ID"),
        .insert = sql("insert into {rows} (Kod,Tarih,Saat,Tur,Aciklama,Giren,Cikan,{own},{transfer},CariID,CekSenKod,"
                      "{other},{otherKod},FistKod,TaksitlerKod) values (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Giren,"
                      ":Cikan,:{own},:{transfer},:CariID,:CekSenKod,:{other},:{otherKod},:FistKod,:TaksitlerKod)"),
        // The amount column tells the two rows apart; "IS NOT NULL" rather
        // than "> 0", so that a transfer saved with amount 0 is found too.
        .findOut = sql("select ID from {rows} where Cikan IS NOT NULL and Kod=:Kod and Tur=:Tur"),
        .findIn = sql("select ID from {rows} where Giren IS NOT NULL and Kod=:Kod and Tur=:Tur"),
        .ownParam = param(d.own),
        .transferParam = param(d.transfer),
        .otherParam = param(d.other),
        .otherKodParam = param(d.otherKod),
    };
}

const LedgerText& textOf(Ledger ledger)
{
    // Both are built on first use and kept for the rest of the program, so the references returned
    // stay valid.
    static const LedgerText cash = makeText(kCash);
    static const LedgerText bank = makeText(kBank);
    return ledger == Ledger::Cash ? cash : bank;
}

} // namespace

std::optional<CashDirection> kindDirection(Ledger ledger, const QString& tur)
{
    const LedgerDef& def = defOf(ledger);
    // The in table is searched first. A text found in neither table gives nothing, which
    // InsertPlaceMovement then refuses because nothing never equals a direction.
    for (const QString* kind : def.in)
        if (tur == *kind)
            return CashDirection::Giren;
    for (const QString* kind : def.out)
        if (tur == *kind)
            return CashDirection::Cikan;
    return std::nullopt;
}

std::optional<CashDirection> cashKindDirection(const QString& tur)
{
    return kindDirection(Ledger::Cash, tur);
}

std::optional<CashDirection> bankKindDirection(const QString& tur)
{
    return kindDirection(Ledger::Bank, tur);
}

qint64 InsertPlaceMovement(Database& db, Ledger ledger, const PlaceMovement& m)
{
    db.transaction().require("InsertPlaceMovement");
    const LedgerText& t = textOf(ledger);
    // Zero passes; only an amount below zero is refused.
    if (m.amount < Money())
        throw StoreError(QStringLiteral("%1 hareket tutarı eksi olamaz.").arg(QLatin1String(t.def.card)));
    // Example: "Bankaya Yatırılan" is an out kind in the cash ledger, so a cash row with direction
    // Giren and that kind throws before anything is written.
    if (kindDirection(ledger, m.tur) != m.direction)
        throw StoreError(
            QStringLiteral("%1 hareket türü ile yönü uyuşmuyor: %2").arg(QLatin1String(t.def.card), m.tur));

    Query q = db.query(t.insert.constData());
    q.bind(":Kod", m.kod).bind(":Tarih", m.tarih).bind(":Saat", m.saat).bind(":Tur", m.tur);
    q.bind(":Aciklama", m.aciklama);
    // Exactly one amount column gets the amount, and the other is bound as null. SQL sums skip the
    // null, and the IS NOT NULL lookups see only the filled side.
    if (m.direction == CashDirection::Giren)
        q.bind(":Giren", m.amount).bind(":Cikan", null);
    else
        q.bind(":Giren", null).bind(":Cikan", m.amount);
    q.bind(t.ownParam.constData(), m.placeId).bind(t.transferParam.constData(), m.transferPlaceId);
    q.bind(":CariID", m.cariId).bind(":CekSenKod", m.cekSenKod);
    q.bind(t.otherParam.constData(), m.otherPlaceId).bind(t.otherKodParam.constData(), m.otherKod);
    q.bind(":FistKod", m.fistKod).bind(":TaksitlerKod", m.taksitlerKod);
    q.exec();
    return db.lastInsertId();
}

namespace {

// Sums every row of the card and then writes all three totals from those sums, so the earlier
// stored totals do not matter. Example: rows with Giren 500 and Cikan 200 store Giren 500, Cikan
// 200 and Kalan 300.
bool recompute(Database& db, Ledger ledger, qint64 id)
{
    db.transaction().require(ledger == Ledger::Cash ? "RecomputeCashBoxBalance" : "RecomputeBankBalance");
    const LedgerText& t = textOf(ledger);
    Money in, out;
    {
        Query q = db.query(t.sums.constData());
        q.bind(t.ownParam.constData(), id);
        if (q.next()) {
            in = q.money("Giren"); // a NULL sum (no rows) reads as 0
            out = q.money("Cikan");
        }
    }
    Query q = db.query(t.setTotals.constData());
    q.bind(":Giren", in).bind(":Cikan", out).bind(":Kalan", in - out).bind(":ID", id);
    q.exec();
    return true;
}

// Reads the stored totals and writes them back changed by `amount`, without looking at the rows.
// Example with Giren 100, Cikan 60, Kalan 40 and amount 25: "Giren" writes Giren 125 and Kalan 65;
// "Cikan" writes Cikan 85 and Kalan 15.
void add(Database& db, Ledger ledger, qint64 id, const QString& column, Money amount)
{
    db.transaction().require(ledger == Ledger::Cash ? "AddToCashBoxBalance" : "AddToBankBalance");
    const bool in = column == QLatin1String("Giren");
    if (!in && column != QLatin1String("Cikan"))
        return;
    // A card ID with no row returns here without writing.
    const std::optional<PlaceTotals> totals = ReadPlaceTotals(db, ledger, id);
    if (!totals)
        return;
    const LedgerText& t = textOf(ledger);
    if (in) {
        Query q = db.query(t.addIn.constData());
        q.bind(":Giren", totals->Giren + amount).bind(":Kalan", totals->Kalan + amount).bind(":ID", id);
        q.exec();
    } else {
        Query q = db.query(t.addOut.constData());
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
    // Needs no transaction because it only reads; it is also the read step of add.
    Query q = db.query(textOf(ledger).readTotals.constData());
    q.bind(":ID", id);
    if (!q.next())
        return std::nullopt;
    return PlaceTotals{q.money("Giren"), q.money("Cikan"), q.money("Kalan")};
}

std::optional<TransferPair> FindTransferPair(Database& db, Ledger ledger, qint64 kod)
{
    const LedgerText& t = textOf(ledger);
    // Takes the first matching row. It gives nothing when the voucher has no row of that kind in
    // this ledger.
    auto rowOf = [&](const char* sql, const QString& tur) -> std::optional<qint64> {
        Query q = db.query(sql);
        q.bind(":Kod", kod).bind(":Tur", tur);
        if (!q.next())
            return std::nullopt;
        return q.integer("ID");
    };
    // Both rows carry the same voucher code. The out row has the transfer-out kind and a filled
    // Cikan; the in row has the transfer-in kind and a filled Giren.
    const std::optional<qint64> out = rowOf(t.findOut.constData(), *t.def.transferOut);
    const std::optional<qint64> in = rowOf(t.findIn.constData(), *t.def.transferIn);
    if (!out || !in)
        return std::nullopt;
    return TransferPair{*out, *in};
}

} // namespace ferlo
