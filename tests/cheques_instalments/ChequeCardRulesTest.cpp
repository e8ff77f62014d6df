/*
 * Exercises the cheque card rules: the kind headers, the received-kind check, the calendar day
 * count, the order in which ChequeCardRefusal names a missing field, and what InsertChequePaper
 * and UpdateChequePaper write to a company file. The helper cardOf builds one complete paper, and
 * each case alters it, so every refusal comes from a single change. The database tests run on
 * CompanyFileTest's db(). They read back through ReadChequePaper, the Kontrol counter and the
 * movement tables to show what each write touched and what it left alone.
 */
#include "TestSupport.h"

#include "cheques_instalments/ChequeCardRules.h"
#include "cheques_instalments/ChequeRecord.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/Values.h"

#include <functional>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Builds a paper that passes every card check. Its vade lies 10 days after tarih, the same count
// as gunSayisi. Its borclu and aciklama carry outer spaces so the insert case can see them
// trimmed.
ChequePaper cardOf(const QString& kind)
{
    ChequePaper p;
    p.tur = kind;
    p.tarih = QDate(2026, 12, 12);
    p.saat = QTime(10, 30, 0);
    p.vade = QDate(2026, 12, 22);
    p.gunSayisi = QStringLiteral("10");
    p.unvan = QStringLiteral("ALİ VELİ");
    p.borclu = QStringLiteral("  ALİ VELİ ");
    p.aciklama = QStringLiteral(" ilk ödeme ");
    p.tutar = Money::fromParts(1500, 0);
    p.cariId = 7;
    return p;
}

} // namespace

TEST(ChequeCardRules, KindsHeadersAndDayCount)
{
    EXPECT_EQ("Müşteri Çeki", ChequeKindHeader(ChequeKind::CekGirisi));
    EXPECT_EQ("Kendi Çekimiz", ChequeKindHeader(ChequeKind::CekCikisi));
    EXPECT_EQ("Müşteri Senedi", ChequeKindHeader(ChequeKind::SenetGirisi));
    EXPECT_EQ("Kendi Senedimiz", ChequeKindHeader(ChequeKind::SenetCikisi));
    EXPECT_TRUE(IsReceivedChequeKind(ChequeKind::SenetGirisi));
    EXPECT_FALSE(IsReceivedChequeKind(ChequeKind::CekCikisi));

    // Calendar days, whatever the hour: across a month's end and a leap day.
    const QDate today(2028, 2, 27);
    EXPECT_EQ(0, values::daysUntil(today, today));
    // The target date comes first and today second: from 27 Feb 2028 the count passes 28 and 29
    // Feb and reaches 1 Mar, which is three days.
    EXPECT_EQ(3, values::daysUntil(QDate(2028, 3, 1), today));
    // A date before today gives a negative count; it is not clamped to zero.
    EXPECT_EQ(-1, values::daysUntil(QDate(2028, 2, 26), today));
}

// Each case starts from the complete card, applies its change and compares the refusal text. The
// last two cases clear several fields at once to fix the order: unvan first, then gunSayisi, then
// tutar.
TEST(ChequeCardRules, ChecksInTheirOrder)
{
    struct Case {
        const char* name;
        std::function<void(ChequePaper&)> change;
        std::optional<QString> refusal;
    };
    // A zero Money passes while a reset tutar is refused, so NoAmount means no amount at all
    // rather than a zero one. An unvan of only spaces counts as blank.
    const Case cases[] = {
        {"complete", [](ChequePaper&) {}, std::nullopt},
        {"zero amount passes", [](ChequePaper& p) { p.tutar = Money(); }, std::nullopt},
        {"blank account", [](ChequePaper& p) { p.unvan = QStringLiteral("   "); }, ChequeCardText::NoAccount},
        {"no due date", [](ChequePaper& p) { p.gunSayisi.clear(); }, ChequeCardText::NoDueDate},
        {"no amount", [](ChequePaper& p) { p.tutar.reset(); }, ChequeCardText::NoAmount},
        {"account asked first",
         [](ChequePaper& p) {
             p.unvan.clear();
             p.gunSayisi.clear();
             p.tutar.reset();
         },
         ChequeCardText::NoAccount},
        {"due date before amount",
         [](ChequePaper& p) {
             p.gunSayisi.clear();
             p.tutar.reset();
         },
         ChequeCardText::NoDueDate},
    };
    for (const Case& c : cases) {
        // A fresh card for every case, so no change carries into the next one.
        ChequePaper p = cardOf(ChequeKind::CekGirisi);
        c.change(p);
        EXPECT_EQ(c.refusal, ChequeCardRefusal(p)) << c.name;
    }
}

