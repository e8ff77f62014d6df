/*
 * Drives the settlement of cheque and bond papers through a cash box or a bank, and checks every
 * row and total it touches. The fixture seeds two accounts and a second cash box, and builds
 * papers two ways. handPaper makes a paper with its own Kod and no document. documentPaper makes a
 * Kod 0 paper tied by FistKod to a Fatura and its Data entry. SettleCheque,
 * ChangeChequeSettlement, UndoChequeSettlement and DeleteChequeAndLinks are then run. Each case
 * compares movement rows, paper state, and place and account totals, plus an unrelated paper's
 * rows before and after, so a write that reached the wrong paper shows up.
 */
#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "cheques_instalments/ChequeRecord.h"
#include "cheques_instalments/ChequeSettlement.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::tl;
using ferlo::test::CompanyFileTest;

namespace {

// A fixed day keeps every date repeatable. handPaper's vade falls 10 days later and
// documentPaper's due date 30 days later.
const QDate Today(2026, 12, 12);

// A file with two accounts, cash boxes 1 ("KASA1") and 2 ("KASA2") and the
// first-run banks (1 "ZİRAAT BANKASI", 2 "TÜRKİYE İŞ BANKASI").
class ChequeSettlementTest : public CompanyFileTest {
protected:
    // Account IDs are fixed: 5 is the default owner of papers, and 6 owns the endorsed source in
    // the delete cases.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ')");
            db().exec("insert into Cari (ID,Unvan) values (6,'AYŞE KAYA')");
            db().exec("insert into Kasa (ID,KasaAdi) values (2,'KASA2')");
        });
    }

    // A paper registered by hand with its own code.
    qint64 handPaper(qint64 kod, const QString& tur, Money tutar, qint64 cariId = 5,
                     const QString& durum = ChequeState::Bekliyor, std::optional<qint64> ciroKod = std::nullopt)
    {
        // Unvan is copied from the Cari row by a subselect, so the place movement can name the
        // account. The new row's ID is read with lastInsertId inside the same posting.
        return runPosting(db(), [&] {
            Query q = db().query("insert into CekSenet (Kod,Tarih,Tur,Unvan,Tutar,Durum,CiroKod,CariID,Vade) values "
                                 "(:Kod,:Tarih,:Tur,(select Unvan from Cari where ID=:CariID),:Tutar,:Durum,:CiroKod,"
                                 ":CariID,:Vade)");
            q.bind(":Kod", kod).bind(":Tarih", Today).bind(":Tur", tur).bind(":Tutar", tutar).bind(":Durum", durum);
            q.bind(":CiroKod", ciroKod).bind(":CariID", cariId).bind(":Vade", Today.addDays(10));
            q.exec();
            return db().lastInsertId();
        });
    }

    // A document paid by a paper, as the payment window leaves it: the
    // document due with the paper, its account entry marked, the paper of
    // Kod 0.
    qint64 documentPaper(qint64 fistKod, const QString& tur, Money tutar, qint64 cariId = 5)
    {
        return runPosting(db(), [&] {
            const QDate due = Today.addDays(30);
            // The Fatura starts with Durum Çek and a due date. Settlement clears that due date,
            // and a full delete clears the Durum.
            Query f = db().query("insert into Fatura (Kod,Durum,Vade,CariID) values (:Kod,'Çek',:Vade,:CariID)");
            f.bind(":Kod", fistKod).bind(":Vade", due).bind(":CariID", cariId);
            f.exec();
            // The Data entry's aciklama suffix and VadeTarihi are what the full delete later
            // expects gone.
            Query d = db().query("insert into Data (Tarih,Tur,Aciklama,Borc,CariID,FistKod,VadeTarihi) values "
                                 "(:Tarih,'Satış Faturası','FATURA<Çek İle Ödendi>',:Borc,:CariID,:FistKod,:Vade)");
            d.bind(":Tarih", Today).bind(":Borc", tutar).bind(":CariID", cariId).bind(":FistKod", fistKod);
            d.bind(":Vade", due);
            d.exec();
            // Recomputed here so that account(5) already includes this Borc before a settlement
            // adds to it.
            RecomputeAccountBalance(db(), cariId, Today);
            // Unvan is fixed at ALİ VELİ whatever cariId is given.
            Query c = db().query("insert into CekSenet (Kod,Tarih,Tur,Unvan,Tutar,Durum,FistKod,CariID) values "
                                 "(0,:Tarih,:Tur,'ALİ VELİ',:Tutar,'Bekliyor',:FistKod,:CariID)");
            c.bind(":Tarih", Today).bind(":Tur", tur).bind(":Tutar", tutar).bind(":FistKod", fistKod);
            c.bind(":CariID", cariId);
            c.exec();
            return db().lastInsertId();
        });
    }

    // One entry dated Today at 10:30 for the given place. The aciklama goes in as given, so
    // trimming can be checked.
    std::optional<QString> settle(Ledger ledger, qint64 id, qint64 placeId, const QString& aciklama = QString())
    {
        ChequeSettlementEntry e;
        e.tarih = Today;
        e.saat = QTime(10, 30);
        e.aciklama = aciklama;
        e.placeId = placeId;
        e.today = Today;
        return SettleCheque(db(), ledger, id, e);
    }

    // Each helper dereferences its optional, so the id passed must exist.
    SettlementPaper paper(qint64 id) { return *LoadChequePaper(db(), id); }
    PlaceTotals place(Ledger ledger, qint64 id) { return *ReadPlaceTotals(db(), ledger, id); }
    AccountTotals account(qint64 id) { return *ReadAccountTotals(db(), id); }

    // The rows of a table, one text each, in ID order.
    QStringList rows(const char* sql)
    {
        // Null cells print as "-" so they differ from empty text, and a whole table can be
        // compared before and after.
        Query q = db().query(sql);
        QStringList found;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("-") : q.text(i));
            found << cells.join(QLatin1Char('|'));
        }
        return found;
    }
};

} // namespace

