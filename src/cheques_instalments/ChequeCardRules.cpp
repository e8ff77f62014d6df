/*
 * Rules and storage for a cheque or note card: the header caption by kind, the checks a card must
 * pass, and reading, inserting and updating a CekSenet row. Inserting and updating each run inside
 * runPosting. An insert takes the next CekSenet sequence number as Kod and stores the paper as
 * Bekliyor. An update first rereads the row's state and writes nothing when the row is gone or not
 * open.
 */
#include "cheques_instalments/ChequeCardRules.h"

#include "cheques_instalments/ChequeRecord.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/Statement.h"

namespace ferlo {

QString ChequeKindHeader(const QString& kind)
{
    if (kind == ChequeKind::CekGirisi)
        return QStringLiteral("Müşteri Çeki");
    if (kind == ChequeKind::CekCikisi)
        return QStringLiteral("Kendi Çekimiz");
    if (kind == ChequeKind::SenetGirisi)
        return QStringLiteral("Müşteri Senedi");
    if (kind == ChequeKind::SenetCikisi)
        return QStringLiteral("Kendi Senedimiz");
    return QString();
}

bool IsReceivedChequeKind(const QString& kind)
{
    return kind == ChequeKind::CekGirisi || kind == ChequeKind::SenetGirisi;
}

// Only the first failure is returned. Example: a paper with a blank unvan and no amount gets
// NoAccount. An unvan of only spaces counts as missing.
std::optional<QString> ChequeCardRefusal(const ChequePaper& paper)
{
    if (paper.unvan.trimmed().isEmpty())
        return ChequeCardText::NoAccount;
    if (paper.gunSayisi.isEmpty())
        return ChequeCardText::NoDueDate;
    // Checks presence only, so a paper holding a zero amount passes.
    if (!paper.tutar)
        return ChequeCardText::NoAmount;
    return std::nullopt;
}

std::optional<QString> ChequeChangeRefusal(const QString& durum)
{
    if (durum == ChequeState::Bekliyor)
        return std::nullopt;
    // Only Bekliyor is open. Either settled state gives Settled, and any other text, including an
    // empty one, gives Endorsed.
    if (durum == ChequeState::TahsilatYapildi || durum == ChequeState::OdemeYapildi)
        return ChequeCardText::Settled;
    // "Ciro", or a state no card knows: neither open nor settled.
    return ChequeCardText::Endorsed;
}

std::optional<ChequePaper> ReadChequePaper(Database& db, qint64 id)
{
    Query q = db.query("select ID,Kod,Tur,Tarih,Saat,Vade,GunSayisi,Unvan,Borclu,Aciklama,Tutar,Durum,FistKod,CariID "
                       "from CekSenet where ID=:ID");
    q.bind(":ID", id);
    // A missing row gives nothing rather than an empty paper.
    if (!q.next())
        return std::nullopt;
    ChequePaper p;
    p.id = q.integer("ID");
    p.kod = q.integer("Kod");
    p.tur = q.text("Tur");
    p.tarih = q.date("Tarih");
    p.saat = q.time("Saat");
    p.vade = q.date("Vade");
    p.gunSayisi = q.text("GunSayisi");
    p.unvan = q.text("Unvan");
    p.borclu = q.text("Borclu");
    p.aciklama = q.text("Aciklama");
    // Tutar and FistKod are read as optionals, so a null column stays empty.
    p.tutar = q.optMoney("Tutar");
    p.durum = q.text("Durum");
    p.fistKod = q.optInteger("FistKod");
    p.cariId = q.integer("CariID");
    return p;
}

qint64 InsertChequePaper(Database& db, const ChequePaper& paper)
{
    return runPosting(db, [&] {
        // The number is taken inside the same posting as the insert, so both are written together
        // or not at all.
        const qint64 kod = takeNumber(db, Sequence::CekSenet);
        Query q = db.query("INSERT INTO CekSenet (Kod,Tarih,Saat,Tur,Vade,Unvan,Borclu,Aciklama,Tutar,Durum,GunSayisi,"
                           "CariID) VALUES (:Kod,:Tarih,:Saat,:Tur,:Vade,:Unvan,:Borclu,:Aciklama,:Tutar,:Durum,"
                           ":GunSayisi,:CariID)");
        q.bind(":Kod", kod).bind(":Tarih", paper.tarih).bind(":Saat", paper.saat).bind(":Tur", paper.tur);
        // Borclu and Aciklama are trimmed and Unvan is stored as given. Kod comes from the
        // sequence rather than paper.kod, and Durum is Bekliyor whatever paper.durum holds.
        q.bind(":Vade", paper.vade).bind(":Unvan", paper.unvan).bind(":Borclu", paper.borclu.trimmed());
        q.bind(":Aciklama", paper.aciklama.trimmed()).bind(":Tutar", paper.tutar);
        q.bind(":Durum", ChequeState::Bekliyor).bind(":GunSayisi", paper.gunSayisi).bind(":CariID", paper.cariId);
        q.exec();
        return db.lastInsertId();
    });
}

std::optional<QString> UpdateChequePaper(Database& db, const ChequePaper& paper)
{
    return runPosting(db, [&]() -> std::optional<QString> {
        // The state comes from the table inside the posting, not from paper.durum, so a state set
        // after the card was read is still seen.
        Query state = db.query("select Durum from CekSenet where ID=:ID");
        state.bind(":ID", paper.id);
        if (!state.next())
            return ChequeCardText::Gone;
        if (std::optional<QString> refusal = ChequeChangeRefusal(state.text("Durum")))
            return refusal;
        // By its ID: a document's papers all share Kod 0.
        Query q = db.query("Update CekSenet Set Tarih=:Tarih,Saat=:Saat,Vade=:Vade,Unvan=:Unvan,Borclu=:Borclu,"
                           "Aciklama=:Aciklama,Tutar=:Tutar,GunSayisi=:GunSayisi,CariID=:CariID where ID=:ID");
        q.bind(":Tarih", paper.tarih).bind(":Saat", paper.saat).bind(":Vade", paper.vade).bind(":Unvan", paper.unvan);
        q.bind(":Borclu", paper.borclu.trimmed()).bind(":Aciklama", paper.aciklama.trimmed());
        q.bind(":Tutar", paper.tutar).bind(":GunSayisi", paper.gunSayisi).bind(":CariID", paper.cariId);
        q.bind(":ID", paper.id);
        q.exec();
        return std::nullopt;
    });
}

} // namespace ferlo
