// Change and delete of cash and bank movements by their link pattern, and
// the daily income of the sales invoices.

#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/PlaceMovementChanges.h"
#include "store/Posting.h"

#include <vector>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Cash boxes 1 and 2, banks 1 and 2, each with a "Giriş" of 1000; account 5
// with the debt of invoice 70 (its own account row, which no payment delete
// may touch); invoice 71, unpaid, which no delete may touch.
class PlaceMovementChanges : public CompanyFileTest {
protected:
    // Background that every case starts from: a 1000 "Giriş" in each cash box and bank, invoice
    // 70's debt row for account 5, and invoice 71 with no Durum.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // The background is written through write(), so its balances are already stored when each
        // case starts.
        write({
            "insert into Kasa (ID,KasaAdi) values (2,'KASA2')",
            "insert into Cari (ID,Unvan) values (5,'ALİ VELİ')",
            "insert into KasaData (Tur,Giren,KasaID) values ('Giriş',1000,1)",
            "insert into KasaData (Tur,Giren,KasaID) values ('Giriş',1000,2)",
            "insert into BankaData (Tur,Giren,BankaID) values ('Giriş',1000,1)",
            "insert into BankaData (Tur,Giren,BankaID) values ('Giriş',1000,2)",
            "insert into Data (Tur,Borc,CariID,FistKod) values ('Satış Faturası',100,5,70)",
            "insert into Fatura (Kod,FistID,CariID,Durum) values (70,2,5,'Veresiye')",
            "insert into Fatura (Kod,FistID,CariID) values (71,2,5)",
        });
    }

    // Rows written and every balance recomputed, as the posting that made
    // them left them.
    void write(const std::vector<const char*>& statements)
    {
        // All statements run in one posting, and the balances of cash boxes 1 and 2, banks 1 and 2
        // and account 5 are recomputed after them, so the stored totals match the rows.
        runPosting(db(), [&] {
            for (const char* sql : statements)
                db().exec(sql);
            for (qint64 id : {1, 2}) {
                RecomputeCashBoxBalance(db(), id);
                RecomputeBankBalance(db(), id);
            }
            RecomputeAccountBalance(db(), 5);
        });
    }

    // Finds the target row's ID by SQL and reads its links; a row that is not found fails
    // EXPECT_GT and gives a default MovementLinks.
    MovementLinks links(Ledger ledger, const char* idSql)
    {
        const qint64 id = db().scalarInt(idSql);
        EXPECT_GT(id, 0) << idSql;
        return ReadMovementLinks(db(), ledger, id).value_or(MovementLinks{});
    }

    // The rows of the three ledgers by kind, in ID order.
    QString rowsLeft()
    {
        // Gives the Tur of every row in KasaData, BankaData and Data, each ordered by ID through
        // its subquery and joined by " | ".
        return db().scalarText("select (select group_concat(Tur,',') from (select Tur from KasaData order by ID))"
                               " || ' | ' || (select group_concat(Tur,',') from (select Tur from BankaData order by ID))"
                               " || ' | ' || (select group_concat(Tur,',') from (select Tur from Data order by ID))");
    }

    // The stored balances: cash boxes 1 and 2, banks 1 and 2, account 5.
    QString balances()
    {
        // Banks 3 and 4 of the fresh file are left out, so only the banks the cases use are
        // compared.
        return db().scalarText("select (select group_concat(Kalan,',') from (select Kalan from Kasa order by ID))"
                               " || ' | ' || (select group_concat(Kalan,',') from (select Kalan from Banka where ID<3"
                               " order by ID)) || ' | ' || (select Bakiye from Cari where ID=5)");
    }
};

// The rows expected after each delete: only the background's four "Giriş" rows and invoice 70's
// own account row.
const char* const Background = "Giriş,Giriş | Giriş,Giriş | Satış Faturası";
// The stored balances of the background: 1000 in each of the four places and the debt of 100 on
// account 5.
const char* const BackgroundBalances = "1000,1000 | 1000,1000 | 100";

// One delete case: the rows that make up its posting, the SQL that picks the row deleted, the case
// DecideDelete should report and the number of rows removed.
struct DeleteRow {
    const char* name;
    Ledger ledger;
    std::vector<const char*> rows;
    const char* target; // the row deleted
    DeleteCase expected;
    int deleted;
    const char* durum = "Veresiye"; // invoice 70 afterwards; nullptr: cleared
};

} // namespace