// Six cases cover all four kinds, both ledgers and both paper shapes. n keeps each case's Kod,
// FistKod and amount apart: case 3 uses FistKod 103 and an amount of 300.
TEST_F(ChequeSettlementTest, EachKindSettlesThroughCashAndBankWithItsRowsAndTotals)
{
    struct Case {
        QString tur;
        Ledger ledger;
        bool document;
        QString movementTur, durum;
        bool out; // Cikan and Borc; else Giren and Alacak
    };
    const Case cases[] = {
        {ChequeKind::CekGirisi, Ledger::Cash, false, "Çek Tahsilat", ChequeState::TahsilatYapildi, false},
        {ChequeKind::CekCikisi, Ledger::Bank, false, "Çek Ödeme", ChequeState::OdemeYapildi, true},
        {ChequeKind::SenetGirisi, Ledger::Bank, true, "Senet Tahsilat", ChequeState::TahsilatYapildi, false},
        {ChequeKind::SenetCikisi, Ledger::Cash, true, "Senet Ödeme", ChequeState::OdemeYapildi, true},
        {ChequeKind::CekGirisi, Ledger::Bank, true, "Çek Tahsilat", ChequeState::TahsilatYapildi, false},
        {ChequeKind::SenetCikisi, Ledger::Bank, false, "Senet Ödeme", ChequeState::OdemeYapildi, true},
    };
    qint64 n = 0;
    for (const Case& c : cases) {
        ++n;
        SCOPED_TRACE((c.tur + (c.document ? " document" : " hand")).toStdString());
        // Document papers keep Kod 0, so their movements are found by CekSenKod 0 together with
        // their FistKod. Hand papers use Kod 10+n with a null FistKod.
        const qint64 kod = c.document ? 0 : 10 + n;
        // The null value still matches through "FistKod is :FistKod", since "is" matches null
        // where "=" would not.
        const ParamValue fistKod = c.document ? ParamValue(qint64(100 + n)) : ParamValue(null);
        const Money amount = tl(100 * n);
        const qint64 id = c.document ? documentPaper(100 + n, c.tur, amount) : handPaper(kod, c.tur, amount);
        const PlaceTotals placeBefore = place(c.ledger, 1);
        const AccountTotals accountBefore = account(5);

        // '  ELDEN  ' must reach the rows trimmed, followed directly by the bracketed paper id.
        ASSERT_EQ(std::nullopt, settle(c.ledger, id, 1, "  ELDEN  "));

        const char* table = c.ledger == Ledger::Cash ? "KasaData" : "BankaData";
        const QString placeName = c.ledger == Ledger::Cash ? "KASA1" : "ZİRAAT BANKASI";
        Query m = db().query(QStringLiteral("select Tur,Aciklama,Giren,Cikan,CariID,CekSenKod,FistKod,Tarih from %1 "
                                            "where CekSenKod=:Kod and FistKod is :FistKod").arg(table));
        m.bind(":Kod", kod).bind(":FistKod", fistKod);
        ASSERT_TRUE(m.next());
        EXPECT_EQ(c.movementTur, m.text("Tur"));
        // The place movement names the account; the account movement, below, names the place.
        EXPECT_EQ(QStringLiteral("ELDEN[%1 Nolu] Çek-Senet İşlemi ( ALİ VELİ ) ").arg(id), m.text("Aciklama"));
        EXPECT_EQ(c.out ? std::nullopt : std::optional(amount), m.optMoney("Giren"));
        EXPECT_EQ(c.out ? std::optional(amount) : std::nullopt, m.optMoney("Cikan"));
        EXPECT_EQ(5, m.integer("CariID"));
        EXPECT_EQ(Today, m.date("Tarih"));
        EXPECT_FALSE(m.next()) << "one place movement";

        Query a = db().query("select Tur,Aciklama,Borc,Alacak,CariID from Data where CekSenKod=:Kod and "
                             "FistKod is :FistKod");
        a.bind(":Kod", kod).bind(":FistKod", fistKod);
        ASSERT_TRUE(a.next());
        EXPECT_EQ(c.movementTur, a.text("Tur"));
        EXPECT_EQ(QStringLiteral("ELDEN[%1 Nolu] Çek-Senet İşlemi ( %2 ) ").arg(id).arg(placeName), a.text("Aciklama"));
        EXPECT_EQ(c.out ? std::optional(amount) : std::nullopt, a.optMoney("Borc"));
        EXPECT_EQ(c.out ? std::nullopt : std::optional(amount), a.optMoney("Alacak"));
        EXPECT_FALSE(a.next()) << "one account movement";

        const SettlementPaper p = paper(id);
        EXPECT_EQ(c.durum, p.durum);
        // Only the chosen ledger's id is set on the paper; the other stays empty.
        EXPECT_EQ(c.ledger == Ledger::Cash ? std::optional<qint64>(1) : std::nullopt, p.kasaId);
        EXPECT_EQ(c.ledger == Ledger::Bank ? std::optional<qint64>(1) : std::nullopt, p.bankaId);

        const PlaceTotals placeAfter = place(c.ledger, 1);
        // Incoming kinds add the amount to the place's Giren and the account's Alacak; outgoing
        // kinds add it to Cikan and Borc.
        EXPECT_EQ(placeBefore.Giren + (c.out ? Money() : amount), placeAfter.Giren);
        EXPECT_EQ(placeBefore.Cikan + (c.out ? amount : Money()), placeAfter.Cikan);
        const AccountTotals accountAfter = account(5);
        EXPECT_EQ(accountBefore.Borc + (c.out ? amount : Money()), accountAfter.Borc);
        EXPECT_EQ(accountBefore.Alacak + (c.out ? Money() : amount), accountAfter.Alacak);

        // For a document paper, the due date is cleared both on the Fatura and on every Data row
        // with its FistKod.
        if (c.document) {
            Query f = db().query("select Vade from Fatura where Kod=:Kod");
            f.bind(":Kod", 100 + n);
            ASSERT_TRUE(f.next());
            EXPECT_TRUE(f.isNull("Vade")) << "the document no longer falls due";
            Query d = db().query("select count(*) from Data where FistKod=:FistKod and VadeTarihi is not null");
            d.bind(":FistKod", 100 + n);
            ASSERT_TRUE(d.next());
            EXPECT_EQ(0, d.integer(0));
        }
    }
}

