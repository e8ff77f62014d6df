// The stock card's rules: EAN codes, saving a new card, a change carried
// into the till shortcuts and campaigns, the duplicate barcode test and the
// deletion of a card.

#include "TestSupport.h"

#include "session/SqlCatalogue.h"
#include "stock_docs/Barcode.h"
#include "stock_docs/StockCard.h"
#include "store/Posting.h"

#include <QSet>
#include <stdexcept>

using namespace ferlo;

namespace {

// A digit source that plays the given digits in turn, over and over.
EanDigitSource playing(std::vector<int> digits, int* calls = nullptr)
{
    // The position lives in a shared counter, so every copy of the returned source advances the
    // same place in the sequence.
    auto at = std::make_shared<size_t>(0);
    return [digits = std::move(digits), at, calls] {
        if (calls)
            ++*calls;
        // The index wraps modulo the list size, so playing({0}) yields zeros forever and
        // playing({1, 2, 3}) yields 1, 2, 3, 1, 2, ….
        return digits[(*at)++ % digits.size()];
    };
}

// Fixture for the card tests: each test gets a company file from the base class, plus a loaded SQL
// catalogue for SaveNewStockCard.
class StockCardTest : public ferlo::test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // The base class is set up before the catalogue is loaded.
        catalogue.LoadSqlCatalogue();
    }

    // Only the date and the name are set, so every other field keeps the StockCard defaults, e.g.
    // no sale price and the default VAT inclusion.
    StockCard sample(const QString& name)
    {
        StockCard c;
        c.Tarih = QDate(2026, 4, 1);
        c.StokAdi = name;
        return c;
    }

    // Returns the ID of the saved card; an empty barcode leaves Barkod as a null QString.
    qint64 addCard(const QString& name, const QString& barcode = QString())
    {
        StockCard c = sample(name);
        c.Barkod = barcode;
        return SaveNewStockCard(db(), catalogue, c);
    }

    QString text(const QString& sql)
    {
        // Returns the first column of the first row as text, which lets the checks compare joined
        // values in one string.
        return db().scalarText(sql.toUtf8().constData());
    }

    SqlCatalogue catalogue;
};

} // namespace

TEST(Ean, RealCodesAndTheirCheckDigits)
{
    const std::pair<const char*, bool> codes[] = {
        {"4006381333931", true}, {"5901234123457", true}, {"6291041500213", true}, {"7622200004607", true},
        {"96385074", true},      {"73513537", true},      {"6220010001008", false}, {"4006381333932", false},
        {"9638507", false},      {"400638133393A", false}, {"", false},
    };
    for (const auto& [code, valid] : codes)
        EXPECT_EQ(valid, isValidEan(QString::fromLatin1(code))) << code;
    // GS1 weights 1,3,1,3… from the left: 6+2·3+2+1·3+1·3 = 20, so the check digit is 0 and the
    // listed code ending in 8 fails.
    EXPECT_EQ(0, gs1CheckDigit("622001000100")) << "the last digit of 6220010001008 should be 0";
}

TEST(Ean, MadeCodesHaveThePrefixLengthAndCheckDigit)
{
    // Known bodies: only zeros drawn.
    EXPECT_EQ(QStringLiteral("80000006"), MakeEan(EanKind::Ean8, playing({0})));
    // EAN-8 is "8" plus six drawn digits: 8·3 = 24 gives check 6. EAN-13 is "392" plus nine drawn
    // digits: 3+9·3+2 = 32 gives check 8.
    EXPECT_EQ(QStringLiteral("3920000000008"), MakeEan(EanKind::Ean13, playing({0})));
    // Body 8123456 weighs 24+1+6+3+12+5+18 = 69, so the check digit is 1.
    EXPECT_EQ(QStringLiteral("81234561"), MakeEan(EanKind::Ean8, playing({1, 2, 3, 4, 5, 6})));

    // Drawn at random: the prefix, the length, the check digit, no 9 drawn.
    const struct {
        EanKind kind;
        const char* prefix;
        int length;
    } kinds[] = {{EanKind::Ean8, "8", 8}, {EanKind::Ean13, "392", 13}};
    for (const auto& k : kinds) {
        QSet<QString> seen;
        for (int i = 0; i < 300; ++i) {
            const QString code = MakeEan(k.kind);
            ASSERT_EQ(k.length, code.size()) << code.toStdString();
            EXPECT_TRUE(code.startsWith(QLatin1String(k.prefix))) << code.toStdString();
            EXPECT_TRUE(isValidEan(code)) << code.toStdString();
            // The drawn part lies between the prefix and the check digit, e.g. mid(1, 6) for an
            // EAN-8.
            const QString drawn = code.mid(int(qstrlen(k.prefix)), code.size() - int(qstrlen(k.prefix)) - 1);
            EXPECT_FALSE(drawn.contains(QLatin1Char('9'))) << code.toStdString();
            seen.insert(code);
        }
        // Of 300 draws, more than 250 must be distinct for the codes to count as random.
        EXPECT_GT(seen.size(), 250) << "random codes seldom repeat";
    }
    // A source that gives a 9 makes MakeEan throw rather than build a code.
    EXPECT_THROW(MakeEan(EanKind::Ean8, playing({9})), std::invalid_argument);
}