TEST_F(PlaceMovementChanges, EveryDeleteCaseRemovesItsLinkedRowsAndRecomputesEveryBalance)
{
    const Ledger Cash = Ledger::Cash, Bank = Ledger::Bank;
    // Each case writes one posting's rows on top of the background and deletes it through one of
    // its rows; for example, a split payment is removed from its cash row or its bank row, and the
    // cash row, the bank row and the account receipt go together, 3 rows.
    const DeleteRow cases[] = {
        {"cash own entry", Cash,
         {"insert into KasaData (Tur,Giren,KasaID) values ('Açılış Alacak',50,2)"},
         "select ID from KasaData where Tur='Açılış Alacak'", DeleteCase::OwnEntry, 1},
        {"cash account voucher", Cash,
         {"insert into KasaData (Kod,Tur,Giren,KasaID,CariID) values (11,'Nakit Tahsilat',250.5,2,5)",
          "insert into Data (Tur,Alacak,CariID,KasaKod) values ('Nakit Tahsilat',250.5,5,11)"},
         "select ID from KasaData where Kod=11", DeleteCase::AccountVoucher, 2},
        {"cash voucher with a bank side", Cash,
         {"insert into KasaData (Kod,Tur,Cikan,KasaID,BankaID) values (12,'Bankaya Yatırılan',40,2,2)",
          "insert into BankaData (Tur,Giren,BankaID,KasaID,KasaKod) values ('Bankaya Yatırılan',40,2,2,12)"},
         "select ID from KasaData where Kod=12", DeleteCase::VoucherOtherSide, 2},
        {"cash transfer, its incoming row", Cash,
         {"insert into KasaData (Kod,Tur,Cikan,KasaID,VirKasaID) values (13,'Virman Çıkışı',100,1,2)",
          "insert into KasaData (Kod,Tur,Giren,KasaID,VirKasaID) values (13,'Virman Girişi',100,2,1)"},
         "select ID from KasaData where Tur='Virman Girişi'", DeleteCase::Transfer, 2},
        {"cash side of a bank voucher", Cash,
         {"insert into BankaData (Kod,Tur,Cikan,BankaID,KasaID) values (14,'Bankadan Çekilen',30,2,2)",
          "insert into KasaData (Tur,Giren,KasaID,BankaID,BankaKod) values ('Bankadan Çekilen',30,2,2,14)"},
         "select ID from KasaData where BankaKod=14", DeleteCase::OtherVoucherSide, 2},
        {"cash payment of a document", Cash,
         {"update Fatura set Durum='Nakit' where Kod=70",
          "insert into KasaData (Tur,Giren,KasaID,CariID,FistKod) values ('Nakit Tahsilat',70,2,5,70)",
          "insert into Data (Tur,Alacak,CariID,FistKod,KasaKod) values ('Tahsilat Dekontu',70,5,70,0)"},
         "select ID from KasaData where FistKod=70", DeleteCase::DocumentPayment, 2, nullptr},
        {"split payment, its cash row", Cash,
         {"update Fatura set Durum='Nakit-K.Kartı' where Kod=70",
          "insert into KasaData (Tur,Giren,KasaID,BankaID,CariID,FistKod) "
          "values ('Nakit-K.Kartı İle Tahsilat',30,2,2,5,70)",
          "insert into BankaData (Tur,Giren,BankaID,KasaID,CariID,FistKod) "
          "values ('Nakit-K.Kartı İle Tahsilat',40,2,2,5,70)",
          "insert into Data (Tur,Alacak,CariID,FistKod,KasaKod,BankaKod) values ('Tahsilat Dekontu',70,5,70,0,0)"},
         "select ID from KasaData where FistKod=70", DeleteCase::SplitPayment, 3, nullptr},

        {"bank own entry", Bank,
         {"insert into BankaData (Tur,Cikan,BankaID) values ('Açılış Borç Çıkışı',50,2)"},
         "select ID from BankaData where Tur='Açılış Borç Çıkışı'", DeleteCase::OwnEntry, 1},
        {"bank account voucher", Bank,
         {"insert into BankaData (Kod,Tur,Giren,BankaID,CariID) values (21,'Gelen Havale/Eft',80,2,5)",
          "insert into Data (Tur,Alacak,CariID,BankaKod) values ('Bankadan Tahsilat',80,5,21)"},
         "select ID from BankaData where Kod=21", DeleteCase::AccountVoucher, 2},
        {"card payment of a document", Bank,
         {"update Fatura set Durum='K.Kartı' where Kod=70",
          "insert into BankaData (Tur,Giren,BankaID,CariID,FistKod) values ('K.Kartı İle Tahsilat',70,2,5,70)",
          "insert into Data (Tur,Alacak,CariID,FistKod,BankaKod) values ('Tahsilat Dekontu',70,5,70,0)"},
         "select ID from BankaData where FistKod=70", DeleteCase::DocumentPayment, 2, nullptr},
        {"bank voucher with a cash side", Bank,
         {"insert into BankaData (Kod,Tur,Cikan,BankaID,KasaID) values (14,'Bankadan Çekilen',30,2,2)",
          "insert into KasaData (Tur,Giren,KasaID,BankaID,BankaKod) values ('Bankadan Çekilen',30,2,2,14)"},
         "select ID from BankaData where Kod=14", DeleteCase::VoucherOtherSide, 2},
        {"bank transfer, its outgoing row", Bank,
         {"insert into BankaData (Kod,Tur,Cikan,BankaID,VirBankaID) values (23,'Virman Çıkışı',100,1,2)",
          "insert into BankaData (Kod,Tur,Giren,BankaID,VirBankaID) values (23,'Virman Girişi',100,2,1)"},
         "select ID from BankaData where Tur='Virman Çıkışı'", DeleteCase::Transfer, 2},
        {"bank side of a cash voucher", Bank,
         {"insert into KasaData (Kod,Tur,Cikan,KasaID,BankaID) values (12,'Bankaya Yatırılan',40,2,2)",
          "insert into BankaData (Tur,Giren,BankaID,KasaID,KasaKod) values ('Bankaya Yatırılan',40,2,2,12)"},
         "select ID from BankaData where KasaKod=12", DeleteCase::OtherVoucherSide, 2},
        {"split payment, its bank row", Bank,
         {"update Fatura set Durum='Nakit-K.Kartı' where Kod=70",
          "insert into KasaData (Tur,Giren,KasaID,BankaID,CariID,FistKod) "
          "values ('Nakit-K.Kartı İle Tahsilat',30,2,2,5,70)",
          "insert into BankaData (Tur,Giren,BankaID,KasaID,CariID,FistKod) "
          "values ('Nakit-K.Kartı İle Tahsilat',40,2,2,5,70)",
          "insert into Data (Tur,Alacak,CariID,FistKod,KasaKod,BankaKod) values ('Tahsilat Dekontu',70,5,70,0,0)"},
         "select ID from BankaData where FistKod=70", DeleteCase::SplitPayment, 3, nullptr},
    };
    for (const DeleteRow& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's rows go onto the background left by the last case, since each delete must
        // bring the file back to the background.
        write(c.rows);
        // The case's rows must change some stored balance, or the balance check after the delete
        // could not tell whether the balances were recomputed.
        ASSERT_NE(BackgroundBalances, balances()) << "the case's rows count in the balances";
        const MovementLinks l = links(c.ledger, c.target);
        // The case is decided from the links alone, before anything is deleted.
        EXPECT_EQ(c.expected, DecideDelete(db(), l));

        // The return value is the number of rows removed across the three tables.
        EXPECT_EQ(c.deleted, DeleteMovementWithLinks(db(), c.ledger, l));
        // The delete commits on its own and leaves no transaction open.
        EXPECT_FALSE(db().transaction().isActive());
        EXPECT_EQ(QString::fromUtf8(Background), rowsLeft());
        EXPECT_EQ(QString::fromUtf8(BackgroundBalances), balances());
        // A document payment clears invoice 70's Durum, which then reads as an empty QString;
        // every other case leaves "Veresiye".
        EXPECT_EQ(c.durum ? QString::fromUtf8(c.durum) : QString(),
                  db().scalarText("select Durum from Fatura where Kod=70"));
        // Invoice 71 keeps a NULL Durum in every case.
        EXPECT_EQ(1, count("select count(*) from Fatura where Kod=71 and Durum is null"));
        // Durum is set back, so the next case starts from "Veresiye".
        write({"update Fatura set Durum='Veresiye' where Kod=70"});
    }
}