TEST_F(CompanyFileTest, NewPapersTakeTheSequenceAndWriteOnlyThemselves)
{
    // Two inserts into an empty file take codes 1 and 2 from the CekSenet sequence.
    const qint64 first = InsertChequePaper(db(), cardOf(ChequeKind::CekGirisi));
    const qint64 second = InsertChequePaper(db(), cardOf(ChequeKind::SenetCikisi));

    const std::optional<ChequePaper> a = ReadChequePaper(db(), first);
    const std::optional<ChequePaper> b = ReadChequePaper(db(), second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(1, a->kod);
    EXPECT_EQ(2, b->kod);
    // nextNumber gives the code after the last one taken, so a result of 3 shows the sequence
    // stands at 2.
    EXPECT_EQ(2, nextNumber(db(), Sequence::CekSenet) - 1);
    EXPECT_EQ(ChequeKind::CekGirisi, a->tur);
    EXPECT_EQ(ChequeKind::SenetCikisi, b->tur);
    EXPECT_EQ(ChequeState::Bekliyor, a->durum);
    EXPECT_EQ(QDate(2026, 12, 22), a->vade);
    EXPECT_EQ(QTime(10, 30, 0), a->saat);
    EXPECT_EQ("10", a->gunSayisi);
    EXPECT_EQ("ALİ VELİ", a->borclu) << "trimmed";
    EXPECT_EQ("ilk ödeme", a->aciklama) << "trimmed";
    EXPECT_EQ(Money::fromParts(1500, 0), a->tutar);
    EXPECT_EQ(7, a->cariId);
    // cardOf sets no fistKod, and the new paper comes back with none, so it is tied to no
    // document.
    EXPECT_EQ(std::nullopt, a->fistKod);

    // No money moves when a paper is registered.
    EXPECT_EQ(0, db().scalarInt("select (select count(*) from Data)+(select count(*) from KasaData)"
                                "+(select count(*) from BankaData)"));
}

// A trigger aborts the second insert. The Kontrol counter then still reads 1 and CekSenet holds
// one row, so taking the code and writing the row fail together.
TEST_F(CompanyFileTest, AFailedInsertGivesTheSequenceBack)
{
    InsertChequePaper(db(), cardOf(ChequeKind::CekGirisi));
    // From here on every insert into CekSenet aborts inside the database with the given message.
    db().exec("create trigger Refuse before insert on CekSenet begin select raise(abort,'disk dolu'); end");
    EXPECT_ANY_THROW(InsertChequePaper(db(), cardOf(ChequeKind::CekGirisi)));
    EXPECT_EQ(1, db().scalarInt("select SonEklenenCekSenetKod from Kontrol"));
    EXPECT_EQ(1, db().scalarInt("select count(*) from CekSenet"));
}

// Rows 1 and 2 share Kod 0 and differ only in ID and FistKod, so an update matched on Kod would
// reach both; only ID 2 may change.
TEST_F(CompanyFileTest, AChangeWritesThePaperItWasOpenedWithWhileItIsOpen)
{
    // Two papers of documents share Kod 0; a hand paper of its own.
    runPosting(db(), [&] {
        db().exec("insert into CekSenet (ID,Kod,Tur,Unvan,Tutar,Durum,GunSayisi,FistKod,CariID) values "
                  "(1,0,'Çek Girişi','A',100,'Bekliyor','5',11,1),"
                  "(2,0,'Çek Girişi','A',200,'Bekliyor','5',12,1),"
                  "(3,4,'Çek Girişi','A',300,'Tahsilat Yapıldı','5',NULL,1),"
                  "(4,5,'Çek Çıkışı','A',400,'Ödeme Yapıldı','5',NULL,1),"
                  "(5,6,'Çek Girişi','A',500,'Ciro','5',NULL,1)");
    });

    // Read back from ID 2, so the card carries id 2 and fistKod 12 into the update.
    ChequePaper changed = *ReadChequePaper(db(), 2);
    changed.tutar = Money::fromParts(250, 0);
    changed.borclu = QStringLiteral("YENİ");
    changed.gunSayisi = QStringLiteral("3");
    // nullopt means the change was accepted and written.
    EXPECT_EQ(std::nullopt, UpdateChequePaper(db(), changed));
    EXPECT_EQ(Money::fromParts(250, 0), ReadChequePaper(db(), 2)->tutar);
    EXPECT_EQ("3", ReadChequePaper(db(), 2)->gunSayisi);
    EXPECT_EQ(Money::fromParts(100, 0), ReadChequePaper(db(), 1)->tutar) << "the other document's paper";
    EXPECT_EQ(12, ReadChequePaper(db(), 2)->fistKod) << "a card keeps the document link";

    // Tahsilat Yapıldı and Ödeme Yapıldı both give Settled, Ciro gives Endorsed, and ID 99, which
    // has no row, gives Gone. Each card tried here has unvan ALİ VELİ, so any write would show in
    // the count below.
    const std::pair<qint64, std::optional<QString>> refused[] = {
        {3, ChequeCardText::Settled}, {4, ChequeCardText::Settled}, {5, ChequeCardText::Endorsed},
        {99, ChequeCardText::Gone}};
    for (const auto& [id, refusal] : refused) {
        ChequePaper p = cardOf(ChequeKind::CekGirisi);
        p.id = id;
        EXPECT_EQ(refusal, UpdateChequePaper(db(), p)) << id;
    }
    EXPECT_EQ(0, db().scalarInt("select count(*) from CekSenet where Unvan<>'A'")) << "nothing refused was written";
    // The rows were inserted directly with their own Kod values, so the counter starts at 0 and
    // must stay there.
    EXPECT_EQ(0, db().scalarInt("select SonEklenenCekSenetKod from Kontrol")) << "a change takes no code";
}
