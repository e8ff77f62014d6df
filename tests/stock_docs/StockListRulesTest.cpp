// The statements of the stock movement lists: kind, field and text as
// bound values, date limits, today's movements; the unit each row carries
// and the unit of a sum.

#include "TestSupport.h"

#include "stock_docs/StockLists.h"
#include "store/Posting.h"

#include <QMap>
#include <algorithm>

using namespace ferlo;

namespace {

const QDate Today(2026, 5, 20);

class StockListRulesTest : public ferlo::test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Stok (ID,StokAdi,Birim) values (1,'ÇAY','KG'),(2,'ŞEKER','Paket'),"
                      "(3,'O''NEIL KAHVE','Adet')");
            db().exec("insert into StokData (ID,Tarih,Saat,Tur,Aciklama,Giren,Cikan,StokID,FistID,FistKod) values "
                      "(1,'2026-05-01','09:00:00','Stok Giriş','AÇILIŞ',10,NULL,1,NULL,NULL),"
                      "(2,'2026-05-10','10:00:00','Stok Çıkış','SATIŞ 1',NULL,2,1,1,40),"
                      "(3,'2026-05-20','11:00:00','Stok Çıkış','SATIŞ 2',NULL,3.5,1,20,41),"
                      "(4,'2026-05-20','12:00:00','Stok Giriş','ALIŞ',5,NULL,2,NULL,NULL),"
                      "(5,'2026-05-20','13:00:00','Stok Sayım Fişi','SAYIM',1,NULL,3,NULL,NULL),"
                      "(6,'2026-05-25','14:00:00','Stok Giriş',NULL,7,NULL,1,NULL,NULL),"
                      "(12,'2026-05-20','15:00:00','Stok Giriş','x'' or ''1''=''1',1,NULL,2,NULL,NULL)");
        });
    }

    QList<qint64> ids(const BoundSql& bound)
    {
        QList<qint64> found = selectedIds(bound);
        // The lists have no order of their own (an index may lead).
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

// Card 1 holds rows 1, 2, 3 and 6. The cases show the filter's rules: the text only matches the
// start of the description, "Tümü" lets every kind through, and each date limit includes its own
// day. Row 6 has no description, so it never appears in this filtered list.
TEST_F(StockListRulesTest, TheMovementsOfOneCardByKindTextAndDates)
{
    // "Tümü" as the kind puts no limit on the kind. Every case that uses it gets rows of several
    // kinds.
    const QString All = QStringLiteral("Tümü");
    // An empty text and null dates put no limit on the rows.
    struct Case {
        const char* what;
        qint64 stock;
        QString kind;
        QString text;
        QDate first, last;
        QList<qint64> expected;
    };
    // "TIŞ" sits inside "SATIŞ" but finds nothing, because the text must begin the description.
    // Both date limits include their own day: 2026-05-10 keeps row 2 as the first date, as the
    // last date, and as both. The last three cases put quotes and SQL words into the text and the
    // kind. They match only a description that holds exactly that text (row 12), which shows both
    // are used as bound values.
    const Case cases[] = {
        {"every movement with a description", 1, All, "", {}, {}, {1, 2, 3}},
        {"the description begins with the text", 1, All, "SAT", {}, {}, {2, 3}},
        {"not a text in the middle", 1, All, "TIŞ", {}, {}, {}},
        {"one kind", 1, QStringLiteral("Stok Giriş"), "", {}, {}, {1}},
        {"the first date alone", 1, All, "", QDate(2026, 5, 10), {}, {2, 3}},
        {"the last date alone", 1, All, "", {}, QDate(2026, 5, 10), {1, 2}},
        {"both dates", 1, All, "", QDate(2026, 5, 10), QDate(2026, 5, 10), {2}},
        {"only the card's own", 2, All, "", {}, {}, {4, 12}},
        {"an apostrophe is a letter of the text", 2, All, "x' or '1'='1", {}, {}, {12}},
        {"a statement in the text finds nothing", 1, All, "' or 1=1 --", {}, {}, {}},
        {"a kind is a value, not SQL", 1, QStringLiteral("Stok Giriş' or '1'='1"), "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, ids(FilterStockMovements(c.stock, c.kind, c.text, c.first, c.last)));
    }
    // The account list of card 1 has no text or date limit. It includes row 6, which has no
    // description and falls after Today.
    EXPECT_EQ(QList<qint64>({1, 2, 3, 6}), ids(StockAccountList(1)));
}

// When neither date is given, the all-stocks filter keeps only the rows of the day it is passed
// (Today: rows 3, 4, 5 and 12). A single date lifts that rule. With "Ç" and first date 2026-05-10
// it returns rows 2, 3 and 6, and row 6 is dated 2026-05-25, after Today.
TEST_F(StockListRulesTest, TheMovementsOfAllStocksWithoutADateAreTodays)
{
    const QString All = QStringLiteral("Tümü");
    // The field is chosen by its displayed label. "Stok Adı" matches the text against the card's
    // name, not a column of the movement.
    const QString Name = QStringLiteral("Stok Adı");
    struct Case {
        const char* what;
        QString kind, field, text;
        QDate first, last;
        QList<qint64> expected;
    };
    // Matching is by "begins with" for every field. "İşlem No" with "1" finds only 12 among
    // today's IDs 3, 4, 5 and 12. "Giren" with "5" finds row 4, and "Çıkan" with "3" from
    // 2026-05-01 finds row 3 (3.5) but not row 2 (2). A field label outside the known list gives
    // no rows, so the label's text does not end up as SQL.
    const Case cases[] = {
        {"no date: today only", All, Name, "", {}, {}, {3, 4, 5, 12}},
        {"the stock's name begins with the text", All, Name, "Ş", {}, {}, {4, 12}},
        {"an apostrophe in a name", All, Name, "O'NEIL", {}, {}, {5}},
        {"the first date alone", All, Name, "Ç", QDate(2026, 5, 10), {}, {2, 3, 6}},
        {"the last date alone", All, Name, "Ç", {}, QDate(2026, 5, 10), {1, 2}},
        {"both dates", All, Name, "", QDate(2026, 5, 1), QDate(2026, 5, 1), {1}},
        {"one kind", QStringLiteral("Stok Sayım Fişi"), Name, "", {}, {}, {5}},
        {"by movement number", All, QStringLiteral("İşlem No"), "1", {}, {}, {12}},
        {"by description", All, QStringLiteral("Açıklama"), "SAT", {}, {}, {3}},
        {"by quantity in", All, QStringLiteral("Giren"), "5", {}, {}, {4}},
        {"by quantity out", All, QStringLiteral("Çıkan"), "3", QDate(2026, 5, 1), {}, {3}},
        {"a statement in the text finds nothing", All, Name, "' or 1=1 --", {}, {}, {}},
        {"a field outside the list finds nothing", All, QStringLiteral("1=1 or StokData.ID"), "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Today is passed in, so the "no date" rule does not depend on the machine's clock.
        EXPECT_EQ(c.expected, ids(FilterAllStockMovements(c.kind, c.field, c.text, c.first, c.last, Today)));
    }
    // The day list gives the same rows as the filter with no text and no dates.
    EXPECT_EQ(QList<qint64>({3, 4, 5, 12}), ids(AllStockMovementsOn(Today)));

    // The rows carry the stock's name.
    QMap<qint64, QString> names;
    // The day list joins each movement to its card, which is why a row can be read for StokAdi.
    Query q = db().query(AllStockMovementsOn(Today));
    while (q.next())
        names[q.integer("ID")] = q.text("StokAdi") + QStringLiteral(" / ") + q.text("Aciklama");
    EXPECT_EQ(QStringLiteral("ÇAY / SATIŞ 2"), names.value(3));
    EXPECT_EQ(QStringLiteral("O'NEIL KAHVE / SAYIM"), names.value(5));
}

// Each row's Birim comes from its card, and SharedUnit gives one unit only when every listed row
// shares it.
TEST_F(StockListRulesTest, RowsCarryTheirCardsUnitAndASumTakesTheUnitTheyShare)
{
    const QString All = QStringLiteral("Tümü");
    runPosting(db(), [&] {
        // Card 4 has no unit, for the cases where a card without one is listed.
        db().exec("insert into Stok (ID,StokAdi,Birim) values (4,'TUZ',NULL)");
        // All three rows fall on 2026-05-21, a day that mixes card 4 (no unit) with card 1 (KG).
        // Row 22 also joins card 1's account list.
        db().exec("insert into StokData (ID,Tarih,Tur,Aciklama,Giren,StokID) values "
                  "(20,'2026-05-21','Stok Giriş','TUZ',1,4),(21,'2026-05-21','Stok Giriş','TUZ',1,4),"
                  "(22,'2026-05-21','Stok Giriş','ÇAY',1,1)");
    });
    // Maps each listed row ID to the Birim column the list returns for it.
    auto units = [&](const BoundSql& bound) {
        QMap<qint64, QString> found;
        Query q = db().query(bound);
        while (q.next())
            found[q.integer("ID")] = q.text("Birim");
        return found;
    };
    using Units = QMap<qint64, QString>;
    EXPECT_EQ((Units{{1, "KG"}, {2, "KG"}, {3, "KG"}, {6, "KG"}, {22, "KG"}}), units(StockAccountList(1)));
    EXPECT_EQ((Units{{2, "KG"}, {3, "KG"}}), units(FilterStockMovements(1, All, "SAT", {}, {})));
    // Rows 4 and 12 belong to card 2 and show "Paket"; row 5 belongs to card 3 and shows "Adet".
    EXPECT_EQ((Units{{3, "KG"}, {4, "Paket"}, {5, "Adet"}, {12, "Paket"}}), units(AllStockMovementsOn(Today)));

    struct Case {
        const char* what;
        BoundSql list;
        QString unit;
    };
    // The empty QString stands for "no shared unit". That covers rows with different units (KG,
    // Paket, Adet today), a card with a NULL unit, a mix of KG and NULL on 2026-05-21, and a card
    // with no rows. The "Ş" case lists rows 4 and 12, both of card 2, so it gets "Paket".
    const Case cases[] = {
        {"one card", StockAccountList(1), QStringLiteral("KG")},
        {"several cards of one unit",
         FilterAllStockMovements(All, QStringLiteral("Stok Adı"), QStringLiteral("Ş"), {}, {}, Today), QStringLiteral("Paket")},
        {"cards of different units", AllStockMovementsOn(Today), QString()},
        {"a card without a unit", StockAccountList(4), QString()},
        {"with and without a unit", FilterAllStockMovements(All, QStringLiteral("Stok Adı"), "", {}, {}, QDate(2026, 5, 21)),
         QString()},
        {"no row", StockAccountList(99), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SharedUnit runs the bound list itself on the database it is given.
        EXPECT_EQ(c.unit, SharedUnit(db(), c.list));
    }
}

// 1 and 16 count as invoices, while 0 and 17 do not, so both ends of the accepted range are
// checked.
TEST_F(StockListRulesTest, TheDocumentOfAMovement)
{
    EXPECT_FALSE(MovementOfInvoice(0));
    EXPECT_TRUE(MovementOfInvoice(1));
    EXPECT_TRUE(MovementOfInvoice(16));
    EXPECT_FALSE(MovementOfInvoice(17));
}