TEST_F(PlaceMovementChanges, RowsOfNoPostingCaseAreLeftAsTheyAre)
{
    // Paper settlements, instalment rows and a counter-row without the other side's ID:
    // DecideDelete names some of them, but no delete removes them.
    write({
        // A cheque settlement, one of a document's paper, an instalment
        // settlement with and without its line, a counter-row without the
        // other side's ID.
        "insert into KasaData (Tur,Giren,KasaID,CariID,CekSenKod) values ('Çek Tahsilat',10,1,5,7)",
        "insert into BankaData (Tur,Giren,BankaID,CariID,CekSenKod,FistKod) values ('Çek Tahsilat',20,1,5,0,70)",
        "insert into Taksitler (Kod,TaksitID) values (31,4)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,TaksitlerKod) values ('Nakit Tahsilat',30,1,5,31)",
        "insert into BankaData (Tur,Giren,BankaID,CariID,TaksitlerKod) values ('Gelen Havale/Eft',40,1,5,32)",
        "insert into KasaData (Tur,Giren,KasaID,BankaKod) values ('Bankadan Çekilen',50,1,14)",
    });
    // Instalment code 31 has its line and is an Instalment; code 32 has no Taksitler row and is
    // None, like the counter-row with BankaKod 14 but no BankaID.
    struct Row {
        Ledger ledger;
        const char* target;
        DeleteCase expected;
    } rows[] = {
        {Ledger::Cash, "select ID from KasaData where CekSenKod=7", DeleteCase::ChequeSettlement},
        {Ledger::Bank, "select ID from BankaData where CekSenKod=0", DeleteCase::DocumentCheque},
        {Ledger::Cash, "select ID from KasaData where TaksitlerKod=31", DeleteCase::Instalment},
        {Ledger::Bank, "select ID from BankaData where TaksitlerKod=32", DeleteCase::None},
        {Ledger::Cash, "select ID from KasaData where BankaKod=14", DeleteCase::None},
    };
    const QString before = rowsLeft(), totals = balances();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.target);
        const MovementLinks l = links(r.ledger, r.target);
        EXPECT_EQ(r.expected, DecideDelete(db(), l));
        // For each of these rows, the delete removes nothing and leaves every balance as it was.
        EXPECT_EQ(0, DeleteMovementWithLinks(db(), r.ledger, l));
        EXPECT_EQ(before, rowsLeft());
        EXPECT_EQ(totals, balances());
    }

    // A row deleted meanwhile deletes nothing else.
    MovementLinks gone = links(Ledger::Cash, "select ID from KasaData where Tur='Giriş' and KasaID=2");
    write({"delete from KasaData where Tur='Giriş' and KasaID=2"});
    // With its row gone, the delete removes nothing else, not even rows its links point to.
    EXPECT_EQ(0, DeleteMovementWithLinks(db(), Ledger::Cash, gone));
    // A row that is gone gives no links.
    EXPECT_FALSE(ReadMovementLinks(db(), Ledger::Cash, gone.id));
}