TEST_F(ChequeSettlementTest, RefusalsWriteNothing)
{
    // Settled once here, so the later attempt meets AlreadySettled.
    const qint64 settled = handPaper(1, ChequeKind::CekGirisi, tl(50));
    ASSERT_EQ(std::nullopt, settle(Ledger::Cash, settled, 1));
    const qint64 endorsed = handPaper(2, ChequeKind::CekGirisi, tl(60), 5, ChequeState::Ciro, 3);
    const qint64 open = handPaper(4, ChequeKind::CekGirisi, tl(70));
    // The snapshot covers each paper's Durum and KasaID and every KasaData row, which are all the
    // places a cash settlement writes to.
    const QStringList before = rows("select ID,Durum,KasaID from CekSenet union all select ID,Tur,Giren from KasaData");

    EXPECT_EQ(ChequeSettlementText::AlreadySettled, settle(Ledger::Cash, settled, 1));
    EXPECT_EQ(ChequeSettlementText::Endorsed, settle(Ledger::Cash, endorsed, 1));
    // Cash box 9 was never created, and 0 is no ID; both give PlaceMissing.
    EXPECT_EQ(ChequeSettlementText::PlaceMissing, settle(Ledger::Cash, open, 9)) << "a cash box that is gone";
    EXPECT_EQ(ChequeSettlementText::PlaceMissing, settle(Ledger::Cash, open, 0));
    EXPECT_EQ(before, rows("select ID,Durum,KasaID from CekSenet union all select ID,Tur,Giren from KasaData"));
}

