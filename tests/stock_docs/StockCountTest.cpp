// The stock count voucher: the typed difference, the lines, the totals and
// the save (count rows, movements, the recomputed cards, the header and the
// sequence), refused whole when a line has no difference.

#include "TestSupport.h"

#include "stock_docs/StockCount.h"
#include "stock_docs/StockLookup.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <stdexcept>

using namespace ferlo;

namespace {

// Parses dot-decimal text such as "-2.5" into a Quantity and throws with the text on failure, so a
// mistyped literal stops the test instead of yielding a default Quantity; typed count differences
// use a comma instead, e.g. "-2,5" is checked against qty("-2.5").
Quantity qty(const char* text)
{
    Quantity q;
    if (!Quantity::parse(QString::fromLatin1(text), &q))
        throw std::invalid_argument(text);
    return q;
}

class StockCountTest : public ferlo::test::CompanyFileTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so that db() is open before the seed rows go in.
        CompanyFileTest::SetUp();
        // Card 1 holds 10 from one stock-in; card 2 never moved (Kalan NULL).
        db().exec("insert into Stok (ID,StokAdi,Birim,Barkod,Giren,Cikan,Kalan) values "
                  "(1,'ÇAY','Paket','0012AB',10,0,10),(2,'ŞEKER','Kg','8690000000028',NULL,NULL,NULL)");
        // This row matches card 1's stored Giren of 10, so totals rebuilt from the rows still
        // start from 10; after a count of +3 the card reads 13.
        db().exec("insert into StokData (Tarih,Saat,Tur,Aciklama,Giren,StokID) "
                  "values ('2026-01-02','08:00:00','Stok Giriş','',10,1)");
        // Leaves the last used voucher code at 40: a successful save uses 41 and must move it
        // there, a refused one must leave it at 40.
        db().exec("update Kontrol set SonEklenenFistKod=40");
    }

    // Builds one line the way a user would: finds the card by StokNo, appends it through
    // AddCountLine into a fresh vector so it is always lines[0], then sets fark from comma-decimal
    // text, which stays empty when the text does not parse.
    StockCountLine line(qint64 stokNo, const char* fark)
    {
        const std::optional<FoundStock> found = FindStock(db(), QStringLiteral("StokNo"), QString::number(stokNo));
        if (!found)
            throw std::invalid_argument("no card");
        std::vector<StockCountLine> lines;
        AddCountLine(lines, *found);
        lines[0].fark = ParseCountDifference(QString::fromLatin1(fark));
        return lines[0];
    }

    // The description has leading and trailing spaces; movements() expects "Yıl sonu sayımı", so
    // the save must trim it.
    StockCountSlip slip(std::vector<StockCountLine> lines)
    {
        StockCountSlip s;
        s.tarih = QDate(2026, 3, 5);
        s.saat = QTime(14, 30, 0);
        s.aciklama = QStringLiteral("  Yıl sonu sayımı ");
        s.lines = std::move(lines);
        return s;
    }

    // Saves under code 41 inside runPosting; the refusal and failure tests rely on a throw there
    // leaving nothing written.
    void save(const StockCountSlip& s) { runPosting(db(), [&] { SaveNewStockCount(db(), 41, s); }); }

    // "Giren / Cikan / Kalan" of a card.
    QString card(qint64 id)
    {
        // toDisplay shows two decimals with a comma, so a card holding 10 reads "10,00 / 0,00 /
        // 10,00".
        Query q = db().query("select Giren,Cikan,Kalan from Stok where ID=:ID");
        q.bind(":ID", id);
        if (!q.next())
            return QStringLiteral("no card");
        return QStringList{q.quantity("Giren").toDisplay(), q.quantity("Cikan").toDisplay(),
                           q.quantity("Kalan").toDisplay()}
            .join(" / ");
    }

    // The count rows: "Kod|Tarih|Saat|StokID|Kalan|Fark|BirimAdi", one a line.
    QStringList countRows()
    {
        // Ordered by ID so the rows come out in the slip's line order; a NULL Kalan prints as
        // "NULL", which lets the tests tell a stored zero from a NULL.
        Query q = db().query("select * from StokSayimFisi order by ID");
        QStringList rows;
        while (q.next())
            rows << QStringList{QString::number(q.integer("Kod")), q.text("Tarih"), q.text("Saat"),
                                QString::number(q.integer("StokID")),
                                q.isNull("Kalan") ? QStringLiteral("NULL") : q.quantity("Kalan").toDisplay(),
                                q.quantity("Fark").toDisplay(), q.text("BirimAdi")}
                        .join('|');
        return rows;
    }

    // The count's movements: "Tarih|Saat|Tur|Aciklama|Giren|Cikan|StokID|CariID|FistID|FistKod".
    QStringList movements()
    {
        // Filtering on Tur leaves out the seeded stock-in row of card 1.
        Query q = db().query("select * from StokData where Tur='Stok Sayım Fişi' order by ID");
        // Captures q by reference, so each call reads the current row of the loop; NULL columns
        // print as "NULL" rather than 0.
        auto opt = [&q](const char* c, bool quantity) {
            if (q.isNull(c))
                return QStringLiteral("NULL");
            return quantity ? q.quantity(c).toDisplay() : QString::number(q.integer(c));
        };
        QStringList rows;
        while (q.next())
            rows << QStringList{q.text("Tarih"),    q.text("Saat"),       q.text("Tur"),         q.text("Aciklama"),
                                opt("Giren", true), opt("Cikan", true),   opt("StokID", false),  opt("CariID", false),
                                opt("FistID", false), opt("FistKod", false)}
                        .join('|');
        return rows;
    }
};

} // namespace

