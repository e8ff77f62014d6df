/*
 * Keeps the cards of cash boxes (Kasa) and bank accounts (Banka): it checks, loads, inserts,
 * rewrites and deletes them and reads a card's stored name. statements() picks one fixed set of
 * statements and messages per ledger, so the same helpers serve both kinds of card. Every write
 * runs its checks first and throws CardRefused with the refusal text. Only then does it run its
 * statement inside runPosting, so a refused card writes nothing.
 */
#include "cash_bank/PlaceCards.h"

#include "store/Database.h"
#include "store/Posting.h"
#include "store/RecordColumns.h"

#include <functional>

namespace ferlo {

namespace {

// The fixed statements of one ledger's cards.
struct CardStatements {
    const char* count;
    const char* movement;
    const char* remove;
    const char* name;
    // These refer to the PlaceCardText constants rather than holding copies of them.
    const QString& limit;
    const QString& main;
    const QString& used;
    const QString& question;
};

const CardStatements& statements(Ledger ledger)
{
    // Both tables are built on the first call; Ledger::Cash picks the cash set, and any other
    // value picks the bank set.
    static const CardStatements cash{"select Count(ID) as KasaSayisi from Kasa",
                                     "select ID from KasaData where KasaID=:ID limit 1",
                                     "DELETE FROM Kasa WHERE ID=:ID",
                                     "select KasaAdi from Kasa where ID=:ID",
                                     PlaceCardText::CashBoxLimit,
                                     PlaceCardText::MainCashBox,
                                     PlaceCardText::CashBoxUsed,
                                     PlaceCardText::CashBoxDeleteQuestion};
    static const CardStatements bank{"select Count(ID) as BankaSayisi from Banka",
                                     "select ID from BankaData where BankaID=:ID limit 1",
                                     "DELETE FROM Banka WHERE ID=:ID",
                                     "select BankaAdi from Banka where ID=:ID",
                                     PlaceCardText::BankLimit,
                                     PlaceCardText::MainBank,
                                     PlaceCardText::BankUsed,
                                     PlaceCardText::BankDeleteQuestion};
    return ledger == Ledger::Cash ? cash : bank;
}

// An empty optional passes; a refusal becomes a CardRefused carrying its text.
void refuse(const std::optional<QString>& refusal)
{
    if (refusal)
        throw CardRefused(*refusal);
}

// The name goes through CardCapitals and the description through TrimCardText, so an edited card
// is stored in the same form as a new one.
void bindCashBox(Query& q, const CashBoxCard& c)
{
    q.bind(":Tarih", c.Tarih);
    q.bind(":KasaAdi", CardCapitals(c.KasaAdi));
    q.bind(":Aciklama", TrimCardText(c.Aciklama));
}

// HesapAdi, BankaAdi, Sube, Yetkili and Adres go through CardCapitals; Tel, HNo and BNot are only
// trimmed.
void bindBank(Query& q, const BankCard& c)
{
    q.bind(":Tarih", c.Tarih);
    q.bind(":HesapAdi", CardCapitals(c.HesapAdi));
    q.bind(":BankaAdi", CardCapitals(c.BankaAdi));
    q.bind(":Sube", CardCapitals(c.Sube));
    q.bind(":Yetkili", CardCapitals(c.Yetkili));
    q.bind(":Tel", TrimCardText(c.Tel));
    q.bind(":HNo", TrimCardText(c.HNo));
    q.bind(":Adres", CardCapitals(c.Adres));
    q.bind(":BNot", TrimCardText(c.BNot));
}

// Inserts a new card of `ledger` with `insert`, after the checks.
qint64 saveNew(Database& db, Ledger ledger, const std::optional<QString>& check, const char* insert,
               const std::function<void(Query&)>& bind)
{
    // Refusals come before the posting: a refused card must not fail a
    // posting it would have joined.
    refuse(check);
    // The count is read before the insert, so it does not include the new card.
    refuse(NewPlaceCardRefusal(db, ledger));
    // runPosting hands back the lambda's value, the ID lastInsertId gives for this insert.
    return runPosting(db, [&] {
        Query q = db.query(insert);
        bind(q);
        q.exec();
        return db.lastInsertId();
    });
}

void update(Database& db, qint64 id, const std::optional<QString>& check, const char* sql,
            const std::function<void(Query&)>& bind)
{
    refuse(check);
    runPosting(db, [&] {
        Query q = db.query(sql);
        bind(q);
        q.bind(":ID", id);
        // An exec result of 0 is taken to mean no row has this ID, and it raises StoreError from
        // inside the posting.
        if (q.exec() == 0)
            throw StoreError(QStringLiteral("%1 numaralı kart bulunamadı.").arg(id));
    });
}

} // namespace

std::optional<QString> NewPlaceCardRefusal(Database& db, Ledger ledger)
{
    const CardStatements& s = statements(ledger);
    // The test is "more than", not "at least". A table with 125 cards still accepts one, reaching
    // 126; at 126 the next card is refused.
    if (db.scalarInt(s.count) > PlaceCardLimit)
        return s.limit;
    return std::nullopt;
}

std::optional<QString> CheckCashBoxCard(const CashBoxCard& card)
{
    // Only the trimmed name is required; every other field may be empty.
    if (TrimCardText(card.KasaAdi).isEmpty())
        return PlaceCardText::CashBoxNameRequired;
    return std::nullopt;
}

std::optional<QString> CheckBankCard(const BankCard& card)
{
    if (TrimCardText(card.BankaAdi).isEmpty())
        return PlaceCardText::BankNameRequired;
    return std::nullopt;
}

std::optional<CashBoxCard> LoadCashBoxCard(Database& db, qint64 id)
{
    using C = CashBoxCard;
    // Each column name is mapped to its member, and the mapping is built once. nextRecord fills
    // the card from the first row, or gives nothing when there is none.
    static const ColumnField<C> columns[] = {
        {"Tarih", &C::Tarih}, {"KasaAdi", &C::KasaAdi}, {"Aciklama", &C::Aciklama}};
    Query q = db.query("select * from Kasa where ID =:ID");
    q.bind(":ID", id);
    return nextRecord(q, columns);
}

std::optional<BankCard> LoadBankCard(Database& db, qint64 id)
{
    using C = BankCard;
    static const ColumnField<C> columns[] = {
        {"Tarih", &C::Tarih},     {"HesapAdi", &C::HesapAdi}, {"BankaAdi", &C::BankaAdi},
        {"Sube", &C::Sube},       {"Yetkili", &C::Yetkili},   {"Tel", &C::Tel},
        {"HNo", &C::HNo},         {"Adres", &C::Adres},       {"BNot", &C::BNot}};
    Query q = db.query("select * from Banka where ID =:ID");
    q.bind(":ID", id);
    return nextRecord(q, columns);
}

qint64 SaveNewCashBox(Database& db, const CashBoxCard& card)
{
    return saveNew(db, Ledger::Cash, CheckCashBoxCard(card),
                   "insert into Kasa (Tarih,KasaAdi,Aciklama) values (:Tarih,:KasaAdi,:Aciklama)",
                   [&](Query& q) { bindCashBox(q, card); });
}

qint64 SaveNewBank(Database& db, const BankCard& card)
{
    return saveNew(db, Ledger::Bank, CheckBankCard(card),
                   "insert into Banka (Tarih,HesapAdi,BankaAdi,Sube,Yetkili,Tel,HNo,Adres,BNot) "
                   "values(:Tarih,:HesapAdi,:BankaAdi,:Sube,:Yetkili,:Tel,:HNo,:Adres,:BNot)",
                   [&](Query& q) { bindBank(q, card); });
}

void UpdateCashBox(Database& db, qint64 id, const CashBoxCard& card)
{
    update(db, id, CheckCashBoxCard(card),
           "UPDATE Kasa SET Tarih=:Tarih,KasaAdi=:KasaAdi,Aciklama=:Aciklama WHERE ID = :ID",
           [&](Query& q) { bindCashBox(q, card); });
}

void UpdateBank(Database& db, qint64 id, const BankCard& card)
{
    update(db, id, CheckBankCard(card),
           "UPDATE Banka SET Tarih=:Tarih,HesapAdi=:HesapAdi,BankaAdi=:BankaAdi,Sube=:Sube,Yetkili=:Yetkili,"
           "Tel=:Tel,HNo=:HNo,Adres=:Adres,BNot=:BNot WHERE ID = :ID",
           [&](Query& q) { bindBank(q, card); });
}

std::optional<QString> PlaceDeletionRefusal(Database& db, Ledger ledger, qint64 id)
{
    const CardStatements& s = statements(ledger);
    // The main card is refused before any query is run, even when it has no movements.
    if (id == 1)
        return s.main;
    // The movement statement stops at one row; a single row is enough to refuse the deletion.
    Query q = db.query(s.movement);
    q.bind(":ID", id);
    if (q.next())
        return s.used;
    return std::nullopt;
}

QString PlaceDeletionQuestion(Ledger ledger)
{
    return statements(ledger).question;
}

void DeletePlaceCard(Database& db, Ledger ledger, qint64 id)
{
    refuse(PlaceDeletionRefusal(db, ledger, id));
    runPosting(db, [&] {
        Query q = db.query(statements(ledger).remove);
        q.bind(":ID", id);
        q.exec();
    });
}

// With current 5 and deleted 3, the result is 5. With current 3, default 2 and deleted 3, it is 2.
// With current 3, default 3 and deleted 3, it falls back to 1, the main card that cannot be
// deleted.
qint64 CurrentPlaceAfterDeletion(qint64 current, qint64 defaultId, qint64 deleted)
{
    if (current != deleted)
        return current;
    return defaultId == deleted ? 1 : defaultId;
}

std::optional<QString> StoredPlaceName(Database& db, Ledger ledger, qint64 id)
{
    Query q = db.query(statements(ledger).name);
    q.bind(":ID", id);
    if (!q.next())
        return std::nullopt;
    // Column 0 is KasaAdi or BankaAdi, whichever the ledger's name statement selects.
    return q.text(0);
}

} // namespace ferlo