TEST_F(ChequeSettlementTest, AChangeMovesOnlyThisPapersRows)
{
    const qint64 mine = documentPaper(100, ChequeKind::CekGirisi, tl(300));
    const qint64 other = documentPaper(200, ChequeKind::CekGirisi, tl(400));
    const qint64 hand = handPaper(7, ChequeKind::CekGirisi, tl(500));
    // All three go into cash box 1 for 300+400+500, which is 1200 Giren.
    for (qint64 id : {mine, other, hand})
        ASSERT_EQ(std::nullopt, settle(Ledger::Cash, id, 1, "İLK"));
    // "is not 100" also keeps rows with a null FistKod, so the hand paper's rows are part of the
    // snapshot.
    const char* othersRows = "select ID,Tarih,Saat,Aciklama from Data where FistKod is not 100 union all "
                             "select ID,Tarih,Saat,Aciklama from KasaData where FistKod is not 100";
    const QStringList othersBefore = rows(othersRows);

    // The settlement is read back from the paper and its rows, with the description coming back
    // without the bracketed suffix.
    const std::optional<ChequeSettlementView> view = LoadChequeSettlement(db(), paper(mine));
    ASSERT_TRUE(view);
    EXPECT_EQ(Ledger::Cash, view->ledger);
    EXPECT_EQ(QStringLiteral("KASA1"), view->placeName);
    EXPECT_EQ(QStringLiteral("İLK"), view->aciklama);
    EXPECT_EQ(QStringLiteral("Çek Tahsilat"), view->movementTur);

    // The same cash box: only the date, time and description change.
    ChequeSettlementEntry e{Today.addDays(3), QTime(9, 0), QStringLiteral("YENİ"), 1, Today};
    ASSERT_EQ(std::nullopt, ChangeChequeSettlement(db(), mine, e));
    EXPECT_EQ(othersBefore, rows(othersRows)) << "the other papers keep their rows";
    Query a = db().query("select Tarih,Aciklama from Data where FistKod=100 and CekSenKod=0");
    ASSERT_TRUE(a.next());
    EXPECT_EQ(Today.addDays(3), a.date("Tarih"));
    EXPECT_EQ(QStringLiteral("YENİ[%1 Nolu] Çek-Senet İşlemi ( KASA1 ) ").arg(mine), a.text("Aciklama"));
    Query k = db().query("select Tarih,Saat,Aciklama,KasaID from KasaData where FistKod=100");
    ASSERT_TRUE(k.next());
    EXPECT_EQ(Today.addDays(3), k.date("Tarih"));
    EXPECT_EQ(QTime(9, 0), k.time("Saat"));
    EXPECT_EQ(QStringLiteral("YENİ[%1 Nolu] Çek-Senet İşlemi ( ALİ VELİ ) ").arg(mine), k.text("Aciklama"));
    // Same box and same amount, so Giren stays at 1200.
    EXPECT_EQ(tl(1200), place(Ledger::Cash, 1).Giren);

    // Another cash box: the movement moves, both boxes recomputed.
    e.placeId = 2;
    ASSERT_EQ(std::nullopt, ChangeChequeSettlement(db(), mine, e));
    EXPECT_EQ(tl(900), place(Ledger::Cash, 1).Giren);
    EXPECT_EQ(tl(300), place(Ledger::Cash, 2).Giren);
    EXPECT_EQ(std::optional<qint64>(2), paper(mine).kasaId);
    EXPECT_EQ(ChequeState::TahsilatYapildi, paper(mine).durum);
    Query moved = db().query("select Aciklama from Data where FistKod=100 and CekSenKod=0");
    ASSERT_TRUE(moved.next());
    EXPECT_EQ(QStringLiteral("YENİ[%1 Nolu] Çek-Senet İşlemi ( KASA2 ) ").arg(mine), moved.text("Aciklama"));
    EXPECT_EQ(tl(1200), account(5).Alacak) << "a change alters no amount";

    // A paper with no settlement, and a place that is gone, write nothing.
    const qint64 open = handPaper(8, ChequeKind::CekGirisi, tl(10));
    // A paper that was never settled gives no view, and a change to it is NotRecognised.
    EXPECT_EQ(std::nullopt, LoadChequeSettlement(db(), paper(open)));
    EXPECT_EQ(ChequeSettlementText::NotRecognised, ChangeChequeSettlement(db(), open, e));
    e.placeId = 9;
    // Box 9 is refused, and the paper stays on box 2 from the previous change.
    EXPECT_EQ(ChequeSettlementText::PlaceMissing, ChangeChequeSettlement(db(), mine, e));
    EXPECT_EQ(std::optional<qint64>(2), paper(mine).kasaId);
}

