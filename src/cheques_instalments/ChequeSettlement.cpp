/*
 * Settles, changes, undoes and deletes a cheque or note ("paper") in CekSenet, keeping in step its
 * cash or bank movement (KasaData or BankaData), its account movement in Data and the balances
 * recomputed from them. Each public write runs inside runPosting, loads the paper afresh with
 * LoadChequePaper and checks it before the first write. A settlement's rows are found again by the
 * paper's Kod together with its FistKod (PaperRows), and whether the paper's KasaID or BankaID is
 * set says which ledger holds them. Deleting a paper also puts an endorsed source back to waiting
 * and a paid document back to unpaid.
 */
#include "cheques_instalments/ChequeSettlement.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/PlaceCards.h"
#include "cheques_instalments/ChequeRecord.h"
#include "session/ErrorReport.h"
#include "store/Database.h"
#include "store/Posting.h"

namespace ferlo {

namespace {

// The movement table of a ledger and its card column; fixed texts only.
QString movementTable(Ledger ledger)
{
    // Any ledger other than Cash is treated as the bank ledger, both here and in placeColumn.
    return ledger == Ledger::Cash ? QStringLiteral("KasaData") : QStringLiteral("BankaData");
}

QString placeColumn(Ledger ledger)
{
    return ledger == Ledger::Cash ? QStringLiteral("KasaID") : QStringLiteral("BankaID");
}

// The rows a paper's settlement wrote: a hand paper's by its own Kod, a
// document's paper (Kod 0 like every such paper) by its FistKod as well.
const char* const PaperRows = "CekSenKod=:Kod and FistKod is :FistKod";
// Only the settlement's account movements, never the document's own entry.
const char* const SettlementKinds =
    "Tur in ('Çek Tahsilat','Çek Ödeme','Senet Tahsilat','Senet Ödeme')";

// Both keys are bound together because every PaperRows statement compares both. The "is"
// comparison, unlike "=", lets a null FistKod match a null column.
Query& bindPaper(Query& q, const SettlementPaper& p)
{
    return q.bind(":Kod", p.kod).bind(":FistKod", p.fistKod);
}

// The place of a settled paper: its cash box, else its bank account.
std::optional<std::pair<Ledger, qint64>> placeOf(const SettlementPaper& p)
{
    // A paper with both places set is taken as a cash settlement.
    if (p.kasaId)
        return std::pair{Ledger::Cash, *p.kasaId};
    if (p.bankaId)
        return std::pair{Ledger::Bank, *p.bankaId};
    return std::nullopt;
}

void recomputePlace(Database& db, Ledger ledger, qint64 id)
{
    if (ledger == Ledger::Cash)
        RecomputeCashBoxBalance(db, id);
    else
        RecomputeBankBalance(db, id);
}

QString settlementText(const QString& description, const SettlementPaper& p, const QString& name)
{
    // A description " Not " on paper 12 with name "Merkez" gives "Not[12 Nolu] Çek-Senet İşlemi (
    // Merkez ) ". LoadChequeSettlement later cuts the text back at its first "[" to recover what
    // was typed.
    return description.trimmed() + QStringLiteral("[%1 Nolu] Çek-Senet İşlemi ( %2 ) ").arg(p.id).arg(name);
}

bool paysOut(const SettlementPaper& p)
{
    // Any kind other than the two "Çıkışı" kinds, an unknown one included, counts as a collection.
    return SettlementOperation(p.tur) == QStringLiteral("Ödeme");
}

void insertPlaceMovement(Database& db, Ledger ledger, const SettlementPaper& p, const ChequeSettlementEntry& e)
{
    PlaceMovement m;
    m.tarih = e.tarih;
    m.saat = e.saat;
    m.tur = SettlementMovementKind(p.tur);
    m.aciklama = settlementText(e.aciklama, p, p.unvan);
    // Paying out a given paper takes money out of the place, and collecting a received paper
    // brings it in. The account movement in SettleCheque takes the matching opposite side.
    m.direction = paysOut(p) ? CashDirection::Cikan : CashDirection::Giren;
    m.amount = p.tutar;
    m.placeId = e.placeId;
    m.cariId = p.cariId;
    m.cekSenKod = p.kod;
    m.fistKod = p.fistKod;
    InsertPlaceMovement(db, ledger, m);
    // The balance is recomputed after the insert so that it includes the new movement, and it is
    // recomputed for the entry's place, not for any earlier one.
    recomputePlace(db, ledger, e.placeId);
}

void setPaperPlace(Database& db, Ledger ledger, const SettlementPaper& p, qint64 placeId, const QString* durum)
{
    const QString column = placeColumn(ledger);
    // Only fixed column names are formatted into the text. A null durum changes just the place,
    // which is how a moved settlement is recorded; otherwise the state and the place change in one
    // update.
    Query q = db.query(durum ? QStringLiteral("update CekSenet set Durum=:Durum,%1=:Place where ID=:ID").arg(column)
                             : QStringLiteral("update CekSenet set %1=:Place where ID=:ID").arg(column));
    if (durum)
        q.bind(":Durum", *durum);
    q.bind(":Place", placeId).bind(":ID", p.id);
    q.exec();
}

// The settlement's movements deleted and the balances they touched
// recomputed.
void deleteSettlementRows(Database& db, Ledger ledger, qint64 placeId, const SettlementPaper& p, const QDate& today)
{
    // Place rows go first and their place is recomputed. Account rows are then limited to
    // SettlementKinds, so a document's own Data entry that shares the FistKod stays. The account
    // is recomputed only when the paper has one.
    Query place = db.query(QStringLiteral("DELETE FROM %1 WHERE %2").arg(movementTable(ledger), PaperRows));
    bindPaper(place, p).exec();
    recomputePlace(db, ledger, placeId);
    Query account = db.query(QStringLiteral("DELETE FROM Data WHERE %1 and %2").arg(PaperRows, SettlementKinds));
    bindPaper(account, p).exec();
    if (p.cariId)
        RecomputeAccountBalance(db, *p.cariId, today);
}

// An endorsed source goes back to waiting; only that source is touched.
void restoreSource(Database& db, const SettlementPaper& p)
{
    // Requires ciroKod to be set. The source is matched by its Kod and must still be in Ciro, so a
    // source whose state has changed since is left alone.
    Query q = db.query("update CekSenet set Durum=:Durum,CiroKod=NULL where Kod=:CiroKod and Durum=:Ciro");
    q.bind(":Durum", ChequeState::Bekliyor).bind(":CiroKod", *p.ciroKod).bind(":Ciro", ChequeState::Ciro);
    q.exec();
}

// The document the paper paid reads as unpaid again, with no due date; its
// account entry loses the text from its first "<".
void restoreDocument(Database& db, const SettlementPaper& p)
{
    // Requires fistKod to be set. Only the first Data row of the document, by ID, is read, and its
    // text is written to every Data row of that document. "Fatura 7 <ödendi>", for example,
    // becomes "Fatura 7 ".
    Query read = db.query("select Aciklama from Data where FistKod=:FistKod order by ID");
    read.bind(":FistKod", *p.fistKod);
    if (read.next()) {
        const QString text = TextBeforeChar(QLatin1Char('<'), read.text("Aciklama"));
        Query entry = db.query("update Data set Aciklama=:Aciklama,VadeTarihi=NULL where FistKod=:FistKod");
        entry.bind(":Aciklama", text).bind(":FistKod", *p.fistKod);
        entry.exec();
    }
    // The invoice header is reset even when the document has no Data row.
    Query header = db.query("update Fatura set Durum='',Vade=NULL where Kod=:Kod");
    header.bind(":Kod", *p.fistKod);
    header.exec();
}

void deletePaper(Database& db, const SettlementPaper& p)
{
    Query q = db.query("DELETE FROM CekSenet WHERE ID=:ID");
    q.bind(":ID", p.id);
    q.exec();
}

// A link exists when the query yields at least one row; the rows themselves are not read.
bool exists(Database& db, const char* sql, const SettlementPaper& p)
{
    Query q = db.query(sql);
    bindPaper(q, p);
    return q.next();
}

} // namespace

std::optional<SettlementPaper> LoadChequePaper(Database& db, qint64 id)
{
    Query q = db.query("select ID,Kod,Tur,Unvan,Durum,Tutar,CiroKod,FistKod,CariID,KasaID,BankaID from CekSenet "
                       "where ID=:ID");
    q.bind(":ID", id);
    if (!q.next())
        return std::nullopt;
    SettlementPaper p;
    p.id = q.integer("ID");
    // A null Kod reads as 0, as for document papers, and a null Tutar reads as zero Money.
    p.kod = q.optInteger("Kod").value_or(0);
    p.tur = q.text("Tur");
    p.unvan = q.text("Unvan");
    p.durum = q.text("Durum");
    p.tutar = q.optMoney("Tutar").value_or(Money());
    p.ciroKod = q.optInteger("CiroKod");
    p.fistKod = q.optInteger("FistKod");
    p.cariId = q.optInteger("CariID");
    p.kasaId = q.optInteger("KasaID");
    p.bankaId = q.optInteger("BankaID");
    return p;
}

QString SettlementOperation(const QString& chequeKind)
{
    // "Senet Çıkışı" gives "Ödeme", while "Çek Girişi" gives "Tahsilat".
    const bool given = chequeKind == ChequeKind::CekCikisi || chequeKind == ChequeKind::SenetCikisi;
    return given ? QStringLiteral("Ödeme") : QStringLiteral("Tahsilat");
}

QString SettlementMovementKind(const QString& chequeKind)
{
    // "Senet Girişi" gives "Senet Tahsilat". The four possible results are exactly the kinds that
    // SettlementKinds lists.
    const bool note = chequeKind == ChequeKind::SenetGirisi || chequeKind == ChequeKind::SenetCikisi;
    return (note ? QStringLiteral("Senet ") : QStringLiteral("Çek ")) + SettlementOperation(chequeKind);
}

bool IsSettled(const SettlementPaper& paper)
{
    return paper.durum == ChequeState::TahsilatYapildi || paper.durum == ChequeState::OdemeYapildi;
}

std::optional<QString> SettlementRefusal(const SettlementPaper& paper)
{
    // A settled paper is reported as settled before the endorsement is checked.
    if (IsSettled(paper))
        return ChequeSettlementText::AlreadySettled;
    if (paper.durum == ChequeState::Ciro)
        return ChequeSettlementText::Endorsed;
    return std::nullopt;
}

std::optional<QString> SettleCheque(Database& db, Ledger ledger, qint64 id, const ChequeSettlementEntry& e)
{
    // Every refusal below is returned before the first write, so a refused settlement writes
    // nothing.
    return runPosting(db, [&]() -> std::optional<QString> {
        const std::optional<SettlementPaper> p = LoadChequePaper(db, id);
        if (!p)
            return ChequeSettlementText::NotRecognised;
        if (std::optional<QString> refusal = SettlementRefusal(*p))
            return refusal;
        // The place's name is read from the store for the given ledger. It goes into the account
        // movement's text, while the place movement carries the paper's unvan.
        const std::optional<QString> placeName = StoredPlaceName(db, ledger, e.placeId);
        if (!placeName)
            return ChequeSettlementText::PlaceMissing;

        insertPlaceMovement(db, ledger, *p, e);
        // "Çek Girişi" gives "Tahsilat Yapıldı", a state IsSettled accepts, so a second settlement
        // of the same paper is refused.
        const QString durum = SettlementOperation(p->tur) + QStringLiteral(" Yapıldı");
        setPaperPlace(db, ledger, *p, e.placeId, &durum);

        AccountMovement a;
        a.tarih = e.tarih;
        a.saat = e.saat;
        a.tur = SettlementMovementKind(p->tur);
        a.aciklama = settlementText(e.aciklama, *p, *placeName);
        // Paying out debits the account and collecting credits it, the opposite of the place
        // movement's direction.
        a.side = paysOut(*p) ? AccountSide::Borc : AccountSide::Alacak;
        a.amount = p->tutar;
        // A paper without an account posts to account 0 and recomputes that account.
        a.cariId = p->cariId.value_or(0);
        a.fistKod = p->fistKod;
        a.cekSenKod = p->kod;
        InsertAccountMovement(db, a);
        RecomputeAccountBalance(db, a.cariId, e.today);

        // The document is paid now: it no longer falls due.
        if (p->fistKod) {
            Query header = db.query("update Fatura set Vade=NULL where Kod=:Kod");
            header.bind(":Kod", *p->fistKod);
            header.exec();
            Query entry = db.query("update Data set VadeTarihi=NULL where FistKod=:FistKod");
            entry.bind(":FistKod", *p->fistKod);
            entry.exec();
        }
        return std::nullopt;
    });
}

std::optional<ChequeSettlementView> LoadChequeSettlement(Database& db, const SettlementPaper& paper)
{
    // A paper with neither KasaID nor BankaID has no settlement to show.
    const auto place = placeOf(paper);
    if (!place)
        return std::nullopt;
    // When several movements match, only the first by ID is shown.
    Query q = db.query(QStringLiteral("select Tarih,Saat,Aciklama,Tur from %1 where %2 order by ID")
                           .arg(movementTable(place->first), PaperRows));
    bindPaper(q, paper);
    if (!q.next())
        return std::nullopt;
    ChequeSettlementView v;
    v.ledger = place->first;
    v.placeId = place->second;
    v.placeName = StoredPlaceName(db, v.ledger, v.placeId).value_or(QString());
    v.tarih = q.date("Tarih");
    v.saat = q.time("Saat");
    v.aciklama = TextBeforeChar(QLatin1Char('['), q.text("Aciklama"));
    v.movementTur = q.text("Tur");
    return v;
}

std::optional<QString> ChangeChequeSettlement(Database& db, qint64 id, const ChequeSettlementEntry& e)
{
    return runPosting(db, [&]() -> std::optional<QString> {
        const std::optional<SettlementPaper> p = LoadChequePaper(db, id);
        // A paper that is gone, or that has no place, has no settlement to change.
        const auto previous = p ? placeOf(*p) : std::nullopt;
        if (!previous)
            return ChequeSettlementText::NotRecognised;
        // The ledger is kept from the previous place, so the entry's placeId is looked up as a
        // card of that same ledger.
        const Ledger ledger = previous->first;
        const std::optional<QString> placeName = StoredPlaceName(db, ledger, e.placeId);
        if (!placeName)
            return ChequeSettlementText::PlaceMissing;

        // When the place moves, the old movement is deleted and its place recomputed, then a new
        // movement at the new place is written and recomputed from the paper's amount and kind;
        // the state is left unchanged. When the place stays, only the date, time and text are
        // updated, and the amount is untouched.
        if (e.placeId != previous->second) {
            Query gone = db.query(QStringLiteral("DELETE FROM %1 WHERE %2").arg(movementTable(ledger), PaperRows));
            bindPaper(gone, *p).exec();
            recomputePlace(db, ledger, previous->second);
            insertPlaceMovement(db, ledger, *p, e);
            setPaperPlace(db, ledger, *p, e.placeId, nullptr);
        } else {
            Query q = db.query(QStringLiteral("update %1 set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama where %2")
                                   .arg(movementTable(ledger), PaperRows));
            q.bind(":Tarih", e.tarih).bind(":Saat", e.saat).bind(":Aciklama", settlementText(e.aciklama, *p, p->unvan));
            bindPaper(q, *p).exec();
        }
        // The account movement changes only its date, time and text, so no account balance is
        // recomputed.
        Query a = db.query(QStringLiteral("update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama where %1 and %2")
                               .arg(PaperRows, SettlementKinds));
        a.bind(":Tarih", e.tarih).bind(":Saat", e.saat).bind(":Aciklama", settlementText(e.aciklama, *p, *placeName));
        bindPaper(a, *p).exec();
        return std::nullopt;
    });
}

QString ChequeCensusText(Database& db, const SettlementPaper& paper)
{
    // Each line shows "VAR" when at least one row is found and is left empty otherwise.
    const auto answer = [&](const char* sql) { return exists(db, sql, paper) ? QStringLiteral("VAR") : QString(); };
    // A hand paper is found by its Kod, and a document's paper by its FistKod.
    const QString self =
        answer("select ID from CekSenet where (FistKod is null and Kod=:Kod) or (FistKod is not null and FistKod=:FistKod)");
    return QStringLiteral("Çek-Senet    : ") + self + QLatin1Char('\r') + QStringLiteral("Cari Hesabı  : ") +
           answer("select ID from Data where CekSenKod=:Kod and FistKod is :FistKod") + QLatin1Char('\r') +
           QStringLiteral("Banka           : ") +
           answer("select ID from BankaData where CekSenKod=:Kod and FistKod is :FistKod") + QLatin1Char('\r') +
           QStringLiteral("Kasa              : ") +
           answer("select ID from KasaData where CekSenKod=:Kod and FistKod is :FistKod") +
           QStringLiteral("\r\rBulunan Bağlantılı Kayıtlar Silinecek ?");
}

ChequeDeleteOutcome UndoChequeSettlement(Database& db, qint64 id, const QDate& today)
{
    return runPosting(db, [&] {
        const std::optional<SettlementPaper> p = LoadChequePaper(db, id);
        const auto place = p ? placeOf(*p) : std::nullopt;
        if (!place)
            return ChequeDeleteOutcome::NotRecognised;
        // The settlement rows go first. The paper is then set back to waiting and its place column
        // cleared in a single update.
        deleteSettlementRows(db, place->first, place->second, *p, today);
        Query q = db.query(QStringLiteral("update CekSenet set Durum=:Durum,%1=NULL where ID=:ID").arg(placeColumn(place->first)));
        q.bind(":Durum", ChequeState::Bekliyor).bind(":ID", p->id);
        q.exec();
        return ChequeDeleteOutcome::Done;
    });
}

ChequeDeleteOutcome DeleteChequeAndLinks(Database& db, qint64 id, const QDate& today)
{
    return runPosting(db, [&] {
        const std::optional<SettlementPaper> found = LoadChequePaper(db, id);
        if (!found)
            return ChequeDeleteOutcome::NotRecognised;
        const SettlementPaper& p = *found;
        // These flags and the state decide which pattern of links the paper has. Only the patterns
        // below are written.
        const bool c = p.ciroKod.has_value(), f = p.fistKod.has_value();
        const bool k = p.kasaId.has_value(), b = p.bankaId.has_value();
        const bool waiting = p.durum == ChequeState::Bekliyor, endorsed = p.durum == ChequeState::Ciro;
        const bool settled = IsSettled(p);

        // A paper with no source, document or place is simply deleted.
        if (!c && !f && !k && !b) {
            deletePaper(db, p);
            return ChequeDeleteOutcome::Done;
        }
        // An endorsed paper that has a source and no place is refused, with nothing written.
        if (endorsed && c && !k && !b)
            return ChequeDeleteOutcome::Endorsed; // endorsed, by hand or for a document
        // A paper linked to both a source and a document matches no known pattern.
        if (c && f)
            return ChequeDeleteOutcome::NotRecognised;
        // Settled papers have exactly one place; open ones none.
        const bool placed = k != b;
        // This refuses a settled paper without exactly one place, a waiting paper with a place,
        // and any other state, such as an endorsed paper that has a place.
        if ((settled && !placed) || (waiting && (k || b)) || (!settled && !waiting))
            return ChequeDeleteOutcome::NotRecognised;

        // The check above guarantees a settled paper exactly one place, so place is set here. The
        // paper itself is deleted last, after its movements, its source and its document.
        if (settled) {
            const auto place = placeOf(p);
            deleteSettlementRows(db, place->first, place->second, p, today);
        }
        if (c)
            restoreSource(db, p);
        if (f)
            restoreDocument(db, p);
        deletePaper(db, p);
        return ChequeDeleteOutcome::Done;
    });
}

} // namespace ferlo
