/*
 * Checks the SQL the cheque list builds. FilterChequeList and ChequesByKey return a BoundSql of
 * text plus named parameters. The fixture runs it against three seeded CekSenet rows and compares
 * the IDs found. The cases show each filter part alone and combined, that typed text is bound
 * rather than written into the SQL, and that an unknown kind or field name matches no row.
 */
#include "TestSupport.h"

#include "cheques_instalments/ChequeList.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

class ChequeListTest : public CompanyFileTest {
protected:
    // Rows 1 and 3 share CariID 7, borclu AHMET and state Bekliyor. Row 1's aciklama holds an
    // apostrophe, doubled in the literal, and row 2's unvan holds a percent sign.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into CekSenet (ID,Kod,Tarih,Tur,Unvan,Borclu,Aciklama,Tutar,Durum,Vade,GunSayisi,CariID) values "
                      "(1,1,'2026-05-01','Çek Girişi','ALİ VELİ','AHMET','O''NUN',1500,'Bekliyor','2026-05-10','9',7),"
                      "(2,2,'2026-05-05','Senet Çıkışı','ALİ%VELİ','MEHMET','KİRA',250.5,'Ödeme Yapıldı','2026-06-01','27',17),"
                      "(3,3,'2026-05-09','Çek Çıkışı','VELİ','AHMET','',99,'Bekliyor','2026-05-20','11',7)");
        });
    }

    // Runs the bound text with all of its named parameters and returns the ID column in the order
    // the query yields it.
    QList<qint64> ids(const BoundSql& bound)
    {
        Query q = db().query(bound.sql.toUtf8().constData());
        for (const Param& p : bound.params)
            q.bind(p.name.constData(), p.value);
        QList<qint64> found;
        while (q.next())
            found << q.integer("ID");
        return found;
    }
};

TEST_F(ChequeListTest, FiltersCombineTheirPartsAndBindEveryTypedValue)
{
    const QDate none;
    struct Case {
        const char* what;
        QString kind, field, text, state;
        QDate first, last, due;
        QList<qint64> expected;
    };
    // Tümü as kind or state leaves that part out, as the first case returning all three rows
    // shows.
    const QString all = QStringLiteral("Tümü");
    const QString title = QStringLiteral("Cari Ünvan");
    // The text '  ALİ ' is trimmed and matched as the start of unvan, so VELİ is left out. Tutar
    // 250 finds 250.5, so the amount is matched as text rather than compared as a number. Vade
    // counts up to and including the due date: a due date of 15 May keeps row 1 (10 May) and drops
    // row 3 (20 May). The first and last dates include both ends: 2 to 5 May finds row 2, dated 5
    // May. No seeded row is in Ciro.
    const Case cases[] = {
        {"everything at rest", all, title, "", all, none, none, none, {1, 2, 3}},
        {"title begins with", all, title, "  ALİ ", all, none, none, none, {1, 2}},
        {"kind", QStringLiteral("Çek Çıkışı"), title, "", all, none, none, none, {3}},
        {"state", all, title, "", QStringLiteral("Bekliyor"), none, none, none, {1, 3}},
        {"account number", all, QStringLiteral("Cari No"), "7", all, none, none, none, {1, 3}},
        {"debtor", all, QStringLiteral("Borçlu"), "MEH", all, none, none, none, {2}},
        {"amount", all, QStringLiteral("Tutar"), "250", all, none, none, none, {2}},
        {"day count", all, QStringLiteral("Gün Sayısı"), "1", all, none, none, none, {3}},
        {"due only, any state", all, title, "", all, none, none, QDate(2026, 6, 1), {1, 2, 3}},
        {"due and state", all, title, "", QStringLiteral("Bekliyor"), none, none, QDate(2026, 5, 15), {1}},
        {"first and last", all, title, "", all, QDate(2026, 5, 2), QDate(2026, 5, 5), none, {2}},
        {"first, last and due", all, title, "", all, QDate(2026, 5, 1), QDate(2026, 5, 9), QDate(2026, 5, 20), {1, 3}},
        {"an apostrophe is a value", all, QStringLiteral("Açıklama"), "O'NUN", all, none, none, none, {1}},
        {"injection is a value", all, title, "' or 1=1 --", all, none, none, none, {}},
        {"an unknown field finds nothing", all, QStringLiteral("ID) or (1"), "", all, none, none, none, {}},
        {"an unknown kind finds nothing", QStringLiteral("x' or '1'='1"), title, "", all, none, none, none, {}},
        {"an unknown state finds nothing", all, title, "", QStringLiteral("Ciro"), none, none, none, {}},
    };
    for (const Case& c : cases) {
        const BoundSql bound = FilterChequeList(c.kind, c.field, c.text, c.state, c.first, c.last, c.due);
        // If the trimmed text showed up in the SQL, it would have been written in rather than
        // bound. Blank text is left out of this check because contains would always find it.
        EXPECT_FALSE(bound.sql.contains(c.text.trimmed()) && !c.text.trimmed().isEmpty()) << c.what;
        EXPECT_EQ(c.expected, ids(bound)) << c.what;
    }
}

// ChequesByKey searches by the first key given, in the order kod, fistKod, due date. With no key
// it returns nullopt instead of a query.
TEST_F(ChequeListTest, AGoToFindsByTheFirstKeyGiven)
{
    EXPECT_EQ(std::nullopt, ChequesByKey(std::nullopt, std::nullopt, std::nullopt));
    // Row 2 becomes a document paper: Kod 0 with FistKod 41.
    runPosting(db(), [&] { db().exec("update CekSenet set Kod=0,FistKod=41 where ID=2"); });
    // Kod 3 decides the result, even though a fistKod and a date are also given.
    EXPECT_EQ(QList<qint64>({3}), ids(*ChequesByKey(3, 41, QDate(2026, 1, 1))));
    EXPECT_EQ(QList<qint64>({2}), ids(*ChequesByKey(std::nullopt, 41, QDate(2026, 1, 1))));
    // A date of 1 June finds rows 1 and 3, which are Bekliyor; row 2 is Ödeme Yapıldı and drops
    // out.
    EXPECT_EQ(QList<qint64>({1, 3}), ids(*ChequesByKey(std::nullopt, std::nullopt, QDate(2026, 6, 1))))
        << "open papers only";
}

} // namespace
