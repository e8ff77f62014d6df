/*
 * Writes and totals the account ledger. InsertAccountMovement adds one Data row after checking its
 * amount and side. RecomputeAccountBalance rebuilds a card's Borc, Alacak and Bakiye from the sums
 * of its Data and Taksitler rows, and AddToAccountBalance shifts the stored totals by one amount
 * without reading any rows. These three writers each require a transaction already opened by the
 * caller, so a posting that inserts and then recomputes lands whole or not at all.
 * ReadAccountTotals and ReadAccountGroupTotals only read Cari columns.
 */
#include "accounts/AccountLedger.h"

#include "store/Database.h"

namespace ferlo {

namespace AccountMovementType {

// Scans two fixed lists of seven kinds each. The transfer kinds are in neither list and get
// nothing, as does any other text. Example: "Nakit Ödeme" is in the first list, so it gives Borc.
std::optional<AccountSide> sideOf(const QString& tur)
{
    for (const QString* borc : {&BorcDekontu, &OdemeDekontu, &AcilisBorcDekontu, &NakitOdeme, &BankadanOdeme,
                                &CekOdeme, &SenetOdeme})
        if (tur == *borc)
            return AccountSide::Borc;
    for (const QString* alacak : {&AlacakDekontu, &TahsilatDekontu, &AcilisAlacakDekontu, &NakitTahsilat,
                                  &BankadanTahsilat, &CekTahsilat, &SenetTahsilat})
        if (tur == *alacak)
            return AccountSide::Alacak;
    return std::nullopt;
}

} // namespace AccountMovementType

qint64 InsertAccountMovement(Database& db, const AccountMovement& m)
{
    // The transaction check comes before anything else, so a call outside a posting writes
    // nothing.
    db.transaction().require("InsertAccountMovement");
    // Money() is zero, so an amount of 0 passes and only a value below zero is refused.
    if (m.amount < Money())
        throw StoreError(QStringLiteral("Cari hareket tutarı eksi olamaz."));
    const bool transfer = m.tur == AccountMovementType::VirmanBorcDekontu
                          || m.tur == AccountMovementType::VirmanAlacakDekontu;
    // An unknown text gets nothing from sideOf, which never equals a side, so it is refused too.
    // Example: "Tahsilat Dekontu" with side Borc gives Alacak, which differs, so the call throws.
    if (!transfer && AccountMovementType::sideOf(m.tur) != m.side)
        throw StoreError(QStringLiteral("Cari hareket türü ile tarafı uyuşmuyor: %1").arg(m.tur));

    Query q = db.query("insert into Data (Kod,Tarih,Saat,Tur,Aciklama,Borc,Alacak,VadeTarihi,CariID,VirCariID,"
                       "FistKod,CekSenKod,BankaKod,KasaKod) values (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Borc,"
                       ":Alacak,:VadeTarihi,:CariID,:VirCariID,:FistKod,:CekSenKod,:BankaKod,:KasaKod)");
    q.bind(":Kod", m.kod).bind(":Tarih", m.tarih).bind(":Saat", m.saat).bind(":Tur", m.tur);
    q.bind(":Aciklama", m.aciklama);
    // The unfilled side is bound to NULL, not 0. The changed-transfer update relies on this when
    // it finds each row by `IS NOT NULL`.
    if (m.side == AccountSide::Borc)
        q.bind(":Borc", m.amount).bind(":Alacak", null);
    else
        q.bind(":Borc", null).bind(":Alacak", m.amount);
    q.bind(":VadeTarihi", m.vadeTarihi).bind(":CariID", m.cariId).bind(":VirCariID", m.virCariId);
    q.bind(":FistKod", m.fistKod).bind(":CekSenKod", m.cekSenKod).bind(":BankaKod", m.bankaKod);
    q.bind(":KasaKod", m.kasaKod);
    q.exec();
    // This is the ID generated by the exec just above on the same connection.
    return db.lastInsertId();
}

namespace {

// The two sums of one account's rows in one ledger; a NULL sum is 0.
std::pair<Money, Money> sums(Database& db, const char* sql, qint64 cariId)
{
    Query q = db.query(sql);
    q.bind(":CariID", cariId);
    // A Sum query normally yields one row. Without one, both sums are the zero Money.
    if (!q.next())
        return {};
    return {q.money("Borc"), q.money("Alacak")};
}

} // namespace

bool RecomputeAccountBalance(Database& db, qint64 cariId, const QDate& today)
{
    db.transaction().require("RecomputeAccountBalance");
    const auto [dataBorc, dataAlacak] =
        sums(db, "Select Sum(Borc) as Borc,Sum(Alacak) as Alacak from Data where CariID=:CariID", cariId);
    const auto [planBorc, planAlacak] =
        sums(db, "Select Sum(Borc) as Borc,Sum(Alacak) as Alacak from Taksitler where CariID=:CariID", cariId);
    // Example: Data sums Borc 100 and Alacak 40, Taksitler sums Borc 60 and Alacak 0. The card
    // gets Borc 160, Alacak 40 and Bakiye 120.
    const Money borc = dataBorc + planBorc;
    const Money alacak = dataAlacak + planAlacak;

    Query q = db.query("update Cari set STarih=:STarih, Borc=:Borc, Alacak=:Alacak, Bakiye=:Bakiye where ID=:ID");
    q.bind(":STarih", today).bind(":Borc", borc).bind(":Alacak", alacak).bind(":Bakiye", borc - alacak);
    q.bind(":ID", cariId);
    q.exec();
    return true;
}

std::optional<AccountTotals> ReadAccountTotals(Database& db, qint64 cariId)
{
    Query q = db.query("select Borc,Alacak,Bakiye from Cari where ID=:ID");
    q.bind(":ID", cariId);
    if (!q.next())
        return std::nullopt;
    return AccountTotals{q.money("Borc"), q.money("Alacak"), q.money("Bakiye")};
}

void AddToAccountBalance(Database& db, qint64 cariId, const QString& column, Money amount)
{
    db.transaction().require("AddToAccountBalance");
    // The column text is compared exactly and is case-sensitive, so "borc" writes nothing.
    const bool borc = column == QLatin1String("Borc");
    if (!borc && column != QLatin1String("Alacak"))
        return;
    // The current stored totals are the base, so the result is only as right as the card was
    // before the call.
    std::optional<AccountTotals> t = ReadAccountTotals(db, cariId);
    if (!t)
        return;
    // Bakiye moves with the chosen column. Borc adds to it and Alacak subtracts from it. Example:
    // 100/30/70 plus Alacak 20 becomes 100/50/50.
    if (borc) {
        Query q = db.query("update Cari set Borc=:Borc,Bakiye=:Bakiye where ID=:ID");
        q.bind(":Borc", t->Borc + amount).bind(":Bakiye", t->Bakiye + amount).bind(":ID", cariId);
        q.exec();
    } else {
        Query q = db.query("update Cari set Alacak=:Alacak,Bakiye=:Bakiye where ID=:ID");
        q.bind(":Alacak", t->Alacak + amount).bind(":Bakiye", t->Bakiye - amount).bind(":ID", cariId);
        q.exec();
    }
}

Money AccountGroupTotals::balance() const
{
    // A missing sum, from a table with no cards, counts as zero on either side.
    return allBorc.value_or(Money()) - allAlacak.value_or(Money());
}

AccountGroupTotals ReadAccountGroupTotals(Database& db)
{
    AccountGroupTotals t;
    // When the query gives no row, the two fields stay empty. optMoney keeps a NULL sum over no
    // cards as nothing rather than 0.
    auto read = [&](const char* sql, std::optional<Money>& borc, std::optional<Money>& alacak) {
        Query q = db.query(sql);
        if (q.next()) {
            borc = q.optMoney("ToplamBorc");
            alacak = q.optMoney("ToplamAlacak");
        }
    };
    // Hesap is compared to the literal texts, so a card with any other state counts only in the
    // "all" sums.
    read("select sum(Borc) as ToplamBorc , sum(Alacak ) as ToplamAlacak From Cari where Hesap = 'Aktif'",
         t.activeBorc, t.activeAlacak);
    read("select sum(Borc) as ToplamBorc ,sum(Alacak) as ToplamAlacak  From Cari where Hesap = 'Pasif'",
         t.passiveBorc, t.passiveAlacak);
    read("select sum(Borc) as ToplamBorc,sum(Alacak) as ToplamAlacak  From Cari", t.allBorc, t.allAlacak);
    return t;
}

} // namespace ferlo
