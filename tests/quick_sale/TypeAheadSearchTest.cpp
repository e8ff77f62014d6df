// The type-ahead picker's list: the stock cards whose name contains the
// typed text, the text taken literally whatever characters it holds.

#include "TestSupport.h"

#include "quick_sale/TypeAheadSearch.h"
#include "store/Posting.h"

using namespace ferlo;

namespace {

// Nine cards whose names hold percent signs and underscores, which LIKE treats as wildcards, a
// backslash, a near miss spelt without the accent, and one card with no name.
class TypeAheadSearchTest : public test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [this] {
            db().exec("insert into Stok (ID,StokAdi,SatisFiyati,KdvOrani,KampanyaID) values "
                      "(1,'SÜT 1 LT',20,1,0),(2,'YAĞLI SÜT',30,1,0),(3,'%50 İNDİRİMLİ SET',10,1,1),"
                      "(4,'A_B KALEM',5,20,0),(5,'AXB KALEM',5,20,0),(6,'C\\D',1,20,0),(7,'SÜTLAÇ',15,1,0),"
                      "(8,'SUT',1,1,0),(9,NULL,1,1,0)");
        });
    }
};

} // namespace

// SUT (8) is never found by SÜT or süt, and the nameless card (9) matches no text.
TEST_F(TypeAheadSearchTest, ListsTheCardsWhoseNameContainsTheTextTakenLiterally)
{
    const struct {
        const char* text;
        QList<qint64> ids;
        const char* why;
    } cases[] = {
        {"SÜT", {1, 2, 7}, "anywhere in the name"},
        {"  SÜT\t", {1, 2, 7}, "blanks and control characters around the text do not count"},
        {"süt", {1, 2, 7}, "small letters, as the on-screen keyboard writes them, find the capitals"},
        {"%", {3}, "a percent sign matches only itself"},
        {"%50", {3}, ""},
        {"_", {4}, "an underscore matches only itself, not any one character"},
        {"A_B", {4}, ""},
        {"\\", {6}, "a backslash matches itself"},
        {"C\\D", {6}, ""},
        {"') or 1=1 --", {}, "a text shaped like SQL is only a text"},
        {"\" or \"\"=\"", {}, ""},
        {"ZZZ", {}, "no card"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectedIds(TypeAheadStockList(QString::fromUtf8(c.text))), c.ids) << c.text << ": " << c.why;
    // All nine rows are still there after the SQL-shaped texts.
    EXPECT_EQ(count("select count(*) from Stok"), 9) << "the table is as it was";
}

TEST_F(TypeAheadSearchTest, AnEmptyTextListsEveryCardWithTheColumnsThePickerShows)
{
    // Both an empty and a blank text list all nine cards, the nameless one too.
    for (const char* text : {"", "   "}) {
        const BoundSql list = TypeAheadStockList(QString::fromUtf8(text));
        EXPECT_EQ(selectedIds(list).size(), 9) << "'" << text << "'";
        Query q = db().query(list);
        ASSERT_TRUE(q.next());
        QStringList columns;
        for (int c = 0; c < q.columnCount(); ++c)
            columns << q.columnName(c);
        // The picker's columns are exactly these five, in this order.
        EXPECT_EQ(columns, QStringList({"ID", "StokAdi", "SatisFiyati", "KdvOrani", "KampanyaID"}));
    }
}