TEST_F(ChequeSettlementTest, TheUndoTakesBackOnlyThisPapersSettlement)
{
    struct Case {
        bool document;
        Ledger ledger;
    };
    // Each case empties every table, then settles mine (300) and other (400) into place 1 of its
    // ledger. After mine is undone, only other's 400 remains in the place's Giren and the
    // account's Alacak.
    for (const Case c : {Case{false, Ledger::Cash}, Case{true, Ledger::Cash}, Case{false, Ledger::Bank},
                         Case{true, Ledger::Bank}}) {
        // Gives each of the four cases a distinct trace number from its ledger and shape.
        SCOPED_TRACE(int(c.ledger) * 2 + int(c.document));
        runPosting(db(), [&] {
            db().exec("delete from CekSenet");
            db().exec("delete from Data");
            db().exec("delete from KasaData");
            db().exec("delete from BankaData");
            db().exec("delete from Fatura");
        });
        const qint64 mine = c.document ? documentPaper(100, ChequeKind::CekGirisi, tl(300))
                                       : handPaper(3, ChequeKind::CekGirisi, tl(300));
        const qint64 other = documentPaper(200, ChequeKind::CekGirisi, tl(400));
        ASSERT_EQ(std::nullopt, settle(c.ledger, mine, 1));
        ASSERT_EQ(std::nullopt, settle(c.ledger, other, 1));
        const char* othersRows = "select ID,Tur from Data where FistKod=200 union all "
                                 "select ID,Tur from KasaData where FistKod=200 union all "
                                 "select ID,Tur from BankaData where FistKod=200";
        const QStringList othersBefore = rows(othersRows);

        // The undo leaves the paper in Bekliyor with neither place id set, while the other paper
        // stays TahsilatYapildi.
        EXPECT_EQ(ChequeDeleteOutcome::Done, UndoChequeSettlement(db(), mine, Today));
        const SettlementPaper p = paper(mine);
        EXPECT_EQ(ChequeState::Bekliyor, p.durum);
        EXPECT_EQ(std::nullopt, p.kasaId);
        EXPECT_EQ(std::nullopt, p.bankaId);
        EXPECT_EQ(othersBefore, rows(othersRows));
        EXPECT_EQ(tl(400), place(c.ledger, 1).Giren);
        EXPECT_EQ(tl(400), account(5).Alacak);
        EXPECT_EQ(ChequeState::TahsilatYapildi, paper(other).durum);
        if (c.document) {
            Query f = db().query("select Vade from Fatura where Kod=100");
            ASSERT_TRUE(f.next());
            EXPECT_TRUE(f.isNull("Vade")) << "the cleared due date stays cleared";
        }
        EXPECT_EQ(ChequeDeleteOutcome::NotRecognised, UndoChequeSettlement(db(), mine, Today)) << "nothing to undo";
    }
}