TEST_F(PlaceMovementChanges, TheChequeOfASettlementIsFoundByItsCodeOrItsDocument)
{
    // Every paper taken for a document has Kod 0: the one of document 70 is
    // the second of them.
    write({
        "insert into CekSenet (ID,Kod,FistKod) values (1,0,69)",
        "insert into CekSenet (ID,Kod,FistKod) values (2,0,70)",
        "insert into CekSenet (ID,Kod) values (3,7)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,CekSenKod,FistKod) values ('Çek Tahsilat',10,1,5,0,70)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,CekSenKod) values ('Çek Tahsilat',10,1,5,7)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,CekSenKod,FistKod) values ('Çek Tahsilat',10,1,5,0,75)",
    });
    // A row with CekSenKod 0 finds its paper by its document: FistKod 70 leads to paper 2, and
    // paper 1 belongs to document 69.
    EXPECT_EQ(2, ChequeOfMovement(db(), links(Ledger::Cash, "select ID from KasaData where FistKod=70")));
    // A non-zero CekSenKod finds the paper by its Kod, here 7, which is paper 3.
    EXPECT_EQ(3, ChequeOfMovement(db(), links(Ledger::Cash, "select ID from KasaData where CekSenKod=7")));
    // Document 75 has no paper, so no cheque is found.
    EXPECT_FALSE(ChequeOfMovement(db(), links(Ledger::Cash, "select ID from KasaData where FistKod=75")));
}

