// The campaign rules: the bundle card's mark, the stock check for bundles
// and items, the checks of an item's amounts, and the deletes.

#include "TillFixture.h"

#include "quick_sale/CampaignEditing.h"
#include "stock_docs/DocumentTotals.h"

namespace ferlo::test {
namespace {

// Cards 42 and 43 to become bundles, 44 and 45 to be items, 46 a plain card.
class CampaignEditingTest : public CompanyFileTest {
protected:
    // Cards 43 and 45 start with KampanyaID 0 and the others with NULL. Both states are taken as
    // free, and a card that becomes a bundle is marked 1.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Stok (ID,StokAdi,SatisFiyati,KampanyaID) values (42,'ÇAY SETİ',25,NULL),"
                      "(43,'KAHVE SETİ',40,0),(44,'ÇAY 500 GR',10,NULL),(45,'BARDAK',5,0),(46,'ŞEKER',30,NULL)");
        });
    }

    // Returned as text so that the three states a card can show (a number, NULL, or no row)
    // compare as plain strings.
    QString mark(qint64 stockId)
    {
        Query q = db().query("select KampanyaID from Stok where ID=:ID");
        q.bind(":ID", stockId);
        if (!q.next())
            return QStringLiteral("no card");
        return q.isNull("KampanyaID") ? QStringLiteral("NULL") : QString::number(q.integer("KampanyaID"));
    }

    // A new campaign has no old id and no old card, so both are 0. A refusal fails the calling
    // test, but r.id is returned all the same.
    qint64 newCampaign(qint64 stockId, const QString& name, const QString& description = QString())
    {
        const CampaignSaveResult r =
            SaveCampaign(db(), {CampaignEditMode::New, 0, 0, stockId, name, description});
        EXPECT_FALSE(r.refusal) << r.refusal->text.toStdString();
        return r.id;
    }

    // The draft's mode is left at its default and its name is made up from the id; quantity and
    // price are parsed from text by qty and money.
    CampaignSaveResult newItem(qint64 campaignId, qint64 stockId, const char* miktar, const char* fiyat)
    {
        CampaignItemDraft d;
        d.campaignId = campaignId;
        d.stockId = stockId;
        d.stockName = QStringLiteral("KART %1").arg(stockId);
        d.miktar = qty(miktar);
        d.satisFiyati = money(fiyat);
        return SaveCampaignItem(db(), d);
    }

    // Lists each item as stock x quantity @ price in ID order, for example 44x1,00@10,00, and
    // gives an empty string when the campaign has none.
    QString items(qint64 campaignId)
    {
        Query q = db().query("select stokNo, Miktar, SatisFiyati from KampanyaData where KampanyaID=:K order by ID");
        q.bind(":K", campaignId);
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1x%2@%3")
                        .arg(q.integer("stokNo"))
                        .arg(q.quantity("Miktar").toDisplay(), q.money("SatisFiyati").toDisplay(QString()));
        return rows.join(QLatin1Char(' '));
    }
};

// Any window mode other than Idle refuses a new command with the Busy text.
TEST(CampaignBusy, OnlyAnIdleWindowTakesACommand)
{
    EXPECT_FALSE(CheckCampaignBusy(CampaignEditMode::Idle));
    EXPECT_EQ(CheckCampaignBusy(CampaignEditMode::New), CampaignText::Busy);
    EXPECT_EQ(CheckCampaignBusy(CampaignEditMode::Change), CampaignText::Busy);
}