TEST_F(ChequeSettlementTest, TheFullDeleteFollowsThePapersLinks)
{
    // Each paper in a file of its own kind of links; the other document's
    // paper (Kod 0 too) is settled and must keep everything.
    struct Case {
        const char* name;
        std::function<qint64()> make;
        ChequeDeleteOutcome outcome;
        std::function<void(qint64 id)> check;
    };
    // Settles into place 1 and returns the id, so it can wrap any maker.
    const auto settled = [&](qint64 id, Ledger ledger) {
        EXPECT_EQ(std::nullopt, settle(ledger, id, 1));
        return id;
    };
    // Looks at the Kod 50 paper, the endorsed source each case seeds. true means it went back to
    // Bekliyor with no CiroKod.
    const auto sourceWaiting = [&](bool waiting) {
        Query q = db().query("select Durum,CiroKod from CekSenet where Kod=50");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(waiting ? ChequeState::Bekliyor : ChequeState::Ciro, q.text("Durum"));
        EXPECT_EQ(waiting, q.isNull("CiroKod"));
    };
    // When restored, Fatura Kod 100 has no Durum, its Data entry loses the suffix and VadeTarihi,
    // and no other Data row with FistKod 100 remains.
    const auto documentRestored = [&](bool restored) {
        Query f = db().query("select Durum,Vade from Fatura where Kod=100");
        ASSERT_TRUE(f.next());
        EXPECT_EQ(restored ? QString() : QStringLiteral("Çek"), f.text("Durum"));
        Query d = db().query("select Aciklama,VadeTarihi from Data where FistKod=100 order by ID");
        ASSERT_TRUE(d.next());
        EXPECT_EQ(restored ? QStringLiteral("FATURA") : QStringLiteral("FATURA<Çek İle Ödendi>"), d.text("Aciklama"));
        EXPECT_EQ(restored, d.isNull("VadeTarihi"));
        EXPECT_FALSE(d.next()) << "the settlement's account movement is gone";
    };
    const auto gone = [&](qint64 id) { EXPECT_FALSE(LoadChequePaper(db(), id)); };
    // The other paper's 400 must be the only Giren left across cash box 1 and bank 1.
    const auto settlementGone = [&](qint64 id) {
        gone(id);
        EXPECT_EQ(tl(400), place(Ledger::Cash, 1).Giren + place(Ledger::Bank, 1).Giren) << "the other paper's only";
        EXPECT_EQ(0, count("select count(*) from Data where CekSenKod=11"));
    };
    // The given papers carry ciroKod 50, pointing at the source, so deleting one must put the
    // source back to Bekliyor. Endorsed papers are refused as Endorsed.
    const Case cases[] = {
        {"open paper", [&] { return handPaper(11, ChequeKind::CekGirisi, tl(300)); }, ChequeDeleteOutcome::Done, gone},
        {"endorsed source",
         [&] { return handPaper(11, ChequeKind::CekGirisi, tl(300), 5, ChequeState::Ciro, 12); },
         ChequeDeleteOutcome::Endorsed, [&](qint64 id) { EXPECT_TRUE(LoadChequePaper(db(), id)); }},
        {"given paper of an endorsed source",
         [&] { return handPaper(12, ChequeKind::CekCikisi, tl(300), 5, ChequeState::Bekliyor, 50); },
         ChequeDeleteOutcome::Done, [&](qint64 id) { gone(id); sourceWaiting(true); }},
        {"such a paper paid in cash",
         [&] { return settled(handPaper(11, ChequeKind::CekCikisi, tl(300), 5, ChequeState::Bekliyor, 50), Ledger::Cash); },
         ChequeDeleteOutcome::Done, [&](qint64 id) { settlementGone(id); sourceWaiting(true); }},
        {"such a paper paid through a bank",
         [&] { return settled(handPaper(11, ChequeKind::CekCikisi, tl(300), 5, ChequeState::Bekliyor, 50), Ledger::Bank); },
         ChequeDeleteOutcome::Done, [&](qint64 id) { settlementGone(id); sourceWaiting(true); }},
        {"paper settled in cash", [&] { return settled(handPaper(11, ChequeKind::CekGirisi, tl(300)), Ledger::Cash); },
         ChequeDeleteOutcome::Done, settlementGone},
        {"paper settled through a bank",
         [&] { return settled(handPaper(11, ChequeKind::CekGirisi, tl(300)), Ledger::Bank); },
         ChequeDeleteOutcome::Done, settlementGone},
        {"open document paper", [&] { return documentPaper(100, ChequeKind::CekGirisi, tl(300)); },
         ChequeDeleteOutcome::Done, [&](qint64 id) { gone(id); documentRestored(true); }},
        {"document paper settled in cash",
         [&] { return settled(documentPaper(100, ChequeKind::CekGirisi, tl(300)), Ledger::Cash); },
         ChequeDeleteOutcome::Done, [&](qint64 id) { settlementGone(id); documentRestored(true); }},
        {"document paper settled through a bank",
         [&] { return settled(documentPaper(100, ChequeKind::CekGirisi, tl(300)), Ledger::Bank); },
         ChequeDeleteOutcome::Done, [&](qint64 id) { settlementGone(id); documentRestored(true); }},
        {"endorsed document paper",
         [&] {
             const qint64 id = documentPaper(100, ChequeKind::CekGirisi, tl(300));
             // An endorsed document paper is refused, and the Fatura keeps its paid state.
             runPosting(db(), [&] { db().exec("update CekSenet set Durum='Ciro',CiroKod=12 where FistKod=100"); });
             return id;
         },
         ChequeDeleteOutcome::Endorsed, [&](qint64 id) { EXPECT_TRUE(LoadChequePaper(db(), id)); documentRestored(false); }},
        {"open paper with a cash box",
         [&] {
             const qint64 id = handPaper(11, ChequeKind::CekGirisi, tl(300));
             // A KasaID on an open paper, or both KasaID and BankaID on a settled one, is a shape
             // the delete does not accept: it returns NotRecognised and writes nothing.
             runPosting(db(), [&] { db().exec("update CekSenet set KasaID=1 where Kod=11"); });
             return id;
         },
         ChequeDeleteOutcome::NotRecognised, [&](qint64 id) { EXPECT_TRUE(LoadChequePaper(db(), id)); }},
        {"settled paper with a cash box and a bank",
         [&] {
             const qint64 id = settled(handPaper(11, ChequeKind::CekGirisi, tl(300)), Ledger::Cash);
             runPosting(db(), [&] { db().exec("update CekSenet set BankaID=1 where Kod=11"); });
             return id;
         },
         ChequeDeleteOutcome::NotRecognised, [&](qint64 id) { EXPECT_TRUE(LoadChequePaper(db(), id)); }},
    };
    // Every case rebuilds the same file. The tables are emptied and the balances recomputed to
    // zero. Then come the Kod 50 source for account 6 and the other document paper of FistKod 200,
    // settled into cash box 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runPosting(db(), [&] {
            for (const char* table : {"CekSenet", "Data", "KasaData", "BankaData", "Fatura"})
                db().exec(QStringLiteral("delete from %1").arg(table).toUtf8().constData());
            RecomputeCashBoxBalance(db(), 1);
            RecomputeBankBalance(db(), 1);
        });
        handPaper(50, ChequeKind::CekGirisi, tl(300), 6, ChequeState::Ciro, 12); // an endorsed source
        const qint64 other = documentPaper(200, ChequeKind::SenetGirisi, tl(400));
        settle(Ledger::Cash, other, 1);
        const qint64 id = c.make();
        const char* otherRows = "select ID,Tur,Aciklama from Data where FistKod=200 union all "
                                "select ID,Tur,Aciklama from KasaData where FistKod=200 union all "
                                "select ID,Durum,KasaID from CekSenet where FistKod=200 union all "
                                "select Kod,Durum,Vade from Fatura where Kod=200";
        const QStringList otherBefore = rows(otherRows);
        // Data is padded with zero columns so its rows line up with CekSenet's columns in the
        // union.
        const QStringList allBefore = rows("select * from CekSenet union all select ID,Tur,Aciklama,Borc,Alacak,0,0,0,0,"
                                           "0,0,0,0,0,0,0,0,0,0 from Data");

        EXPECT_EQ(c.outcome, DeleteChequeAndLinks(db(), id, Today));
        c.check(id);
        EXPECT_EQ(otherBefore, rows(otherRows));
        // Only a refused delete must leave CekSenet and Data exactly as they were.
        if (c.outcome != ChequeDeleteOutcome::Done) {
            EXPECT_EQ(allBefore, rows("select * from CekSenet union all select ID,Tur,Aciklama,Borc,Alacak,0,0,0,0,"
                                      "0,0,0,0,0,0,0,0,0,0 from Data"))
                << "nothing written";
        }
    }
}