TEST_F(PlaceMovementChanges, AChangeGoesWhereTheRowWasMade)
{
    write({
        "insert into Taksitler (Kod,TaksitID) values (31,4)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,CekSenKod,FistKod) values ('Çek Tahsilat',10,1,5,0,70)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,CekSenKod) values ('Senet Tahsilat',10,1,5,7)",
        "insert into KasaData (Tur,Giren,KasaID,BankaKod) values ('Bankadan Çekilen',50,1,14)",
        "insert into KasaData (Tur,Giren,KasaID,BankaID,BankaKod) values ('Bankadan Çekilen',50,1,2,15)",
        "insert into BankaData (Tur,Giren,BankaID,KasaID,KasaKod) values ('Bankaya Yatırılan',50,1,2,16)",
        "insert into KasaData (Tur,Giren,KasaID,CariID,TaksitlerKod) values ('Nakit Tahsilat',30,1,5,31)",
        "insert into KasaData (Kod,Tur,Giren,KasaID,VirKasaID) values (17,'Virman Girişi',0,1,2)",
        "insert into BankaData (Tur,Cikan,BankaID,CariID,FistKod) values ('K.Kartı İle Ödeme',70,1,5,70)",
    });
    // The key is what the change opens: the document code for a document's paper, the paper's code
    // for a cheque, BankaKod or KasaKod for the other place's side (with or without the other
    // side's ID), the TaksitlerKod for an instalment, and the row's own ID for a voucher.
    struct Row {
        Ledger ledger;
        const char* target;
        ChangeRoute route;
        QString question;
        const char* key; // SQL of the expected key
    } rows[] = {
        {Ledger::Cash, "select ID from KasaData where FistKod=70", ChangeRoute::DocumentCheque,
         PlaceMovementText::ChequeMade, "select 70"},
        {Ledger::Cash, "select ID from KasaData where CekSenKod=7", ChangeRoute::Cheque, PlaceMovementText::ChequeMade,
         "select 7"},
        {Ledger::Cash, "select ID from KasaData where BankaKod=14", ChangeRoute::OtherPlace, PlaceMovementText::BankMade,
         "select 14"},
        {Ledger::Cash, "select ID from KasaData where BankaKod=15", ChangeRoute::OtherPlace, PlaceMovementText::BankMade,
         "select 15"},
        {Ledger::Bank, "select ID from BankaData where KasaKod=16", ChangeRoute::OtherPlace, PlaceMovementText::CashMade,
         "select 16"},
        {Ledger::Cash, "select ID from KasaData where TaksitlerKod=31", ChangeRoute::Instalment,
         PlaceMovementText::InstalmentMade, "select 31"},
        // A zero transfer and a document's card payment open the voucher.
        {Ledger::Cash, "select ID from KasaData where Kod=17", ChangeRoute::Voucher, QString(),
         "select ID from KasaData where Kod=17"},
        {Ledger::Bank, "select ID from BankaData where FistKod=70", ChangeRoute::Voucher, QString(),
         "select ID from BankaData where FistKod=70"},
        {Ledger::Cash, "select ID from KasaData where Tur='Giriş' and KasaID=1", ChangeRoute::Voucher, QString(),
         "select ID from KasaData where Tur='Giriş' and KasaID=1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.target);
        // DecideChange gives an empty optional when the row can be changed nowhere; every row in
        // this list gets a decision.
        const std::optional<ChangeDecision> d = DecideChange(db(), r.ledger, links(r.ledger, r.target));
        ASSERT_TRUE(d);
        EXPECT_EQ(r.route, d->route);
        EXPECT_EQ(r.question, d->question);
        // The expected key is read by SQL, so a voucher compares with the row's own ID.
        EXPECT_EQ(db().scalarInt(r.key), d->key);
    }

    // An instalment row whose line is gone changes nothing.
    write({"update Taksitler set TaksitID=NULL"});
    EXPECT_FALSE(DecideChange(db(), Ledger::Cash, links(Ledger::Cash, "select ID from KasaData where TaksitlerKod=31")));
}

TEST_F(PlaceMovementChanges, TheNearestEarlierRowIsOneOfTheList)
{
    write({
        "insert into KasaData (ID,Tur,Giren,KasaID) values (10,'Giriş',1,2)",
        "insert into KasaData (ID,Tur,Giren,KasaID) values (11,'Giriş',1,1)",
        "insert into KasaData (ID,Tur,Giren,KasaID) values (13,'Giriş',1,2)",
    });
    // Box 2's list, as a bound statement with its parameter.
    const BoundSql box2{QStringLiteral("select * from KasaData where KasaID=:KasaID"), {{":KasaID", qint64(2)}}};
    // Row 11 belongs to box 1 and is not in the list, so the search goes past it to row 10.
    EXPECT_EQ(10, NearestEarlierListRow(db(), box2, 12)) << "row 11 is another box's";
    // A row that is in the list finds itself, so "earlier" includes the given ID.
    EXPECT_EQ(13, NearestEarlierListRow(db(), box2, 13));
    // No box-2 row has an ID of 1 or less, and 0 means none was found.
    EXPECT_EQ(0, NearestEarlierListRow(db(), box2, 1));
}

// --- daily income -------------------------------------------------------------------

namespace {

// Stock 1 costs 6 and stock 2 costs 1; the income of a line is measured against these purchase
// prices.
class DailyIncomeTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        db().exec("insert into Stok (ID,StokAdi,AlisFiyati) values (1,'ÇAY',6)");
        db().exec("insert into Stok (ID,StokAdi,AlisFiyati) values (2,'ŞEKER',1)");
    }

    // An invoice of `kind` on `date` with one line of stock `stock`.
    void invoice(qint64 kod, int kind, const char* date, qint64 stock, const char* quantity, const char* price,
                 const char* discount = nullptr)
    {
        // The kind is stored as FistID, and the date as text.
        Query h = db().query("insert into Fatura (Kod,FistID,Tarih) values (:Kod,:FistID,:Tarih)");
        h.bind(":Kod", kod).bind(":FistID", kind).bind(":Tarih", QString::fromLatin1(date));
        h.exec();
        // One line per invoice, tied to the header by Kod, with NULL for no discount.
        Query l = db().query(
            "insert into AnaData (Kod,StokID,Miktar,BirimFiyat,Indirim) values (:Kod,:StokID,:Miktar,:BirimFiyat,:Indirim)");
        Money p;
        Quantity q;
        // Amounts are given with a comma as the decimal mark, for example "0,25".
        EXPECT_TRUE(Money::parse(QString::fromLatin1(price), &p) && Quantity::parse(QString::fromLatin1(quantity), &q));
        l.bind(":Kod", kod).bind(":StokID", stock).bind(":Miktar", q).bind(":BirimFiyat", p);
        if (discount) {
            Quantity d;
            EXPECT_TRUE(Quantity::parse(QString::fromLatin1(discount), &d));
            l.bind(":Indirim", d);
        } else {
            l.bind(":Indirim", null);
        }
        l.exec();
    }

    // Every invoice here falls in March 2026.
    static QDate day(int d) { return QDate(2026, 3, d); }

    // Each line's profit as display text, in the order of the lines.
    static QStringList incomes(const DailyIncome& income)
    {
        QStringList texts;
        for (const DailyIncomeLine& line : income.lines)
            texts << line.karZarar.toDisplay(QString());
        return texts;
    }
};

} // namespace

