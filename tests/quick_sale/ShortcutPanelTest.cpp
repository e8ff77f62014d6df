/*
 * Tests loading the quick-sale panel and selling from it on TillTest's company file. Groups are
 * inserted with a colour and a size, and shortcuts with a place, stock number, name and price,
 * straight into the tables. LoadShortcutGroups must return the groups in file order with their
 * buttons sorted by SiraNo. SellShortcut must add the stock to till's basket, merging repeated
 * presses into one line.
 */
#include "TillFixture.h"

#include "quick_sale/ShortcutPanel.h"

namespace ferlo::test {
namespace {

class ShortcutPanelTest : public TillTest {
protected:
    void addGroup(const char* name, qint64 colour, qint64 size)
    {
        runPosting(db(), [&] {
            Query q = db().query("insert into StokGrup (GrupAdi,ZeminRenk,ButEbat) values (:G,:R,:E)");
            q.bind(":G", QString::fromUtf8(name)).bind(":R", colour).bind(":E", size);
            q.exec();
        });
    }
    // Unlike the editing tests, the price is given per shortcut, so the caption test can see it in
    // the text.
    void addShortcut(const char* group, int siraNo, qint64 stokNo, const char* name, const char* price)
    {
        runPosting(db(), [&] {
            Query q = db().query("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) "
                                 "values (:S,:N,:A,:F,:G,'')");
            q.bind(":S", siraNo).bind(":N", stokNo).bind(":A", QString::fromUtf8(name)).bind(":F", money(price));
            q.bind(":G", QString::fromUtf8(group));
            q.exec();
        });
    }
};

TEST_F(ShortcutPanelTest, GroupsInFileOrderWithTheirShortcutsBySiraNo)
{
    addGroup("Manav", 0x00FF00, 100);
    addGroup("Kasap", 0x0000FF, 200);
    // Shortcuts are inserted as 3, 1, 2, so the expected bread, milk, melon order can only come
    // from sorting by SiraNo.
    addShortcut("Manav", 3, melon, "KAVUN", "40");
    addShortcut("Manav", 1, bread, "EKMEK", "5");
    addShortcut("Manav", 2, milk, "SÜT 1 LT", "3.25");
    addShortcut("Şarküteri", 1, cheese, "BEYAZ PEYNİR", "120"); // no such group: not shown

    const std::vector<ShortcutGroup> groups = LoadShortcutGroups(db());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].GrupAdi, QStringLiteral("Manav"));
    EXPECT_EQ(groups[0].ZeminRenk, 0x00FF00u);
    EXPECT_EQ(groups[0].ButEbat, 100);
    ASSERT_EQ(groups[0].buttons.size(), 3u);
    EXPECT_EQ(groups[0].buttons[0].stokNo, bread);
    EXPECT_EQ(groups[0].buttons[1].stokNo, milk);
    EXPECT_EQ(groups[0].buttons[2].stokNo, melon);
    EXPECT_EQ(groups[0].buttons[1].StokAdi, QStringLiteral("SÜT 1 LT"));
    // The caption joins the stock number, " - ", the price with a decimal comma and the currency
    // given: 3.25 shows as "3,25 TL".
    EXPECT_EQ(ShortcutPriceCaption(groups[0].buttons[1], QStringLiteral("TL")),
              QString::number(milk) + QStringLiteral(" - 3,25 TL"));
    EXPECT_EQ(groups[1].GrupAdi, QStringLiteral("Kasap"));
    EXPECT_EQ(groups[1].ButEbat, 200);
    EXPECT_TRUE(groups[1].buttons.empty());
}

TEST_F(ShortcutPanelTest, NoGroupGivesNothing)
{
    addShortcut("Manav", 1, bread, "EKMEK", "5");
    // Shortcuts whose group has no StokGrup row give no group at all.
    EXPECT_TRUE(LoadShortcutGroups(db()).empty());
}

TEST_F(ShortcutPanelTest, AMissingShortcutTableIsCreated)
{
    addGroup("Manav", 0xFFFFFF, 100);
    // With the shortcut table dropped, loading still returns the group, gives it no buttons and
    // leaves the table created.
    runPosting(db(), [&] { db().exec("drop table HSKisayol"); });
    const std::vector<ShortcutGroup> groups = LoadShortcutGroups(db());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].buttons.empty());
    EXPECT_TRUE(db().tableExists(QStringLiteral("HSKisayol")));
}

TEST_F(ShortcutPanelTest, APressSellsTheStockAndTwoPressesGiveOneLineOfTwo)
{
    // The keypad buffer "12" is cleared by the first press, and the line ends at quantity 2, not
    // 13, so the buffer is not taken as a quantity.
    till.keypad.buffer = QStringLiteral("12");
    EXPECT_EQ(SellShortcut(db(), till, bread).outcome, EntryOutcome::Added);
    EXPECT_TRUE(till.keypad.buffer.isEmpty());
    EXPECT_EQ(SellShortcut(db(), till, bread).outcome, EntryOutcome::Added);
    ASSERT_EQ(till.basket.lines.size(), 1u);
    EXPECT_EQ(till.basket.lines[0].Miktar, qty("2"));
    // Two breads at 5 make 10.
    EXPECT_EQ(till.basket.genel_toplam, money("10"));
}

TEST_F(ShortcutPanelTest, AGoneStockAddsNothingAndFlashesNotFound)
{
    // Stock number 987654 is not one of the fixture's cards.
    const EntryResult r = SellShortcut(db(), till, 987654);
    EXPECT_EQ(r.outcome, EntryOutcome::NotFound);
    EXPECT_EQ(r.feedback.flash, TillFlash::Red);
    EXPECT_EQ(r.feedback.caption, TillText::NotFoundCaption);
    EXPECT_TRUE(till.basket.lines.empty());
}

} // namespace
} // namespace ferlo::test