TEST(StockCountRules, TheDifferenceTakesASignDigitsOneCommaAndThreeDecimals)
{
    const struct {
        const char* typed;
        bool typing;               // may stand in the cell while typed
        const char* value;         // what it gives when finished; nullptr: nothing
    } cases[] = {
        {"3", true, "3"},           {"-2,5", true, "-2.5"},   {"1,255", true, "1.255"}, {"0012", true, "12"},
        {"12,", true, "12"},        {",5", true, "0.5"},      {"-", true, nullptr},     {"", true, nullptr},
        {"1,2345", false, nullptr}, {"1.5", false, nullptr},  {"1,2,3", false, nullptr}, {"--1", false, nullptr},
        {"1-", false, nullptr},     {"+1", false, nullptr},   {"1a", false, nullptr},   {" 1", false, nullptr},
        // More digits than a quantity holds, and more than 15 characters.
        {"99999999999999", false, nullptr}, {"-1,0000000000000", false, nullptr},
    };
    // Each text is checked twice: whether it may stand in the cell while typing, and what it gives
    // when finished. "-" is allowed while typing but gives nothing, "12," finishes as 12 and ",5"
    // as 0.5.
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(c.typing, IsCountDifferenceTyping(typed)) << c.typed;
        const std::optional<Quantity> value = ParseCountDifference(typed);
        // A nullptr value means the finished text must give no quantity at all.
        if (c.value)
            EXPECT_EQ(std::optional<Quantity>(qty(c.value)), value) << c.typed;
        else
            EXPECT_FALSE(value.has_value()) << c.typed;
    }
}

TEST(StockCountRules, TotalsSplitThePositiveAndNegativeDifferencesAndShowThemWithoutTrailingZeros)
{
    // Four default lines; the fourth keeps an empty fark and must add to neither total.
    std::vector<StockCountLine> lines(4);
    lines[0].fark = qty("3");
    lines[1].fark = qty("-2.5");
    lines[2].fark = qty("1234.25");
    // lines[3] has no difference yet.
    const StockCountTotals totals = CountTotals(lines);
    // fazla sums the positive differences, 3 + 1234.25 = 1237.25, shown with a dot for thousands
    // and a comma for decimals; eksik holds only the -2.5.
    EXPECT_EQ(QStringLiteral("1.237,25"), CountQuantityText(totals.fazla));
    EXPECT_EQ(QStringLiteral("-2,5"), CountQuantityText(totals.eksik));

    // Unlike toDisplay, CountQuantityText drops trailing zeros: 10 shows as "10" and 0.05 as
    // "0,05".
    const std::pair<const char*, const char*> shown[] = {
        {"0", "0"}, {"10", "10"}, {"-2.5", "-2,5"}, {"1.255", "1,255"}, {"1234567.1", "1.234.567,1"}, {"0.05", "0,05"}};
    for (const auto& [value, text] : shown)
        EXPECT_EQ(QString::fromUtf8(text), CountQuantityText(qty(value))) << value;
}

TEST_F(StockCountTest, AStockIsCountedOnceAndANullKalanShowsAndStoresZero)
{
    std::vector<StockCountLine> lines;
    const std::optional<FoundStock> seker = FindStock(db(), QStringLiteral("StokNo"), QStringLiteral("2"));
    ASSERT_TRUE(seker.has_value());
    EXPECT_TRUE(AddCountLine(lines, *seker));
    // A card already on the slip is refused and not appended again, so the vector keeps one line.
    EXPECT_FALSE(AddCountLine(lines, *seker)) << "the second time is refused";
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(QStringLiteral("ŞEKER"), lines[0].aciklama);
    EXPECT_EQ(QStringLiteral("Kg"), lines[0].birim);
    // Card 2's Kalan is NULL in the table, yet the line shows it as 0.
    EXPECT_EQ(QStringLiteral("0"), CountQuantityText(lines[0].kalan));
    EXPECT_FALSE(lines[0].fark.has_value());

    lines[0].fark = qty("4");
    save(slip(lines));
    // The stored count row holds Kalan 0,00, not NULL, and a positive difference of 4 goes into
    // the card as stock in: 4 in, 0 out, 4 left.
    EXPECT_EQ(QStringList{"41|2026-03-05|14:30:00|2|0,00|4,00|Kg"}, countRows());
    EXPECT_EQ(QStringLiteral("4,00 / 0,00 / 4,00"), card(2));
}