TEST_F(CampaignEditingTest, TheBundleCardIsMarkedWhileItIsACampaignsCard)
{
    // The first campaign marks its card 42 with 1.
    const qint64 id = newCampaign(42, QStringLiteral("ÇAY SETİ"), QStringLiteral("YAZ"));
    EXPECT_EQ(mark(42), QStringLiteral("1"));
    EXPECT_EQ(db().scalarText("select stokNo||'|'||StokAdi||'|'||Aciklama from Kampanya"),
              QStringLiteral("42|ÇAY SETİ|YAZ"));
    ASSERT_FALSE(newItem(id, 44, "1", "10").refusal);

    // Another card: the old one is plain again (NULL), the new one marked;
    // the items stay.
    CampaignSaveResult r = SaveCampaign(
        db(), {CampaignEditMode::Change, id, 42, 43, QStringLiteral("KAHVE SETİ"), QStringLiteral("KIŞ")});
    // The draft fields are mode, campaign id, old card, new card, name and description, in the
    // order these tests fill them.
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(mark(42), QStringLiteral("NULL"));
    EXPECT_EQ(mark(43), QStringLiteral("1"));
    EXPECT_EQ(db().scalarText("select stokNo||'|'||StokAdi||'|'||Aciklama from Kampanya"),
              QStringLiteral("43|KAHVE SETİ|KIŞ"));
    EXPECT_EQ(items(id), QStringLiteral("44x1,00@10,00"));

    // The same card kept: no stock check (it is its own bundle).
    r = SaveCampaign(db(), {CampaignEditMode::Change, id, 43, 43, QStringLiteral("KAHVE SETİ"), QString()});
    EXPECT_FALSE(r.refusal);

    // Deleting takes its items along and leaves the card at 0; another
    // campaign's items stay.
    const qint64 other = newCampaign(42, QStringLiteral("ÇAY SETİ"));
    // Card 42 is free again after the change, so a second campaign can take it.
    ASSERT_FALSE(newItem(other, 44, "2", "9").refusal);
    // After the delete, card 43 is left at 0, not at NULL as it would be after a change.
    DeleteCampaign(db(), id);
    EXPECT_EQ(mark(43), QStringLiteral("0"));
    EXPECT_EQ(count("select count(*) from Kampanya"), 1);
    EXPECT_EQ(items(id), QString());
    EXPECT_EQ(items(other), QStringLiteral("44x2,00@9,00"));
}

// A bundle card is refused for any use. An item card is refused again in the same campaign or as a
// bundle, yet it may be an item of another campaign. Card 46, used nowhere, passes both ways.
TEST_F(CampaignEditingTest, TheStockCheckKeepsBundlesApartAndItemsOncePerCampaign)
{
    const qint64 a = newCampaign(42, QStringLiteral("ÇAY SETİ"));
    const qint64 b = newCampaign(43, QStringLiteral("KAHVE SETİ"));
    ASSERT_FALSE(newItem(a, 44, "1", "10").refusal);
    struct Case {
        qint64 stock;
        CampaignStockUse use;
        std::optional<QString> refusal;
    } cases[] = {
        {42, CampaignStockUse::asBundle(), CampaignText::AlreadyBundle}, // the bundle of another campaign
        {42, CampaignStockUse::asItemOf(a), CampaignText::AlreadyBundle}, // its own campaign's item
        {42, CampaignStockUse::asItemOf(b), CampaignText::AlreadyBundle}, // any campaign's item
        {44, CampaignStockUse::asItemOf(a), CampaignText::AlreadyItem},   // twice in one campaign
        {44, CampaignStockUse::asItemOf(b), std::nullopt},                // an item of several campaigns
        {44, CampaignStockUse::asBundle(), CampaignText::AlreadyItem},    // an item of any campaign as a bundle
        {46, CampaignStockUse::asBundle(), std::nullopt},
        {46, CampaignStockUse::asItemOf(a), std::nullopt},
    };
    // The card and its use are streamed so that a failing row can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(CheckCampaignStock(db(), c.stock, c.use), c.refusal)
            << c.stock << (c.use.bundle ? " bundle" : " item");
}

