/*
 * Checks, loads, inserts and updates account cards in the Cari table. Both writers run
 * CheckAccountCard through refuseInvalid before opening a posting. They then bind the same sixteen
 * parameters with bindCard, so an insert and an update store texts alike. UpdateAccount also
 * copies the capitalised title into five document tables within the same posting as the card
 * update.
 */
#include "accounts/AccountCard.h"

#include "store/Database.h"
#include "store/Posting.h"
#include "store/RecordColumns.h"

namespace ferlo {

std::optional<QString> CheckAccountCard(const AccountCard& card)
{
    // The title is trimmed first, so a title of spaces alone is refused like an empty one.
    if (TrimCardText(card.Unvan).isEmpty())
        return MsgAccountTitleRequired;
    return std::nullopt;
}

namespace {

void refuseInvalid(const AccountCard& card)
{
    // Runs before runPosting, so a refused card throws before any transaction starts.
    if (const std::optional<QString> refusal = CheckAccountCard(card))
        throw AccountCardRefused(*refusal);
}

void bindCard(Query& q, const AccountCard& c)
{
    q.bind(":tarih", c.Tarih);
    // Only the title and the contact person go through CardCapitals; the other texts are just
    // trimmed.
    q.bind(":unvan", CardCapitals(c.Unvan));
    q.bind(":yetkili", CardCapitals(c.Yetkili));
    q.bind(":gsm", TrimCardText(c.Gsm));
    q.bind(":tel", TrimCardText(c.Tel));
    q.bind(":fax", TrimCardText(c.Fax));
    q.bind(":adres", TrimCardText(c.Adres));
    q.bind(":il", TrimCardText(c.il));
    q.bind(":ilce", TrimCardText(c.ilce));
    q.bind(":vergidaire", TrimCardText(c.VergiDaire));
    q.bind(":vergino", TrimCardText(c.VergiNo));
    q.bind(":eposta", TrimCardText(c.EPosta));
    q.bind(":web", TrimCardText(c.Web));
    q.bind(":climit", c.CLimit);
    q.bind(":aktif_pasif", c.Hesap); // the status as picked, untrimmed
    q.bind(":cnot", TrimCardText(c.CNot));
}

} // namespace

std::optional<AccountCard> LoadAccountCard(Database& db, qint64 id)
{
    using C = AccountCard;
    // Each entry pairs a Cari column with the AccountCard field it fills; the table is static and
    // built once.
    static const ColumnField<C> columns[] = {
        {"Tarih", &C::Tarih}, {"Unvan", &C::Unvan}, {"Yetkili", &C::Yetkili}, {"Gsm", &C::Gsm},
        {"Tel", &C::Tel}, {"Fax", &C::Fax}, {"Adres", &C::Adres}, {"il", &C::il},
        {"ilce", &C::ilce}, {"VergiDaire", &C::VergiDaire}, {"VergiNo", &C::VergiNo}, {"EPosta", &C::EPosta},
        {"Web", &C::Web}, {"CLimit", &C::CLimit}, {"Hesap", &C::Hesap}, {"CNot", &C::CNot},
    };
    Query q = db.query("select * from Cari where ID=:ID");
    q.bind(":ID", id);
    return nextRecord(q, columns);
}

qint64 SaveNewAccount(Database& db, const AccountCard& card)
{
    refuseInvalid(card);
    return runPosting(db, [&] {
        Query q = db.query("insert into Cari (Tarih,Unvan,Yetkili,Gsm,Tel,Fax,Adres,il,ilce,VergiDaire,VergiNo,"
                           "EPosta,Web,CLimit,Hesap,CNot) values (:tarih,:unvan,:yetkili,:gsm,:tel,:fax,:adres,"
                           ":il,:ilce,:vergidaire,:vergino,:eposta,:web,:climit,:aktif_pasif,:cnot)");
        bindCard(q, card);
        q.exec();
        // Read inside the posting right after the insert, so it is the new card's ID; runPosting
        // returns it.
        return db.lastInsertId();
    });
}

void UpdateAccount(Database& db, qint64 id, const AccountCard& card)
{
    refuseInvalid(card);
    runPosting(db, [&] {
        Query q = db.query("UPDATE Cari SET Tarih=:tarih,Unvan=:unvan,Yetkili=:yetkili,Gsm=:gsm,Tel=:tel,Fax=:fax,"
                           "Adres=:adres,il=:il,ilce=:ilce,VergiDaire=:vergidaire,VergiNo=:vergino,EPosta=:eposta,"
                           "Web=:web,CLimit=:climit,Hesap=:aktif_pasif,CNot=:cnot  WHERE ID = :ID");
        bindCard(q, card);
        q.bind(":ID", id);
        // Zero changed rows means there is no card with that ID. The throw leaves the posting
        // before any cascade runs.
        if (q.exec() == 0)
            throw StoreError(QStringLiteral("%1 numaralı cari kaydı bulunamadı.").arg(id));

        // The title is carried into every document and cheque of the account,
        // whether or not it changed.
        const QString title = CardCapitals(card.Unvan);
        for (const char* sql : {"UPDATE Fatura SET Unvan=:Unvan  WHERE CariID=:ID",
                                "UPDATE Irsaliye SET Unvan=:Unvan  WHERE CariID=:ID",
                                "UPDATE Siparis SET Unvan=:Unvan  WHERE CariID=:ID",
                                "UPDATE Teklif SET Unvan=:Unvan  WHERE CariID=:ID",
                                "UPDATE CekSenet SET Unvan=:Unvan  WHERE CariID=:ID"}) {
            Query cascade = db.query(sql);
            // Binds the capitalised title, the same value that was written to Cari above.
            cascade.bind(":Unvan", title).bind(":ID", id);
            cascade.exec();
        }
    });
}

} // namespace ferlo