TEST_F(DailyIncomeTest, ALineEarnsItsRevenueLessCostAndDiscount)
{
    // Kind 3, two of stock 1 at 10 with a 10 % discount: revenue 20, discount 2, cost 12, so the
    // profit is 20 − 2 − 12 = 6.
    invoice(1, 3, "2026-03-05", 1, "2", "10", "10");
    const DailyIncome income = ComputeDailyIncome(db(), day(5), day(5));
    ASSERT_EQ(1u, income.lines.size());
    const DailyIncomeLine& line = income.lines[0];
    EXPECT_EQ(db().scalarInt("select ID from Fatura where Kod=1"), line.faturaNo);
    EXPECT_EQ(1, line.stokNo);
    EXPECT_EQ(QStringLiteral("ÇAY"), line.stokAdi);
    EXPECT_EQ(Money::fromParts(6, 0), line.alisFiyati);
    EXPECT_EQ(Money::fromParts(10, 0), line.satisFiyati);
    EXPECT_EQ(Quantity::fromInt(2), line.miktar);
    // The discount is kept as the percentage 10, not as the amount 2.
    EXPECT_EQ(Quantity::fromInt(10), line.indirim);
    EXPECT_EQ(Money::fromParts(6, 0), line.karZarar);
    EXPECT_EQ(Money::fromParts(6, 0), income.total);
}