TEST_F(StockCardTest, GeneratedCodesSkipBarcodesOfCardsAndGiveUpWhenAllAreTaken)
{
    // A code counts as taken when any card already stores it as its barcode.
    const auto taken = [this](const QString& code) { return BarcodeOwner(db(), code).has_value(); };
    addCard(QStringLiteral("ÇAY"), QStringLiteral("80000006"));

    // Zeros first (taken by the tea), then ones.
    const std::optional<QString> next = GenerateEan(EanKind::Ean8, taken, playing({0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    // The first try draws six zeros, giving the tea's 80000006. The second draws six ones:
    // 8·3+1+3+1+3+1+3 = 36, so the check digit is 4.
    EXPECT_EQ(std::optional<QString>(QStringLiteral("81111114")), next);

    // A source that only ever draws the taken code: a bounded number of tries.
    int draws = 0;
    EXPECT_EQ(std::nullopt, GenerateEan(EanKind::Ean8, taken, playing({0}, &draws), 25));
    // Each EAN-8 try draws six digits, so 25 refused tries cost 150 draws before GenerateEan
    // returns nothing.
    EXPECT_EQ(25 * 6, draws);

    // Codes given to cards one after the other are all different and valid.
    QSet<QString> codes;
    for (int i = 0; i < 40; ++i) {
        // The kinds alternate, and each code is saved on a card at once, so later draws must avoid
        // it too.
        const std::optional<QString> code = GenerateEan(i % 2 ? EanKind::Ean13 : EanKind::Ean8, taken);
        ASSERT_TRUE(code);
        EXPECT_TRUE(isValidEan(*code));
        EXPECT_FALSE(codes.contains(*code));
        codes.insert(*code);
        addCard(QStringLiteral("KART %1").arg(i), *code);
    }
}

TEST_F(StockCardTest, ANewCardIsTrimmedInCapitalsWithoutQuantities)
{
    StockCard c;
    c.Tarih = QDate(2026, 4, 1);
    c.StokTuru = QStringLiteral(" Yarı Mamul ");
    c.StokAdi = QStringLiteral("  çiğ süt i ");
    c.Tedarikci = QStringLiteral("ışık gıda");
    c.TedarikciAdr = QStringLiteral(" İzmir ");
    c.TedarikciTel = QStringLiteral("0232");
    c.TedarikciWeb = QStringLiteral("isik.com.tr ");
    c.SatisFiyati = Money::fromParts(12, 50);
    c.AlisKDV = VatInclusion::Dahil;
    c.Birim = QStringLiteral("Litre");
    c.KdvOrani = QStringLiteral("8");
    c.Barkod = QStringLiteral(" 8690000000011 ");
    c.KritikAdet = QStringLiteral("5");
    c.SNot = QStringLiteral(" not \n");
    const qint64 id = SaveNewStockCard(db(), catalogue, c);
    // Reopening makes the checks read what reached the file.
    reopen();

    const std::optional<StockCard> stored = LoadStockCard(db(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(QDate(2026, 4, 1), stored->Tarih);
    EXPECT_EQ(QStringLiteral("Yarı Mamul"), stored->StokTuru);
    // Only the name and the supplier are put in capitals, with the Turkish i/ı rules (i→İ, ı→I).
    // The type, address and web address are only trimmed.
    EXPECT_EQ(QStringLiteral("ÇİĞ SÜT İ"), stored->StokAdi);
    EXPECT_EQ(QStringLiteral("IŞIK GIDA"), stored->Tedarikci);
    EXPECT_EQ(QStringLiteral("İzmir"), stored->TedarikciAdr);
    EXPECT_EQ(QStringLiteral("isik.com.tr"), stored->TedarikciWeb);
    EXPECT_EQ(std::nullopt, stored->AlisFiyati);
    EXPECT_EQ(std::optional<Money>(Money::fromParts(12, 50)), stored->SatisFiyati);
    EXPECT_EQ(QStringLiteral("Dahil"), stored->AlisKDV);
    // An unset sale VAT inclusion is stored as "Hariç".
    EXPECT_EQ(QStringLiteral("Hariç"), stored->SatisKDV);
    EXPECT_EQ(QStringLiteral("8690000000011"), stored->Barkod);
    EXPECT_EQ(QStringLiteral("not"), stored->SNot);
    const QString row = QStringLiteral("from Stok where ID=%1").arg(id);
    // The VAT rate and critical count are given as text but stored as SQLite integers.
    EXPECT_EQ(QStringLiteral("integer|integer"), text("select typeof(KdvOrani)||'|'||typeof(KritikAdet) " + row));
    // A new card writes no quantities: incoming, outgoing and remaining all stay NULL.
    EXPECT_EQ(3, count(("select (Giren is null)+(Cikan is null)+(Kalan is null) " + row).toUtf8().constData()));
    EXPECT_EQ(3, count(("select (KampanyaID is null)+(OzelKod is null)+(Hesap is null) " + row).toUtf8().constData()));

    // The defaults of an untouched card.
    const StockCard empty;
    EXPECT_EQ(QStringLiteral("Ürün"), empty.StokTuru);
    EXPECT_EQ(QStringLiteral("Adet"), empty.Birim);
    EXPECT_EQ(17, StockUnit::items().size());
}

TEST_F(StockCardTest, ACardWithoutANameIsRefusedBeforeAnythingIsWritten)
{
    // Empty, space-only and tab-only names are all refused with the same message.
    for (const char* name : {"", "   ", "\t"}) {
        try {
            SaveNewStockCard(db(), catalogue, sample(QString::fromUtf8(name)));
            ADD_FAILURE() << "saved a card named '" << name << "'";
        } catch (const StockCardRefused& refused) {
            EXPECT_EQ(QStringLiteral("\"Stok Adı\" Kısmını Doldurmalısınız!"), refused.message());
        }
    }
    const qint64 id = addCard(QStringLiteral("ÇAY"));
    // An update with a blank name is refused too; the single row and its old name show that
    // nothing was written.
    EXPECT_THROW(UpdateStockCard(db(), id, sample(QStringLiteral(" "))), StockCardRefused);
    EXPECT_EQ(1, count("select count(*) from Stok"));
    EXPECT_EQ(QStringLiteral("ÇAY"), LoadStockCard(db(), id)->StokAdi);
}

TEST_F(StockCardTest, AChangeIsCarriedIntoItsShortcutsAndCampaignsOnly)
{
    const qint64 tea = addCard(QStringLiteral("ÇAY"));
    const qint64 sugar = addCard(QStringLiteral("ŞEKER"));
    // The quantities and the till, campaign and campaign data rows are seeded directly through
    // runPosting, not through the card functions.
    runPosting(db(), [&] {
        db().exec("update Stok set Giren=10, Cikan=4, Kalan=6");
        Query s = db().query("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi) values "
                             "(1,:tea,'ÇAY',5,'MANAV'),(2,:tea,'ÇAY',5,'KASAP'),(3,:sugar,'ŞEKER',7,'MANAV')");
        s.bind(":tea", tea).bind(":sugar", sugar);
        s.exec();
        Query k = db().query("insert into Kampanya (stokNo,StokAdi) values (:tea,'ÇAY'),(:sugar,'ŞEKER')");
        k.bind(":tea", tea).bind(":sugar", sugar);
        k.exec();
        Query d = db().query("insert into KampanyaData (KampanyaID,stokNo,StokAdi,Miktar,SatisFiyati) values "
                             "(1,:tea,'ÇAY',2,4),(2,:sugar,'ŞEKER',1,6)");
        d.bind(":tea", tea).bind(":sugar", sugar);
        d.exec();
    });

    StockCard changed = sample(QStringLiteral("siyah çay"));
    changed.SatisFiyati = Money::fromParts(9, 75);
    UpdateStockCard(db(), tea, changed);
    reopen();

    // Both of the tea's buttons, in two groups, take the new name and price; the sugar button
    // keeps its own.
    EXPECT_EQ(QStringLiteral("SİYAH ÇAY|9.75|SİYAH ÇAY|9.75|ŞEKER|7"),
              text("select group_concat(StokAdi||'|'||SatisFiyati,'|') from (select * from HSKisayol order by ID)"));
    EXPECT_EQ(QStringLiteral("SİYAH ÇAY|ŞEKER"), text("select group_concat(StokAdi,'|') from Kampanya"));
    EXPECT_EQ(QStringLiteral("SİYAH ÇAY|ŞEKER"), text("select group_concat(StokAdi,'|') from KampanyaData"));
    EXPECT_EQ(QStringLiteral("4"), text("select SatisFiyati from KampanyaData where KampanyaID=1"))
        << "the campaign price is the campaign's own";
    // The tea is the first card in a fresh file, so its ID is 1 here.
    EXPECT_EQ(QStringLiteral("10|4|6"), text("select Giren||'|'||Cikan||'|'||Kalan from Stok where ID=1"))
        << "quantities are never written by the card";

    // A card without a sale price empties its buttons' price.
    UpdateStockCard(db(), tea, sample(QStringLiteral("SİYAH ÇAY")));
    // Both of the tea's buttons now have a NULL price.
    EXPECT_EQ(2, count("select count(*) from HSKisayol where stokNo=1 and SatisFiyati is null"));

    // Updating an ID that has no card throws StoreError instead of doing nothing.
    EXPECT_THROW(UpdateStockCard(db(), 99, changed), StoreError);
}

TEST_F(StockCardTest, AFailedCascadeLeavesTheCardAsItWas)
{
    const qint64 tea = addCard(QStringLiteral("ÇAY"));
    runPosting(db(), [&] {
        db().exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi) values (1,1,'ÇAY',5,'MANAV')");
        db().exec("insert into KampanyaData (KampanyaID,stokNo,StokAdi) values (1,1,'ÇAY')");
        // The trigger makes any update of the campaign data fail, so the carry into that table
        // aborts.
        db().exec("CREATE TRIGGER NoRename BEFORE UPDATE ON KampanyaData BEGIN SELECT RAISE(ABORT,'kilitli'); END");
    });
    EXPECT_THROW(UpdateStockCard(db(), tea, sample(QStringLiteral("SİYAH ÇAY"))), StoreError);
    // The failure leaves no transaction open; the card and its button keep the old name.
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(QStringLiteral("ÇAY"), LoadStockCard(db(), tea)->StokAdi);
    EXPECT_EQ(QStringLiteral("ÇAY"), text("select StokAdi from HSKisayol"));

    // A file without the till and campaign tables has nothing to carry.
    runPosting(db(), [&] {
        db().exec("drop table HSKisayol");
        db().exec("drop table KampanyaData");
        db().exec("drop table Kampanya");
    });
    // With the tables gone, the update changes only the card and succeeds.
    UpdateStockCard(db(), tea, sample(QStringLiteral("SİYAH ÇAY")));
    EXPECT_EQ(QStringLiteral("SİYAH ÇAY"), LoadStockCard(db(), tea)->StokAdi);
}

TEST_F(StockCardTest, ABarcodeOfAnotherCardIsFoundButACardsOwnIsNot)
{
    const qint64 tea = addCard(QStringLiteral("ÇAY"), QStringLiteral("8690000000011"));
    const qint64 sugar = addCard(QStringLiteral("ŞEKER"), QStringLiteral("00123"));
    const qint64 salt = addCard(QStringLiteral("TUZ"));
    const struct {
        const char* barcode;
        qint64 except;
        qint64 owner; // 0: none
    } cases[] = {
        {"8690000000011", 0, tea},     // a new card typing the tea's code
        {"8690000000011", tea, 0},     // the tea keeps its own barcode
        {"8690000000011", sugar, tea}, // another card may not take it
        {" 00123 ", salt, sugar},      // compared as it is stored: trimmed
        {"0123", 0, 0},                // exactly, leading zeros included
        {"", 0, 0},
        {"   ", tea, 0},
        {"' or '1'='1", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.barcode) + " except " + std::to_string(c.except));
        EXPECT_EQ(c.owner ? std::optional<qint64>(c.owner) : std::nullopt,
                  BarcodeOwner(db(), QString::fromUtf8(c.barcode), c.except));
    }
    // Two cards that already share a code: excluding one still finds the other.
    const qint64 twin = addCard(QStringLiteral("ÇAY 2"), QStringLiteral("8690000000011"));
    EXPECT_EQ(std::optional<qint64>(twin), BarcodeOwner(db(), QStringLiteral("8690000000011"), tea));
    // The message puts the card number inside quotes, with a space on each side.
    EXPECT_EQ(QStringLiteral("Bu Barkod Zaten \" 12 \" Stok Nolu Kayıda Eklenmiş."), BarcodeTakenMessage(12));
}

TEST_F(StockCardTest, ACardWithMovementsIsNotDeleted)
{
    const char* const links[] = {
        "insert into AnaData (Kod,StokID,Miktar) values (1,:ID,1)",
        "insert into Mustahsil (Kod,StokID,Miktar) values (1,:ID,1)",
        "insert into StokSayimFisi (Kod,StokID,Kalan) values (1,:ID,1)",
        "insert into StokData (Tur,StokID,Giren) values ('Stok Giriş',:ID,1)",
    };
    // Each link gets a fresh card, so each table alone must count as a movement.
    for (const char* link : links) {
        SCOPED_TRACE(link);
        const qint64 id = addCard(QStringLiteral("ÇAY"));
        runPosting(db(), [&] {
            Query q = db().query(link);
            q.bind(":ID", id);
            q.exec();
        });
        EXPECT_TRUE(StockCardHasMovements(db(), id));
        // A card with movements is not deleted and stays loadable; the refusal comes back as a
        // flag, not an exception.
        const StockCardDeletion deletion = DeleteUnusedStockCard(db(), id);
        EXPECT_FALSE(deletion.deleted);
        EXPECT_TRUE(LoadStockCard(db(), id));
    }
    EXPECT_EQ(QStringLiteral("Bu Stok Kart Hareket Görmüş Silinemez."), MsgStockCardUsed);
}

TEST_F(StockCardTest, ACardOfOrdersAndQuotationsOnlyIsDeletedWithItsShortcuts)
{
    const qint64 tea = addCard(QStringLiteral("ÇAY"));
    addCard(QStringLiteral("ŞEKER"));
    const qint64 salt = addCard(QStringLiteral("TUZ"));
    runPosting(db(), [&] {
        // Order and quotation lines point at the tea, but they do not count as movements.
        db().exec("insert into AnaDataSi (Kod,StokID,Miktar) values (1,1,1)");
        db().exec("insert into AnaDataTe (Kod,StokID,Miktar) values (1,1,1)");
        db().exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,GrupAdi) values "
                  "(1,1,'ÇAY','MANAV'),(2,1,'ÇAY','KASAP'),(3,2,'ŞEKER','MANAV')");
    });
    EXPECT_FALSE(StockCardHasMovements(db(), tea));
    const StockCardDeletion deletion = DeleteUnusedStockCard(db(), tea);
    EXPECT_TRUE(deletion.deleted);
    // The tea's two buttons go with it, and the sugar's button stays.
    EXPECT_TRUE(deletion.shortcutsRemoved);
    reopen();
    EXPECT_FALSE(LoadStockCard(db(), tea));
    EXPECT_EQ(QStringLiteral("ŞEKER"), text("select group_concat(StokAdi) from HSKisayol"));

    // Without buttons: deleted, nothing else.
    const StockCardDeletion plain = DeleteUnusedStockCard(db(), salt);
    EXPECT_TRUE(plain.deleted);
    // shortcutsRemoved is true only when buttons were actually removed.
    EXPECT_FALSE(plain.shortcutsRemoved);
    // Only the sugar card remains.
    EXPECT_EQ(1, count("select count(*) from Stok"));
    EXPECT_EQ(1, count("select count(*) from HSKisayol"));

    // A card that is not there is no success.
    EXPECT_THROW(DeleteUnusedStockCard(db(), tea), StoreError);
}
