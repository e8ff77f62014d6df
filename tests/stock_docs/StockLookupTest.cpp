// The stock look-up by number or barcode and the stock search.

#include "TestSupport.h"

#include "stock_docs/StockLookup.h"
#include "store/Posting.h"

using namespace ferlo;

namespace {

// Cards 2 and 4 have the barcodes "00123" and "123", which shows that barcodes are compared as
// text. Card 3 has KampanyaID 1, and card 4 has KampanyaID 0 and a name with a literal "%".
class StockLookupTest : public ferlo::test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Stok (ID,Tarih,StokAdi,StokTuru,Barkod,SatisFiyati,SatisKDV,Birim,KdvOrani,"
                      "KritikAdet,Kalan,KampanyaID) values "
                      "(1,'2026-01-10','ÇAY 1000 GR','GIDA','8690000000011',89.9,'Dahil','Adet',10,5,12,NULL),"
                      "(2,'2026-03-05','ŞEKER KÜP','GIDA','00123',45.5,'Dahil','Paket',10,0,-2,NULL),"
                      "(3,'2026-06-01','KAHVALTI PAKETİ','KAMPANYA','AB-77',150,'Dahil','Adet',10,0,NULL,1),"
                      "(4,'2026-12-01','100% PAMUK HAVLU','TEKSTİL','123',120,'Hariç','Adet',20,0,3,0)");
        });
    }
};

} // namespace

// "123" finds card 4 and not "00123", and "0123" finds nothing, so no leading zeros are dropped. A
// number with SQL after it, a quoted condition and the unknown key "Adi" all give no card. 0
// stands for "not found" in the expected column.
TEST_F(StockLookupTest, ByNumberOrBarcodeExactlyAsTyped)
{
    const std::tuple<const char*, const char*, qint64> cases[] = {
        {"Barkod", "8690000000011", 1}, {"Barkod", "00123", 2},  {"Barkod", "123", 4},
        {"Barkod", "AB-77", 3},         {"StokNo", "2", 2},      {"Barkod", "0123", 0},
        {"Barkod", "' or '1'='1", 0},   {"StokNo", "2 or 1=1", 0}, {"Adi", "ÇAY", 0},
    };
    for (const auto& [by, value, expected] : cases) {
        SCOPED_TRACE(std::string(by) + " " + value);
        const std::optional<FoundStock> s = FindStock(db(), by, value);
        EXPECT_EQ(expected, s ? s->ID : 0);
    }
    const FoundStock tea = *FindStock(db(), "Barkod", "8690000000011");
    EXPECT_EQ(QStringLiteral("ÇAY 1000 GR"), tea.StokAdi);
    // 89.9 stored on the card reads back as 89 units and 90 hundredths.
    EXPECT_EQ(Money::fromParts(89, 90), tea.SatisFiyati);
    EXPECT_EQ(Quantity::fromInt(12), tea.Kalan);
    // Card 1's KampanyaID is NULL, so it is not a campaign; card 3, with KampanyaID 1, is one.
    EXPECT_FALSE(tea.isCampaign);
    EXPECT_TRUE(FindStock(db(), "Barkod", "AB-77")->isCampaign);

    // How the windows name a card.
    EXPECT_EQ(QStringLiteral("Stok: 1 - ÇAY 1000 GR"), StockCardCaption(db(), 1));
    EXPECT_EQ(QStringLiteral("Stok: 4 - 100% PAMUK HAVLU"), StockCardCaption(db(), 4));
    EXPECT_EQ(QString(), StockCardCaption(db(), 99));
    EXPECT_EQ(QString(), StockCardCaption(db(), 0));
}

TEST_F(StockLookupTest, TheStockSearchByFieldPositionAndDates)
{
    struct Case {
        const char *field, *position, *text;
        QDate first, last;
        QList<qint64> expected;
    };
    // "Başında", "İçinde" and "Sonunda" mean begins with, contains and ends with. "100%" also
    // finds card 1 ("ÇAY 1000 GR") because the typed % keeps its wildcard role. Both date limits
    // include their own day: the last date 2026-03-05 keeps card 2, dated that day. An unknown
    // field label finds nothing.
    const Case cases[] = {
        {"Stok Adı", "Başında", "ÇAY", {}, {}, {1}},
        {"Stok Adı", "İçinde", "PAKET", {}, {}, {3}},
        {"Stok Adı", "Sonunda", "KÜP", {}, {}, {2}},
        {"Stok Adı", "İçinde", "100%", {}, {}, {1, 4}}, // a typed % is a wildcard of the search
        {"Stok Türü", "Başında", "GIDA", {}, {}, {1, 2}},
        {"Barkod", "Başında", "001", {}, {}, {2}},
        {"Stok No", "Başında", "3", {}, {}, {3}},
        {"Stok Adı", "Başında", "", QDate(2026, 3, 1), {}, {2, 3, 4}},
        {"Stok Adı", "Başında", "", {}, QDate(2026, 3, 5), {1, 2}},
        {"Stok Adı", "Başında", "", QDate(2026, 3, 1), QDate(2026, 6, 30), {2, 3}},
        {"Stok Adı", "Başında", "' or 1=1 --", {}, {}, {}},
        {"StokAdi from Stok; --", "Başında", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.position + " / " + c.text);
        const BoundSql bound = FilterStockList(c.field, c.text, c.position, c.first, c.last);
        // A non-empty typed text must never appear inside the statement, which shows it travels as
        // a bound value.
        EXPECT_FALSE(!QString::fromUtf8(c.text).isEmpty() && bound.sql.contains(QString::fromUtf8(c.text)));
        EXPECT_EQ(c.expected, selectedIds(bound));
    }
    // The four cards are all still there after every search case.
    EXPECT_EQ(4, count("select count(*) from Stok"));
}