// Each case is a plain refusal (warning false) and writes nothing: one campaign remains, card 42
// keeps its mark and card 44 stays NULL.
TEST_F(CampaignEditingTest, ACampaignIsSavedOnlyWithAFreeCard)
{
    const qint64 a = newCampaign(42, QStringLiteral("ÇAY SETİ"));
    ASSERT_FALSE(newItem(a, 44, "1", "10").refusal);
    struct Case {
        const char* what;
        CampaignDraft draft;
        QString refusal;
    } cases[] = {
        {"new without a card", {CampaignEditMode::New, 0, 0, 0, QString(), QString()}, CampaignText::NoStock},
        {"change without a card", {CampaignEditMode::Change, a, 42, 0, QString(), QString()}, CampaignText::NoStock},
        {"new on a bundle", {CampaignEditMode::New, 0, 0, 42, QStringLiteral("X"), QString()},
         CampaignText::AlreadyBundle},
        {"new on an item", {CampaignEditMode::New, 0, 0, 44, QStringLiteral("X"), QString()},
         CampaignText::AlreadyItem},
        {"change to an item", {CampaignEditMode::Change, a, 42, 44, QStringLiteral("X"), QString()},
         CampaignText::AlreadyItem},
    };
    for (const Case& c : cases) {
        const CampaignSaveResult r = SaveCampaign(db(), c.draft);
        ASSERT_TRUE(r.refusal) << c.what;
        EXPECT_EQ(*r.refusal, (CampaignRefusal{c.refusal, false})) << c.what;
    }
    EXPECT_EQ(count("select count(*) from Kampanya"), 1);
    EXPECT_EQ(mark(42), QStringLiteral("1"));
    EXPECT_EQ(mark(44), QStringLiteral("NULL"));
}

// The cases fix the order of the checks. A missing card comes first, even with zero amounts. Next
// comes the line limit, tested before the quantity's sign, then the quantity, then the price. Only
// after these is the card checked as a bundle or an existing item. A missing amount counts as not
// positive.
TEST_F(CampaignEditingTest, AnItemsAmountsAreCheckedInOrderBeforeItsCard)
{
    const qint64 a = newCampaign(42, QStringLiteral("ÇAY SETİ"));
    newCampaign(43, QStringLiteral("KAHVE SETİ"));
    ASSERT_FALSE(newItem(a, 44, "1", "10").refusal);
    struct Case {
        qint64 stock;
        std::optional<const char*> miktar, fiyat;
        QString refusal;
    } cases[] = {
        {0, "1", "10", CampaignText::NoStock},
        {0, "0", "0", CampaignText::NoStock},
        {45, "999999999", "99999999999", CampaignText::LineOverLimit},
        {45, "-999999999", "99999999999", CampaignText::LineOverLimit},
        {45, "0", "10", CampaignText::QuantityNotPositive},
        {45, "-1", "10", CampaignText::QuantityNotPositive},
        {45, std::nullopt, "10", CampaignText::QuantityNotPositive},
        {45, "1", "0", CampaignText::PriceNotPositive},
        {45, "1", "-5", CampaignText::PriceNotPositive},
        {45, "1", std::nullopt, CampaignText::PriceNotPositive},
        {44, "0", "10", CampaignText::QuantityNotPositive}, // the amounts before the card
        {44, "1", "10", CampaignText::AlreadyItem},
        {43, "1", "10", CampaignText::AlreadyBundle},
    };
    for (const Case& c : cases) {
        CampaignItemDraft d;
        d.campaignId = a;
        d.stockId = c.stock;
        if (c.miktar)
            d.miktar = qty(*c.miktar);
        if (c.fiyat)
            d.satisFiyati = money(*c.fiyat);
        const CampaignSaveResult r = SaveCampaignItem(db(), d);
        ASSERT_TRUE(r.refusal) << c.stock << " " << c.miktar.value_or("-") << " " << c.fiyat.value_or("-");
        EXPECT_EQ(r.refusal->text, c.refusal) << c.stock << " " << c.miktar.value_or("-") << " " << c.fiyat.value_or("-");
        EXPECT_FALSE(r.refusal->warning);
    }
    // None of the refused drafts left a row behind.
    EXPECT_EQ(items(a), QStringLiteral("44x1,00@10,00"));
}