TEST_F(StockCountTest, APositiveAndANegativeDifferenceWriteTheirRowsAndRecomputeTheCards)
{
    save(slip({line(1, "3"), line(2, "-2,5")}));

    EXPECT_EQ(QStringList({"41|2026-03-05|14:30:00|1|10,00|3,00|Paket", "41|2026-03-05|14:30:00|2|0,00|-2,50|Kg"}),
              countRows());
    // A positive difference is written as Giren 3 with Cikan NULL; a negative one as Cikan 2,50, a
    // positive amount, with Giren NULL. Both rows carry FistID 25, the same value the header gets,
    // and no FistKod or CariID.
    EXPECT_EQ(QStringList({"2026-03-05|14:30:00|Stok Sayım Fişi|Yıl sonu sayımı|3,00|NULL|1|NULL|25|NULL",
                           "2026-03-05|14:30:00|Stok Sayım Fişi|Yıl sonu sayımı|NULL|2,50|2|NULL|25|NULL"}),
              movements());
    // Card 1: 10 in before, 3 more; card 2 from nothing to 2,5 short.
    EXPECT_EQ(QStringLiteral("13,00 / 0,00 / 13,00"), card(1));
    // Card 2 had no totals: 0 in, 2,5 out, so Kalan ends at -2,5.
    EXPECT_EQ(QStringLiteral("0,00 / 2,50 / -2,50"), card(2));

    // Exactly one header row is written into Irsaliye for the count.
    Query h = db().query("select Kod,Tarih,Saat,Tur,Aciklama,Durum,FistID,CariID,Unvan,Tutar from Irsaliye");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(41, h.integer("Kod"));
    EXPECT_EQ(QStringLiteral("2026-03-05 14:30:00"), h.text("Tarih") + ' ' + h.text("Saat"));
    EXPECT_EQ(QStringLiteral("Stok Sayım Fişi|Yıl sonu sayımı|-"),
              QStringList({h.text("Tur"), h.text("Aciklama"), h.text("Durum")}).join('|'));
    EXPECT_EQ(25, h.integer("FistID"));
    EXPECT_TRUE(h.isNull("CariID") && h.isNull("Tutar"));
    EXPECT_FALSE(h.next());
    // count() returns the first column of the query, here the sequence value, which the save moved
    // from 40 to 41.
    EXPECT_EQ(41, count("select SonEklenenFistKod from Kontrol"));

    // Shown again as it was saved.
    const std::vector<StockCountLine> loaded = LoadStockCountLines(db(), 41);
    ASSERT_EQ(2u, loaded.size());
    EXPECT_EQ(1, loaded[0].stokNo);
    EXPECT_EQ(QStringLiteral("ÇAY|10|Paket|3"), QStringList({loaded[0].aciklama, CountQuantityText(loaded[0].kalan),
                                                             loaded[0].birim, CountQuantityText(*loaded[0].fark)})
                                                     .join('|'));
    EXPECT_EQ(qty("-2.5"), loaded[1].fark);
    // Code 40 has no count rows, so the load returns an empty list.
    EXPECT_TRUE(LoadStockCountLines(db(), 40).empty());
}

TEST_F(StockCountTest, ALineWithoutADifferenceRefusesTheWholeCount)
{
    // Each of these three texts leaves the second line without a usable difference; the refusal
    // names row 1, so rows are counted from zero.
    for (const char* missing : {"0", "", "-0"}) {
        SCOPED_TRACE(missing);
        StockCountSlip s = slip({line(1, "3"), line(2, missing)});
        try {
            save(s);
            ADD_FAILURE() << "saved";
        } catch (const StockCountRefused& refused) {
            EXPECT_EQ(1, refused.row());
            EXPECT_EQ(QStringLiteral("\"Fark\" Girişi Yapılmamış"), refused.message());
        }
        // Even the valid first line leaves no trace: no count rows, movements or header, the
        // sequence stays at 40 and card 1 keeps its totals.
        EXPECT_EQ(0, count("select count(*) from StokSayimFisi"));
        EXPECT_EQ(0, count("select count(*) from StokData where Tur='Stok Sayım Fişi'"));
        EXPECT_EQ(0, count("select count(*) from Irsaliye"));
        EXPECT_EQ(40, count("select SonEklenenFistKod from Kontrol"));
        EXPECT_EQ(QStringLiteral("10,00 / 0,00 / 10,00"), card(1));
    }
}

TEST_F(StockCountTest, AFailingRowLeavesNothingOfTheCount)
{
    // The header cannot be written: the lines before it go back with it.
    db().exec("create trigger NoHeader before insert on Irsaliye begin select raise(abort, 'yok'); end");
    EXPECT_ANY_THROW(save(slip({line(1, "3")})));
    EXPECT_EQ(0, count("select count(*) from StokSayimFisi"));
    EXPECT_EQ(0, count("select count(*) from StokData where Tur='Stok Sayım Fişi'"));
    EXPECT_EQ(QStringLiteral("10,00 / 0,00 / 10,00"), card(1));
    EXPECT_EQ(40, count("select SonEklenenFistKod from Kontrol"));
}