TEST_F(DailyIncomeTest, DiscountsRoundHalfToEvenAndLossesCountNegative)
{
    // 0,25 × 10 % = 0,025 → 0,02 and 0,35 × 10 % = 0,035 → 0,04 (stock 3
    // costs nothing); stock 2 sold at 0,50 under its cost of 1.
    db().exec("insert into Stok (ID,StokAdi,AlisFiyati) values (3,'TUZ',0)");
    invoice(1, 2, "2026-03-05", 3, "1", "0,25", "10");
    invoice(2, 2, "2026-03-05", 3, "1", "0,35", "10");
    invoice(3, 2, "2026-03-05", 2, "1", "0,5");
    const DailyIncome income = ComputeDailyIncome(db(), day(5), day(5));
    // 0,25 − 0,02 = 0,23 and 0,35 − 0,04 = 0,31; the last line earns 0,50 − 1 = −0,50.
    EXPECT_EQ((QStringList{"0,23", "0,31", "-0,50"}), incomes(income));
    // 0,23 + 0,31 − 0,50 = 0,04.
    EXPECT_EQ(Money::fromParts(0, 4), income.total);
}

TEST_F(DailyIncomeTest, OnlyTheSalesInvoicesOfTheRangeCount)
{
    // Income 1 each: kinds 2, 3, 5 and 8 count; purchases, returns,
    // proformas and producer receipts never do.
    qint64 kod = 1;
    // Each of the 16 kinds sells one of stock 1 at 7, so a counted line earns 7 − 6 = 1.
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        invoice(kod++, kind, "2026-03-05", 1, "1", "7");
    invoice(kod++, 2, "2026-03-04", 1, "1", "8");  // before the range
    invoice(kod++, 3, "2026-03-09", 1, "1", "9");  // after it
    // Stock 99 has no card, and its line appears in no result below.
    invoice(kod++, 3, "2026-03-05", 99, "1", "9"); // its stock card is gone

    // Over the 5th to the 8th, only the four counted kinds of the 5th appear.
    EXPECT_EQ((QStringList{"1,00", "1,00", "1,00", "1,00"}), incomes(ComputeDailyIncome(db(), day(5), day(8))));
    // An empty "Son Tarih" has no upper bound; an empty first date selects
    // nothing.
    EXPECT_EQ((QStringList{"1,00", "1,00", "1,00", "1,00", "3,00"}), incomes(ComputeDailyIncome(db(), day(5), QDate())));
    // An empty first date selects nothing, whatever the last date.
    EXPECT_TRUE(ComputeDailyIncome(db(), QDate(), day(9)).lines.empty());
    const DailyIncome none = ComputeDailyIncome(db(), day(10), QDate());
    EXPECT_TRUE(none.lines.empty());
    // With no lines the total is a default Money.
    EXPECT_EQ(Money(), none.total);

    // The purchase price is the card's as it is now.
    db().exec("update Stok set AlisFiyati=8 where ID=1");
    // With the cost now 8, each of the four lines of the 5th earns 7 − 8 = −1, which makes −4 in
    // all.
    EXPECT_EQ(Money::fromParts(-4, 0), ComputeDailyIncome(db(), day(5), day(5)).total);
}