TEST_F(CampaignEditingTest, FromTheSecondItemOnTheTotalsAreHeldToTheLimit)
{
    // The limit is the largest amount the file keeps exactly (about
    // 549.755.813.888): 1000 × 500.000.000 lies below it.
    const qint64 a = newCampaign(42, QStringLiteral("ÇAY SETİ"));
    const CampaignSaveResult first = newItem(a, 44, "1000", "500000000");
    ASSERT_FALSE(first.refusal) << "a first item is held to the line limit only";

    // (1000 + 100) × (500.000.000 + 1) is beyond it, though the line is small.
    const CampaignSaveResult second = newItem(a, 45, "100", "1");
    ASSERT_TRUE(second.refusal);
    // Going over the totals limit gives a warning, unlike the plain refusals in the tests above.
    EXPECT_EQ(*second.refusal, (CampaignRefusal{CampaignText::TotalOverLimit, true}));
    EXPECT_FALSE(newItem(a, 45, "1", "1").refusal) << "(1001) × (500.000.001) is within";

    // A change counts the item once: its stored amounts are taken out of the
    // totals before its new ones go in.
    CampaignItemDraft change;
    change.mode = CampaignEditMode::Change;
    change.campaignId = a;
    change.itemId = first.id;
    change.oldStockId = change.stockId = 44;
    change.stockName = QStringLiteral("ÇAY 500 GR");
    change.miktar = qty("999");
    change.satisFiyati = money("500000000");
    const CampaignSaveResult changed = SaveCampaignItem(db(), change);
    ASSERT_FALSE(changed.refusal) << changed.refusal->text.toStdString();
    EXPECT_EQ(changed.id, first.id);
    // The changed item keeps its ID and so stays first in the ID order.
    EXPECT_EQ(items(a), QStringLiteral("44x999,00@500.000.000,00 45x1,00@1,00"));
}

TEST_F(CampaignEditingTest, AnItemIsChangedToAFreeCardAndDeleted)
{
    const qint64 a = newCampaign(42, QStringLiteral("ÇAY SETİ"));
    const qint64 tea = newItem(a, 44, "1", "10").id;
    ASSERT_FALSE(newItem(a, 45, "2", "5").refusal);

    CampaignItemDraft d;
    d.mode = CampaignEditMode::Change;
    d.campaignId = a;
    d.itemId = tea;
    d.oldStockId = 44;
    d.miktar = qty("3");
    d.satisFiyati = money("9.5");
    d.stockId = 45; // already an item of the campaign
    // Refused because 45 is already an item of this campaign; the same draft is then reused with a
    // free card.
    EXPECT_EQ(SaveCampaignItem(db(), d).refusal->text, CampaignText::AlreadyItem);
    d.stockId = 46;
    d.stockName = QStringLiteral("ŞEKER");
    ASSERT_FALSE(SaveCampaignItem(db(), d).refusal);
    // The change rewrites the row under the same ID, so card 46 takes the tea row's place, and its
    // stored name comes from the draft's stockName.
    EXPECT_EQ(items(a), QStringLiteral("46x3,00@9,50 45x2,00@5,00"));
    Query name = db().query("select StokAdi from KampanyaData where ID=:ID");
    name.bind(":ID", tea);
    ASSERT_TRUE(name.next());
    EXPECT_EQ(name.text("StokAdi"), QStringLiteral("ŞEKER"));

    // Deleting the item removes only its own row.
    DeleteCampaignItem(db(), tea);
    EXPECT_EQ(items(a), QStringLiteral("45x2,00@5,00"));
    EXPECT_EQ(mark(42), QStringLiteral("1")) << "the bundle stays a bundle";
}

} // namespace
} // namespace ferlo::test
