/*
 * Tests posting a scanned basket into the test database, both directly with PostQuickSale and
 * through SellBasket with its after-sale steps. A posting writes invoice, line, stock movement,
 * account, cash box and bank rows, and moves the stock, box, bank and customer totals. SetUp adds
 * a customer with a balance of 30 and picks the first cash box and bank. request() fixes the date
 * and time so every written row can be compared as text. Further tests cover rollback on failure,
 * step failures after commit, the receipt setting, the restart counter and an unknown sale kind.
 */
#include "TillFixture.h"

#include "quick_sale/ItemEntry.h"
#include "quick_sale/QuickSalePosting.h"

namespace ferlo::test {
namespace {

class PostingTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // The customer starts at Borc 50, Alacak 20 and Bakiye 30, and its new ID is taken from
        // the same posting.
        customer = runPosting(db(), [&] {
            db().exec("insert into Cari (Unvan,Hesap,Borc,Alacak,Bakiye) values ('PEŞİN MÜŞTERİ','Aktif',50,20,30)");
            return db().lastInsertId();
        });
        // The lowest ID picks the first cash box and bank, which every request then uses.
        box = count("select min(ID) from Kasa");
        bank = count("select min(ID) from Banka");
    }

    QuickSaleRequest request(const QString& kind)
    {
        QuickSaleRequest r;
        r.kind = kind;
        r.cariId = customer;
        r.unvan = QStringLiteral("PEŞİN MÜŞTERİ");
        r.kasaId = box;
        r.bankaId = bank;
        // The due date appears only in the credit (Veresiye) rows. The milliseconds in now are
        // absent from the stored Saat, 09:15:30.
        r.creditDueDate = QDate(2026, 4, 30);
        r.now = QDateTime(QDate(2026, 3, 5), QTime(9, 15, 30, 250));
        return r;
    }

    void scan(const char* barcode, int times = 1)
    {
        // An ASSERT here ends only this helper, not the calling test. A scan that does not report
        // Added still stops the loop, though.
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(EnterBarcode(db(), till, QString::fromLatin1(barcode)).outcome, EntryOutcome::Added);
    }

