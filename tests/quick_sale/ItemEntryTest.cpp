/*
 * Checks the till's item entry. Scale barcodes are split by configured prefixes into a code and a
 * weight or price field. EnterBarcode and EnterStockNumber add lines or join a stock's own line,
 * bundles spread into campaign lines that scans never join, and limits refuse while leaving the
 * basket as it was. RecomputeBasketTotals corrects each line, and most tests feed text through the
 * TillTest fixture's till and db() and then read till.basket and the returned feedback. Smaller
 * tests cover the picker keys, the indicator reset and LoadTillSetup.
 */
#include "TillFixture.h"

#include "quick_sale/CampaignBundles.h"
#include "quick_sale/ItemEntry.h"

namespace ferlo::test {
namespace {

// Each prefix is paired by position with a meaning. The cases show the split: the first 7
// characters are the code, characters 8 to 12 are the field, and the 13th is dropped, so
// 2100012012505 gives code 2100012 and weight 01250. A barcode whose start matches no prefix is
// looked up whole.
TEST(ScaleBarcodeRule, SplitsByTheFirstMatchingPrefix)
{
    ScaleSettings s;
    s.prefixes = {21, 27, 28};
    s.meanings = {ScaleFieldMeaning::Agirlik, ScaleFieldMeaning::Fiyat, QString()};
    struct Case {
        const char* text;
        const char* code;
        const char* weight;
        const char* price;
    } cases[] = {
        {"2100012012505", "2100012", "01250", ""},   // weight field, check digit ignored
        {"  2700015001509 ", "2700015", "", "00150"}, // price field, trimmed first
        {"2800017123456", "2800017", "", ""},        // a prefix without meaning cuts the code only
        {"2900017123456", "2900017123456", "", ""},  // 29 is not configured: looked up whole
        {"8690000000011", "8690000000011", "", ""},
        {"21000120125", "2100012", "0125", ""},      // short: whatever characters 8-12 exist
        {"2100012", "2100012", "", ""},              // no field at all
    };
    for (const Case& c : cases) {
        const ScaleSplit split = ScaleBarcodeRule(QString::fromLatin1(c.text), s);
        EXPECT_EQ(split.code, QString::fromLatin1(c.code)) << c.text;
        EXPECT_EQ(split.weightText, QString::fromLatin1(c.weight)) << c.text;
        EXPECT_EQ(split.priceText, QString::fromLatin1(c.price)) << c.text;
    }
}

TEST(ScaleBarcodeRule, IndexesOutsideTheListDefineNothing)
{
    // Index 0 gives 21 and index 3 gives 29; indexes 4 and -1 give no prefix, and meaning index 2
    // gives an empty meaning.
    EXPECT_EQ(ScalePrefixOfIndex(0), 21);
    EXPECT_EQ(ScalePrefixOfIndex(3), 29);
    EXPECT_FALSE(ScalePrefixOfIndex(4));
    EXPECT_FALSE(ScalePrefixOfIndex(-1));
    EXPECT_EQ(ScaleFieldMeaningOfIndex(1), ScaleFieldMeaning::Fiyat);
    EXPECT_TRUE(ScaleFieldMeaningOfIndex(2).isEmpty());
    // An undefined prefix matches no barcode, not even one starting "0".
    ScaleSettings s;
    s.prefixes = {std::nullopt, std::nullopt, 27};
    s.meanings = {ScaleFieldMeaning::Agirlik, ScaleFieldMeaning::Agirlik, ScaleFieldMeaning::Agirlik};
    EXPECT_EQ(ScaleBarcodeRule(QStringLiteral("0000012012505"), s).code, QStringLiteral("0000012012505"));
}

TEST_F(TillTest, ScaleSettingsComeFromTheFile)
{
    // The fixture's file sets the first two prefixes to 21 and 27 and leaves the third unset.
    EXPECT_EQ(till.scale.prefixes[0], 21);
    EXPECT_EQ(till.scale.prefixes[1], 27);
    EXPECT_FALSE(till.scale.prefixes[2]); // index 7
    EXPECT_EQ(till.scale.meanings[1], ScaleFieldMeaning::Fiyat);
}

TEST_F(TillTest, ScaleLabelsGiveWeightsAndPrices)
{
    struct Step {
        const char* barcode;
        EntryOutcome outcome;
        size_t lines;     // basket lines after the scan
        qint64 stokNo;    // the current line's stock
        const char* miktar;
        const char* fiyat;
        const char* toplam;
    } steps[] = {
        // 1250 g of cheese at 120 a kilo.
        {"2100012012505", EntryOutcome::Added, 1, cheese, "1.25", "120", "150"},
        // A second label of 5 grams more than a kilo joins the line: grams kept.
        {"2100012010059", EntryOutcome::Added, 1, cheese, "2.255", "120", "270.60"},
        // Eggs are no "Kg" stock: the number is taken as it is.
        {"2100013012505", EntryOutcome::Added, 2, eggs, "1250", "2", "2500"},
        // A price label: quantity 1 at the label's price.
        {"2700015001509", EntryOutcome::Added, 3, melon, "1", "150", "150"},
        // The same label again is a line of its own.
        {"2700015001509", EntryOutcome::Added, 4, melon, "1", "150", "150"},
        // A field that is not a number adds nothing.
        {"21000120x2505", EntryOutcome::BadField, 4, melon, "1", "150", "150"},
        {"2700015 01509", EntryOutcome::BadField, 4, melon, "1", "150", "150"},
    };
    // For a Kg stock the field is read as grams: 01250 is 1.25 kg at 120, a total of 150, and the
    // next label's 01005 joins that line to make 2.255 × 120 = 270.60. For other stock the number
    // is kept whole (eggs 1250 × 2), and a price field of 00150 gives a price of 150. The basket
    // ends at 270.60 + 2500 + 150 + 150 = 3070.60.
    for (const Step& s : steps) {
        const EntryResult r = EnterBarcode(db(), till, QString::fromLatin1(s.barcode));
        SCOPED_TRACE(s.barcode);
        EXPECT_EQ(r.outcome, s.outcome);
        // A bad field leaves the line count and the current line, still the last melon, unchanged.
        ASSERT_EQ(till.basket.lines.size(), s.lines);
        const TBasketLine& line = *till.basket.currentLine();
        EXPECT_EQ(line.StokNo, s.stokNo);
        EXPECT_EQ(line.Miktar, qty(s.miktar));
        EXPECT_EQ(line.BirimFiyat, money(s.fiyat));
        EXPECT_EQ(line.Toplam, money(s.toplam));
    }
    EXPECT_EQ(till.basket.genel_toplam, money("3070.60"));
    // A bad field also asks for the typed box to be cleared and shows a red flash with an error
    // text.
    const EntryResult bad = EnterBarcode(db(), till, QStringLiteral("21000120x2505"));
    EXPECT_TRUE(bad.clearTypedBox);
    EXPECT_EQ(bad.feedback.flash, TillFlash::Red);
    EXPECT_FALSE(bad.feedback.error.isEmpty());
}

TEST_F(TillTest, EmptyZeroAndUnknownCodes)
{
    // Only spaces do nothing, while a 0, once trimmed, clears the box instead.
    EXPECT_EQ(EnterBarcode(db(), till, QStringLiteral("   ")).outcome, EntryOutcome::Nothing);
    const EntryResult zero = EnterBarcode(db(), till, QStringLiteral(" 0 "));
    EXPECT_EQ(zero.outcome, EntryOutcome::BoxCleared);
    EXPECT_TRUE(zero.clearTypedBox);

    // An unknown barcode gives the not-found caption, a red entry box and a single error beep.
    const EntryResult unknown = EnterBarcode(db(), till, QStringLiteral("1234567890123"));
    EXPECT_EQ(unknown.outcome, EntryOutcome::NotFound);
    EXPECT_EQ(unknown.feedback.caption, TillText::NotFoundCaption);
    EXPECT_TRUE(unknown.feedback.entryBoxRed);
    EXPECT_EQ(unknown.feedback.beeps, std::vector<TillBeep>{TillBeep::error()});
    // With sounds off the flash stays, the beep goes.
    till.warningSound = 1;
    // Stock number 999 is unknown: the beep is dropped and nothing is added.
    EXPECT_TRUE(EnterStockNumber(db(), till, QStringLiteral("999")).feedback.beeps.empty());
    EXPECT_TRUE(till.basket.isEmpty());
}

TEST_F(TillTest, TheSameStockJoinsItsLine)
{
    // A typed 12 waits in unit-price mode before the scan; adding the item empties the buffer and
    // puts the keypad back into quantity mode.
    till.keypad.buffer = QStringLiteral("12");
    till.keypad.mode = BasketEntryMode::BirimFiyat;
    const EntryResult first = EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    EXPECT_EQ(first.outcome, EntryOutcome::Added);
    EXPECT_TRUE(first.clearBothBoxes);
    EXPECT_EQ(first.feedback.beeps, std::vector<TillBeep>{TillBeep::confirm()});
    EXPECT_TRUE(till.keypad.buffer.isEmpty());
    EXPECT_EQ(till.keypad.mode, BasketEntryMode::Miktar);

    EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    EnterStockNumber(db(), till, QString::number(milk));
    // Space in the barcode box: the text taken as a stock number.
    const EntryResult space = EnterStockNumber(db(), till, QString::number(bread), true);
    EXPECT_TRUE(space.focusBarcodeBox);
    EXPECT_FALSE(space.clearBothBoxes);
    ASSERT_EQ(till.basket.lines.size(), 2u);
    EXPECT_EQ(till.basket.lines[0].Miktar, qty("3"));
    EXPECT_EQ(till.basket.current, 0);
    // In the bundle test two scanned breads raise the total by 10 (124 to 134), so bread is 5. The
    // 13.25 test then puts milk at 3.25, and 3 × 5 + 3.25 = 18.25 here.
    EXPECT_EQ(till.basket.genel_toplam, money("18.25"));
}

// The check a person would make: bread twice, milk once.
TEST_F(TillTest, BreadTwiceAndMilkMakeThirteenTwentyFive)
{
    EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    EnterBarcode(db(), till, QStringLiteral("8690000000028"));
    EXPECT_EQ(till.basket.genel_toplam, money("13.25"));
}

TEST_F(TillTest, BundlesAddTheirItemsAndNeverTakeScans)
{
    const EntryResult r = EnterBarcode(db(), till, QStringLiteral("8690000000035"));
    EXPECT_EQ(r.outcome, EntryOutcome::Added);
    EXPECT_EQ(r.feedback.flash, TillFlash::Yellow);
    EXPECT_EQ(r.feedback.caption, TillText::CampaignCaption);
    // A bundle gives two campaign beeps and then a confirm beep, with a yellow flash and the
    // campaign caption.
    EXPECT_EQ(r.feedback.beeps,
              (std::vector<TillBeep>{TillBeep::campaign(), TillBeep::campaign(), TillBeep::confirm()}));
    EnterBarcode(db(), till, QStringLiteral("8690000000035"));
    // The second scan of the bundle adds three more lines rather than joining the first three.
    ASSERT_EQ(till.basket.lines.size(), 6u); // three items twice, no line for the bundle
    for (const TBasketLine& line : till.basket.lines) {
        EXPECT_NE(line.StokNo, bundle);
        EXPECT_EQ(line.source, BasketLineSource::Campaign);
    }
    EXPECT_EQ(till.basket.lines[0].StokNo, bread);
    EXPECT_EQ(till.basket.lines[0].BirimFiyat, money("4.50"));
    // Per bundle the items come to 9 + 3 + 50 = 62; the bread line's 9 is two loaves at the bundle
    // price of 4.50.
    EXPECT_EQ(till.basket.lines[2].Toplam, money("50"));
    EXPECT_EQ(till.basket.genel_toplam, money("124")); // (9 + 3 + 50) × 2

    // A bread scanned now is a line of its own; the next joins it.
    EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    ASSERT_EQ(till.basket.lines.size(), 7u);
    EXPECT_EQ(till.basket.lines[6].Miktar, qty("2"));
    EXPECT_EQ(till.basket.lines[0].Miktar, qty("2"));
    EXPECT_EQ(till.basket.genel_toplam, money("134"));
}

TEST_F(TillTest, BundleWithoutItemsAddsNothing)
{
    const EntryResult r = EnterBarcode(db(), till, QStringLiteral("8690000000042"));
    // A bundle with no items gives one notification with the no-campaign title and text, a red
    // flash, and an empty basket.
    EXPECT_EQ(r.outcome, EntryOutcome::NoCampaignItems);
    ASSERT_EQ(r.feedback.notifications.size(), 1u);
    EXPECT_EQ(r.feedback.notifications[0], (TillNotification{TillText::NoCampaignTitle, TillText::NoCampaignText}));
    EXPECT_EQ(r.feedback.flash, TillFlash::Red);
    EXPECT_TRUE(till.basket.isEmpty());
}

TEST_F(TillTest, TheDocumentWindowGetsTheSameItemLines)
{
    runPosting(db(), [&] {
        Query q = db().query("delete from Stok where ID=:ID");
        q.bind(":ID", milk);
        q.exec();
    });
    CampaignBundles bundles(db());
    std::vector<DocumentLine> lines;
    // For the form named Form11, the call fills the vector with one DocumentLine per item and
    // returns true. For the empty bundle it returns false and leaves the vector as it was, still
    // holding 3 lines.
    EXPECT_TRUE(bundles.ExpandCampaignLines(QStringLiteral("Form11"), bundle, lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].sn, bread);
    EXPECT_EQ(lines[0].t, money("9"));
    // The milk's card is gone: a line with stock 0 and no name.
    EXPECT_EQ(lines[1].sn, 0);
    EXPECT_TRUE(lines[1].ac.isEmpty());
    // The unit price of 3 still comes from the campaign item row, even though the card is gone.
    EXPECT_EQ(lines[1].bif, money("3"));
    EXPECT_FALSE(bundles.ExpandCampaignLines(QStringLiteral("Form11"), emptyBundle, lines));
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(TillTest, CriticalQuantityIsAskedAndTheItemStillAdded)
{
    // Both cards end with 3. The first also has a quantity of 3 and is flagged; the second has no
    // quantity and is not. Bread is not flagged either, and all three are still added as one line
    // each.
    const qint64 low = addStock({QStringLiteral("AZ KALAN"), money("1"), QStringLiteral("Adet"),
                                 QStringLiteral("111"), qty("3"), 3});
    const qint64 never = addStock({QStringLiteral("HİÇ HAREKETSİZ"), money("1"), QStringLiteral("Adet"),
                                   QStringLiteral("222"), std::nullopt, 3});
    EXPECT_TRUE(EnterStockNumber(db(), till, QString::number(low)).feedback.criticalStock);
    EXPECT_FALSE(EnterStockNumber(db(), till, QString::number(never)).feedback.criticalStock);
    EXPECT_FALSE(EnterStockNumber(db(), till, QString::number(bread)).feedback.criticalStock);
    EXPECT_EQ(till.basket.lines.size(), 3u);
}

TEST_F(TillTest, LimitsRefuseAndChangeNothing)
{
    // Near the largest amount the file keeps: one fits, two do not.
    const Money big = Money::fromParts(300000000000, 0);
    const qint64 gold = addStock({QStringLiteral("ALTIN"), big, QStringLiteral("Adet"), QStringLiteral("333")});
    const qint64 silver = addStock({QStringLiteral("GÜMÜŞ"), big, QStringLiteral("Adet"), QStringLiteral("444")});
    // A Kg card priced at Money::MaxUnits. It is reached only through the scale scan in the cases,
    // hence the Q_UNUSED below.
    const qint64 heavy = addStock({QStringLiteral("AĞIR"), Money::fromUnits(Money::MaxUnits), QStringLiteral("Kg"),
                                   QStringLiteral("2100099")});
    EnterBarcode(db(), till, QStringLiteral("8690000000011"));
    ASSERT_EQ(EnterStockNumber(db(), till, QString::number(gold)).outcome, EntryOutcome::Added);
    // A copy of the basket holding bread and one gold; every refusal must leave the basket exactly
    // like it.
    const TillBasket before = till.basket;

    struct Case {
        const char* what;
        std::function<EntryResult()> entry;
    } cases[] = {
        {"the line raised beyond the limit", [&] { return EnterStockNumber(db(), till, QString::number(gold)); }},
        {"a new line over the basket total", [&] { return EnterStockNumber(db(), till, QString::number(silver)); }},
        {"a weight whose product overflows", [&] { return EnterBarcode(db(), till, QStringLiteral("2100099999995")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        till.warningSound = 1; // the refusal beeps whatever the setting
        // A typed 7 shows that a refusal empties the keypad buffer too.
        till.keypad.buffer = QStringLiteral("7");
        const EntryResult r = c.entry();
        EXPECT_EQ(r.outcome, EntryOutcome::Refused);
        EXPECT_TRUE(r.clearBothBoxes);
        EXPECT_TRUE(till.keypad.buffer.isEmpty());
        EXPECT_EQ(r.feedback.flash, TillFlash::Red);
        EXPECT_EQ(r.feedback.beeps, std::vector<TillBeep>{TillBeep::error()});
        ASSERT_EQ(r.feedback.notifications.size(), 1u);
        EXPECT_EQ(r.feedback.notifications[0], (TillNotification{TillText::LimitTitle, TillText::LimitText}));
        ASSERT_EQ(till.basket.lines.size(), before.lines.size());
        EXPECT_EQ(till.basket.lines[1].Miktar, qty("1"));
        EXPECT_EQ(till.basket.genel_toplam, before.genel_toplam);
    }
    Q_UNUSED(heavy);
}

TEST(RecomputeBasketTotals, KeepsEveryLineCheckedAndTotalled)
{
    struct Case {
        const char* what;
        std::optional<Quantity> miktar;
        std::optional<Money> fiyat;
        std::optional<Quantity> indirim;
        const char* wantMiktar;
        const char* wantFiyat;
        const char* toplam;
        bool priceNotice;
    } cases[] = {
        {"a discount of the rounded amount", qty("3"), money("33.33"), qty("10"), "3", "33.33", "89.99", false},
        {"no quantity", std::nullopt, money("2"), std::nullopt, "1", "2", "2", false},
        {"a quantity below 0,01", qty("0.009"), money("2"), std::nullopt, "1", "2", "2", false},
        {"grams kept", qty("1.255"), money("10"), std::nullopt, "1.255", "10", "12.55", false},
        {"a price of 0", qty("2"), money("0"), std::nullopt, "2", "1", "2", true},
        {"no price", qty("2"), std::nullopt, std::nullopt, "2", "1", "2", true},
        {"round half to even", qty("0.125"), money("1"), std::nullopt, "0.125", "1", "0.12", false},
    };
    // A 0,01 line is appended after each case line, so the basket total is the case's total plus
    // 0,01 and the last line stays current. 3 × 33,33 = 99,99 is the rounded amount the discount
    // is taken from. A missing quantity, or one below 0,01, becomes 1, and a missing or 0 price
    // becomes 1 with one notification. Finally 0,125 × 1 rounds half to even down to 0,12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TillBasket b;
        TBasketLine line;
        line.Miktar = c.miktar;
        line.BirimFiyat = c.fiyat;
        line.Indirim = c.indirim;
        b.append(line);
        b.append(TBasketLine{0, 1, QString(), qty("1"), QString(), money("0.01"), std::nullopt, 0, QString(), Money()});
        const TillFeedback f = RecomputeBasketTotals(b);
        EXPECT_EQ(b.lines[0].Miktar, qty(c.wantMiktar));
        EXPECT_EQ(b.lines[0].BirimFiyat, money(c.wantFiyat));
        EXPECT_EQ(b.lines[0].Toplam, money(c.toplam));
        EXPECT_EQ(b.genel_toplam, money(c.toplam) + money("0.01"));
        EXPECT_EQ(f.notifications.size(), c.priceNotice ? 1u : 0u);
        EXPECT_EQ(b.current, 1); // the current line stays current
    }
}

TEST(TillKeys, PickerOpensOnLettersWithTurkishCapitals)
{
    // A key opens the picker only when it is a letter and the second argument is false; a digit, a
    // space or a tab does not.
    EXPECT_TRUE(OpensStockPicker(QStringLiteral("a"), false));
    EXPECT_FALSE(OpensStockPicker(QStringLiteral("a"), true));
    EXPECT_FALSE(OpensStockPicker(QStringLiteral("5"), false));
    EXPECT_FALSE(OpensStockPicker(QStringLiteral(" "), false));
    EXPECT_FALSE(OpensStockPicker(QStringLiteral("\t"), false));
    // The key is upper-cased by Turkish rules, i to İ and ş to Ş. After P it is added on, while
    // after ELMA the text becomes the key alone.
    EXPECT_EQ(StockPickerSearchText(QStringLiteral("ELMA"), QStringLiteral("a")), QStringLiteral("A"));
    EXPECT_EQ(StockPickerSearchText(QStringLiteral("P"), QStringLiteral("i")), QStringLiteral("Pİ"));
    EXPECT_EQ(StockPickerSearchText(QStringLiteral("P"), QStringLiteral("ş")), QStringLiteral("PŞ"));
}

TEST(TillIndicators, ResetTurnsOnlyRedBoxesBack)
{
    EntryIndicators i{EntryColour::Red, EntryColour::Default, EntryColour::Red, TillText::NotFoundCaption};
    // The red barcode box goes to SkyBlue and the red frame to Default, the caption is cleared,
    // and the stock-number box, which was not red, is left alone.
    ResetAfterFailedLookup(i);
    EXPECT_EQ(i.barcodeBox, EntryColour::SkyBlue);
    EXPECT_EQ(i.stockNumberBox, EntryColour::Default);
    EXPECT_EQ(i.frame, EntryColour::Default);
    EXPECT_TRUE(i.caption.isEmpty());
}

} // namespace
} // namespace ferlo::test

#include "quick_sale/TillSetup.h"
#include "session/SettingsIni.h"

namespace ferlo::test {
namespace {

TEST_F(TillTest, SetUpLoadsHeaderScalesSoundAndResetsTheCounter)
{
    runPosting(db(), [&] {
        // The company row is replaced with one whose fields LoadTillSetup is expected to copy.
        db().exec("delete from Sirket");
        db().exec("insert into Sirket (Unvan,Adres,il,ilce,VergiDaire,VergiNo) "
                  "values ('KÖŞE BAKKAL','Çarşı Cad. 5','İzmir','Konak','Konak','123')");
    });
    const SettingsIni ini(home());
    // HS/i set to 1 in the ini is what gives soundsOn false below.
    ini.WriteSettingInt(QStringLiteral("HS"), QStringLiteral("i"), 1);
    Till fresh;
    // The counter starts non-zero so that the reset to 0 can be seen.
    fresh.saleCounter = 4321;
    LoadTillSetup(db(), ini, fresh);
    EXPECT_EQ(fresh.company.SirketUnvan, QStringLiteral("KÖŞE BAKKAL"));
    EXPECT_EQ(fresh.company.il, QStringLiteral("İzmir"));
    EXPECT_EQ(fresh.company.SirketVergiNo, QStringLiteral("123"));
    EXPECT_EQ(fresh.scale.prefixes[0], 21);
    EXPECT_FALSE(fresh.soundsOn());
    EXPECT_EQ(fresh.saleCounter, 0);
}

} // namespace
} // namespace ferlo::test