TEST_F(ChequeSettlementTest, TheCensusNamesTheLinksFound)
{
    const qint64 open = handPaper(11, ChequeKind::CekGirisi, tl(300));
    const qint64 doc = documentPaper(100, ChequeKind::CekGirisi, tl(300));
    const qint64 other = documentPaper(200, ChequeKind::CekGirisi, tl(400));
    settle(Ledger::Bank, other, 1);
    // Lines of the text are separated by \r. A link shows VAR when the paper's settlement left
    // rows there, and blank otherwise.
    const auto text = [](const char* cari, const char* banka, const char* kasa) {
        return QStringLiteral("Çek-Senet    : VAR\rCari Hesabı  : %1\rBanka           : %2\rKasa              : %3\r\r"
                              "Bulunan Bağlantılı Kayıtlar Silinecek ?")
            .arg(cari, banka, kasa);
    };
    EXPECT_EQ(text("", "", ""), ChequeCensusText(db(), paper(open)));
    EXPECT_EQ(text("", "", ""), ChequeCensusText(db(), paper(doc))) << "not the other document's settlement";
    settle(Ledger::Cash, open, 1);
    // Settling open in cash gives account and cash rows, while other, settled through the bank,
    // gives account and bank.
    EXPECT_EQ(text("VAR", "", "VAR"), ChequeCensusText(db(), paper(open)));
    EXPECT_EQ(text("VAR", "VAR", ""), ChequeCensusText(db(), paper(other)));
}

TEST_F(ChequeSettlementTest, AFailedSettlementLeavesNothingBehind)
{
    // The document's update is the last step: a failure there must take the
    // movements and the paper's state back with it.
    const qint64 id = documentPaper(100, ChequeKind::CekGirisi, tl(300));
    runPosting(db(), [&] {
        // The trigger aborts any change to Fatura.Vade, the step a document settlement runs last.
        db().exec("create trigger NoDue before update of Vade on Fatura begin select raise(abort,'no'); end");
    });
    const AccountTotals before = account(5);
    // The failure reaches the caller as an exception. Everything below checks that the earlier
    // steps were rolled back with it.
    EXPECT_THROW(settle(Ledger::Cash, id, 1), std::exception);
    EXPECT_EQ(ChequeState::Bekliyor, paper(id).durum);
    EXPECT_EQ(std::nullopt, paper(id).kasaId);
    EXPECT_EQ(0, count("select count(*) from KasaData"));
    EXPECT_EQ(0, count("select count(*) from Data where CekSenKod is not null"));
    EXPECT_EQ(Money(), place(Ledger::Cash, 1).Giren);
    EXPECT_EQ(before.Alacak, account(5).Alacak);
}