    // The rows of `sql` (one column per row), as text, in ID order.
    QStringList rows(const char* sql)
    {
        // Each row's cells are joined with '|', and SQL NULL is written as NULL so it can be told
        // apart from empty text. The row order comes from the query itself.
        Query q = db().query(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // A missing row gives a default Money, so an absent record compares as zero.
    Money moneyOf(const char* sql, qint64 id)
    {
        Query q = db().query(sql);
        q.bind(":ID", id);
        return q.next() ? q.money(0) : Money();
    }

    qint64 customer = 0, box = 0, bank = 0;
};

TEST_F(PostingTest, EveryKindWritesItsRows)
{
    struct Case {
        QString kind;
        int breads;
        std::optional<Money> nakit, kkarti;
        QStringList data;     // Data rows: Tur|Borc|Alacak|VadeTarihi|KasaKod|BankaKod
        QStringList kasa;     // KasaData: Tur|Giren|KasaID|BankaID|CariID
        QStringList banka;    // BankaData: Tur|Giren|BankaID|KasaID|CariID
        const char* vade;
        const char* boxIn;    // the box's Giren and Kalan grew by
        const char* bankIn;
        const char* balance;  // the customer's Bakiye afterwards (30 before)
    };
    // The IDs are turned into text here so they can be spliced into the expected rows.
    const QString c = QString::number(customer), k = QString::number(box), b = QString::number(bank);
    // Bread posts at 5 and milk at 3,25, so two breads and a milk make 13,25. For credit, the
    // balance grows by the sale (30 + 13,25 = 43,25), while the other kinds add a matching
    // collection row and leave it at 30.
    const Case cases[] = {
        {QuickSaleKind::Nakit, 2, {}, {},
         {"Borç Dekontu|13.25|NULL|NULL|NULL|NULL", "Tahsilat Dekontu|NULL|13.25|NULL|0|NULL"},
         {"Nakit Tahsilat|13.25|" + k + "|NULL|" + c}, {}, "NULL", "13.25", "0", "30"},
        {QuickSaleKind::KKarti, 2, {}, {},
         {"Borç Dekontu|13.25|NULL|NULL|NULL|NULL", "Tahsilat Dekontu|NULL|13.25|NULL|NULL|0"},
         {}, {"K.Kartı İle Tahsilat|13.25|" + b + "|NULL|" + c}, "NULL", "0", "13.25", "30"},
        // 19 breads and a milk: 98,25 as 60 cash and 38,25 card.
        {QuickSaleKind::NakitKKarti, 19, money("60"), money("38.25"),
         {"Borç Dekontu|98.25|NULL|NULL|NULL|NULL", "Tahsilat Dekontu|NULL|98.25|NULL|0|0"},
         {"Nakit-K.Kartı İle Tahsilat|60|" + k + "|" + b + "|" + c},
         {"Nakit-K.Kartı İle Tahsilat|38.25|" + b + "|" + k + "|" + c}, "NULL", "60", "38.25", "30"},
        {QuickSaleKind::Veresiye, 2, {}, {}, {"Borç Dekontu|13.25|NULL|2026-04-30|NULL|NULL"}, {}, {}, "2026-04-30",
         "0", "0", "43.25"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.kind.toStdString());
        // Each case clears every posted table and resets the totals, so rows and counters from one
        // kind cannot show up in the next.
        runPosting(db(), [&] {
            for (const char* t : {"delete from Data", "delete from KasaData", "delete from BankaData",
                                  "delete from Fatura", "delete from AnaData", "delete from StokData",
                                  "update Stok set Cikan=NULL, Kalan=NULL", "update Kasa set Giren=0,Kalan=0",
                                  "update Banka set Giren=0,Kalan=0",
                                  "update Cari set Borc=50,Alacak=20,Bakiye=30"})
                db().exec(t);
        });
        till.basket = TillBasket();
        scan("8690000000011", cs.breads);
        scan("8690000000028");
        till.basket.nakit = cs.nakit;
        till.basket.kkarti = cs.kkarti;
        // The sale code must be the previous value of this counter plus one, and it is written
        // back.
        const qint64 before = count("select SonEklenenFistKod from Kontrol");

        const PostedQuickSale sale = PostQuickSale(db(), till.basket, request(cs.kind));
        const QString kod = QString::number(sale.code);
        EXPECT_EQ(sale.code, before + 1);
        EXPECT_EQ(count("select SonEklenenFistKod from Kontrol"), sale.code);
        // No transaction may be left open after the posting.
        EXPECT_FALSE(db().transaction().isActive());

        EXPECT_EQ(rows("select Kod,StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV from AnaData order by ID"),
                  (QStringList{kod + "|" + QString::number(bread) + "|" + QString::number(cs.breads) + "|Adet|5|0|8|Dahil",
                               kod + "|" + QString::number(milk) + "|1|Adet|3.25|0|8|Dahil"}));
        const QString movement = "2026-03-05|09:15:30|Stok Çıkış|[" + kod + " Kodlu] Fatura İşlemi|";
        EXPECT_EQ(rows("select Tarih,Saat,Tur,Aciklama,Cikan,Giren,StokID,CariID,FistID,FistKod from StokData order by ID"),
                  (QStringList{movement + QString::number(cs.breads) + "|NULL|" + QString::number(bread) + "|" + c + "|3|" + kod,
                               movement + "1|NULL|" + QString::number(milk) + "|" + c + "|3|" + kod}));
        // Cikan and Kalan start from NULL, so after the sale Cikan is the sold quantity and Kalan
        // its negative.
        EXPECT_EQ(rows("select Cikan,Kalan from Stok where ID in (select StokID from AnaData) order by ID"),
                  (QStringList{QString::number(cs.breads) + "|-" + QString::number(cs.breads), "1|-1"}));
        // Every account row shares the date and time, the customer, the sale code and a NULL
        // Aciklama around the case's own cells.
        QStringList data;
        for (const QString& row : cs.data)
            data << "2026-03-05|09:15:30|" + row + "|" + c + "|" + kod + "|NULL";
        EXPECT_EQ(rows("select Tarih,Saat,Tur,Borc,Alacak,VadeTarihi,KasaKod,BankaKod,CariID,FistKod,Aciklama "
                       "from Data order by ID"),
                  data);
        // The invoice stores the kind string as Durum and the due date as Vade.
        const QString total = cs.kind == QuickSaleKind::NakitKKarti ? "98.25" : "13.25";
        EXPECT_EQ(rows("select Kod,Tarih,Saat,Tur,Unvan,Tutar,Durum,Vade,CariID,FistID from Fatura"),
                  QStringList{kod + "|2026-03-05|09:15:30|Perakende Satış|PEŞİN MÜŞTERİ|" + total + "|" + cs.kind + "|" +
                              cs.vade + "|" + c + "|3"});
        QStringList kasa, banka;
        for (const QString& row : cs.kasa)
            kasa << row + "|" + kod + "|NULL";
        for (const QString& row : cs.banka)
            banka << row + "|" + kod + "|NULL";
        EXPECT_EQ(rows("select Tur,Giren,KasaID,BankaID,CariID,FistKod,Aciklama from KasaData"), kasa);
        EXPECT_EQ(rows("select Tur,Giren,BankaID,KasaID,CariID,FistKod,Aciklama from BankaData"), banka);
        // The box's Giren and Kalan were both reset to 0, so each must now equal the cash taken
        // in.
        EXPECT_EQ(moneyOf("select Kalan from Kasa where ID=:ID", box), money(cs.boxIn));
        EXPECT_EQ(moneyOf("select Giren from Kasa where ID=:ID", box), money(cs.boxIn));
        EXPECT_EQ(moneyOf("select Kalan from Banka where ID=:ID", bank), money(cs.bankIn));
        EXPECT_EQ(moneyOf("select Bakiye from Cari where ID=:ID", customer), money(cs.balance));
    }
}

TEST_F(PostingTest, WeighedGramsAndGoneCampaignCardsArePostedAsTheyAre)
{
    scan("2100012012555"); // 1,255 kg cheese at 120: 150,60
    // The campaign card holds two of this stock at 1,50. That stock is deleted before the card is
    // scanned, and the total is 150,60 + 2 × 1,50 = 153,60.
    const qint64 gone = addStock({QStringLiteral("SİLİNECEK"), money("1"), QStringLiteral("Adet"), QString()});
    const qint64 pack = addStock({QStringLiteral("PAKET"), money("1"), QStringLiteral("Adet"), QStringLiteral("555"),
                                  std::nullopt, 0, true});
    addCampaign(pack, {{gone, "2", "1.50"}});
    runPosting(db(), [&] {
        Query q = db().query("delete from Stok where ID=:ID");
        q.bind(":ID", gone);
        q.exec();
    });
    scan("555");
    const PostedQuickSale sale = PostQuickSale(db(), till.basket, request(QuickSaleKind::Nakit));
    EXPECT_EQ(sale.total, money("153.60"));
    // The deleted stock is posted with StokID 0 and its card quantity 2, the weighed cheese with
    // its three decimals.
    EXPECT_EQ(rows("select StokID,Miktar from AnaData order by ID"),
              (QStringList{QString::number(cheese) + "|1.255", "0|2"}));
    EXPECT_EQ(rows("select StokID,Cikan from StokData order by ID"),
              (QStringList{QString::number(cheese) + "|1.255", "0|2"}));
    EXPECT_EQ(rows("select Cikan,Kalan from Stok where ID=" + QByteArray::number(cheese)), QStringList{"1.255|-1.255"});
    // Posting against StokID 0 must not create a Stok row for it.
    EXPECT_EQ(count("select count(*) from Stok where ID=0"), 0);
}

TEST_F(PostingTest, AFailedPostingChangesNothingAndKeepsTheBasket)
{
    scan("8690000000011", 2);
    scan("8690000000028");
    // Dropping the invoice table makes the posting fail partway through, after other rows may
    // already have been written.
    runPosting(db(), [&] { db().exec("drop table Fatura"); });
    const qint64 before = count("select SonEklenenFistKod from Kontrol");
    QStringList reported;
    AfterSaleSteps steps;
    steps.reportError = [&](const QString& e) { reported << e; };
    int printed = 0;
    steps.printReceipt = [&](const PostedQuickSale&) { ++printed; };

    // SellBasket returns no sale, reports the error once and prints nothing.
    EXPECT_FALSE(SellBasket(db(), till, request(QuickSaleKind::Nakit), 0, steps));
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(db().transaction().isActive());
    // The code counter and every table are as they were before, which shows that the whole posting
    // was rolled back.
    EXPECT_EQ(count("select SonEklenenFistKod from Kontrol"), before);
    for (const char* t : {"select count(*) from AnaData", "select count(*) from StokData", "select count(*) from Data",
                          "select count(*) from KasaData"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(count("select count(*) from Stok where Cikan is not null"), 0);
    EXPECT_EQ(moneyOf("select Bakiye from Cari where ID=:ID", customer), money("30"));
    // Two breads share one line, so the kept basket has two lines, and the sale counter did not
    // move.
    EXPECT_EQ(till.basket.lines.size(), 2u);
    EXPECT_EQ(till.saleCounter, 0);

    // A window that tells the person gets the failure itself.
    int told = 0;
    // When postingFailed is set, it receives the exception and reportError is not called.
    steps.postingFailed = [&](const std::exception&) { ++told; };
    EXPECT_FALSE(SellBasket(db(), till, request(QuickSaleKind::Nakit), 0, steps));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(reported.size(), 1) << "not reported a second time";
    EXPECT_EQ(till.basket.lines.size(), 2u);
}

TEST_F(PostingTest, FailuresAfterTheCommitAreReportedAndTheSaleStands)
{
    scan("8690000000011", 2);
    scan("8690000000028");
    // 20 is tendered so the test can check that the amount is cleared after the sale.
    till.basket.AlinanPara = money("20");
    QStringList calls;
    AfterSaleSteps steps;
    steps.showAccount = [&](qint64 id) { calls << QStringLiteral("account %1").arg(id); };
    // A step that throws after the commit is reported through reportError with the exception's
    // text, and the next step still runs.
    steps.refreshViews = [&] {
        calls << QStringLiteral("refresh");
        throw std::runtime_error("refresh failed");
    };
    steps.printReceipt = [&](const PostedQuickSale&) {
        calls << QStringLiteral("print %1").arg(till.basket.lines.size()); // the basket still holds the sale
        throw std::runtime_error("printer failed");
    };
    steps.reportError = [&](const QString& e) { calls << e; };

    const std::optional<PostedQuickSale> sale = SellBasket(db(), till, request(QuickSaleKind::Nakit), 0, steps);
    ASSERT_TRUE(sale);
    // The order is: the customer's account, then the refresh and its error, then the print and its
    // error. The print comes before the basket is emptied.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("account %1").arg(customer), "refresh", "refresh failed", "print 2",
                                  "printer failed"}));
    EXPECT_EQ(count("select count(*) from Fatura"), 1);
    EXPECT_EQ(moneyOf("select Kalan from Kasa where ID=:ID", box), money("13.25"));
    // The sale stands: the basket, its total and the tendered amount are cleared, and the counter
    // counts the sale.
    EXPECT_TRUE(till.basket.isEmpty());
    EXPECT_TRUE(till.basket.genel_toplam.isZero());
    EXPECT_FALSE(till.basket.AlinanPara);
    EXPECT_EQ(till.saleCounter, 1);
}

TEST_F(PostingTest, TheReceiptSettingDecidesThePrint)
{
    struct Case {
        int setting;
        bool answer;
        int asked, printed;
    } cases[] = {{0, false, 0, 1}, {2, true, 1, 1}, {2, false, 1, 0}, {1, true, 0, 0}, {7, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Each sale empties the basket, so every case sells exactly one bread. The sale counter
        // keeps growing across the cases.
        scan("8690000000011");
        int asked = 0, printed = 0;
        AfterSaleSteps steps;
        steps.askPrint = [&] {
            ++asked;
            return c.answer;
        };
        steps.printReceipt = [&](const PostedQuickSale&) { ++printed; };
        ASSERT_TRUE(SellBasket(db(), till, request(QuickSaleKind::Nakit), c.setting, steps));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(till.basket.isEmpty());
    }
}

TEST_F(PostingTest, TheRestartAfter5000SalesWaitsForAHeldSale)
{
    int restarts = 0;
    AfterSaleSteps steps;
    steps.restartProgram = [&] { ++restarts; };
    // From 4999, the 5000th sale does not restart. The 5001st is held back by a held sale, and the
    // next sale with nothing held restarts once.
    till.saleCounter = 4999;
    scan("8690000000011");
    // Setting 1 keeps the receipt step out of these sales.
    SellBasket(db(), till, request(QuickSaleKind::Nakit), 1, steps);
    EXPECT_EQ(restarts, 0); // the 5000th
    till.held.push_back(TBasketLine{});
    scan("8690000000011");
    SellBasket(db(), till, request(QuickSaleKind::Nakit), 1, steps);
    EXPECT_EQ(restarts, 0); // the 5001st, but a sale is held
    till.held.clear();
    scan("8690000000011");
    SellBasket(db(), till, request(QuickSaleKind::Nakit), 1, steps);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(count("select count(*) from Fatura"), 3);
}

TEST_F(PostingTest, AnUnknownKindWritesNothing)
{
    scan("8690000000011");
    // An unknown kind throws invalid_argument before any line row is written.
    EXPECT_THROW(PostQuickSale(db(), till.basket, request(QStringLiteral("Çek"))), std::invalid_argument);
    EXPECT_EQ(count("select count(*) from AnaData"), 0);
}

} // namespace
} // namespace ferlo::test
