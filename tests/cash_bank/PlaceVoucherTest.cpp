// The cash and bank vouchers on both ledgers: every page new and changed
// with the rows, codes, counter-rows and totals they leave; a document's
// payment row changed; a transfer of 0 changed; the refusals.

#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/PlaceVoucher.h"
#include "store/Posting.h"

#include <functional>

namespace ferlo {
// gtest finds this PrintTo by argument-dependent lookup, so it must sit in namespace ferlo beside
// Ledger; it prints a failing parameter as "Kasa" for Cash and "Banka" for every other value.
inline void PrintTo(Ledger ledger, std::ostream* os)
{
    *os << (ledger == Ledger::Cash ? "Kasa" : "Banka");
}
} // namespace ferlo

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Every voucher built by voucher() carries this date and time, so the Tarih and Saat of new rows
// are fixed.
const QDate Day(2026, 3, 9);
const QTime At(10, 0);

// Where a ledger's rows are, for reading back what was written.
struct Tables {
    // Each field is a table or column name spliced straight into SQL text by dump, kalan, code and
    // firstRowId, so it must hold a name and never a value.
    const char* card;
    const char* name; // the card's name column
    const char* rows;
    // own is the column in the rows table that links a row to this ledger's card; transfer names
    // the place on the far side of a transfer, in the same ledger.
    const char* own;
    const char* transfer;
    // other and otherKod are the columns that point at the opposite ledger's card and code; in a
    // counter-row they carry the code of the row that caused it.
    const char* other;
    const char* otherKod;
    const char* dataKod; // Data's link to the ledger's code
    // The Kontrol column that holds the last code given on this ledger; 0 means none has been
    // taken.
    const char* sequence;
};
// kCash and kBank mirror each other: kCash.other is kBank.own and kCash.otherKod is kBank.dataKod,
// so reading other() with these columns shows counter-rows pointing back at the own ledger.
const Tables kCash{"Kasa", "KasaAdi", "KasaData", "KasaID", "VirKasaID", "BankaID", "BankaKod", "KasaKod",
                   "SonEklenenKasaKod"};
const Tables kBank{"Banka", "BankaAdi", "BankaData", "BankaID", "VirBankaID", "KasaID", "KasaKod", "BankaKod",
                   "SonEklenenBankaKod"};

// Accounts 1 and 2 that SetUp inserts with the same titles; the titles must match Unvan because
// expected descriptions and balances() contain them.
const PaymentPlace Ali{1, QStringLiteral("ALİ VELİ")};
const PaymentPlace Burak{2, QStringLiteral("BURAK")};

// Each TEST_P runs once per Ledger; own() and other() pick the tables of the ledger under test and
// of the opposite one.
class PlaceVoucherTest : public CompanyFileTest, public ::testing::WithParamInterface<Ledger> {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // Two accounts with zero balances and cash boxes 2 and 3 are added, and bank names become
        // 'BANKA'||ID, so bank 2 reads BANKA2; these names match what place() builds, which the
        // expected rows rely on.
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                      "(1,'ALİ VELİ','Aktif',0,0,0),(2,'BURAK','Aktif',0,0,0)");
            db().exec("insert into Kasa (ID,KasaAdi) values (2,'KASA2'),(3,'KASA3')");
            db().exec("update Banka set BankaAdi='BANKA'||ID");
        });
    }

    Ledger ledger() const { return GetParam(); }
    bool cash() const { return GetParam() == Ledger::Cash; }
    const Tables& own() const { return cash() ? kCash : kBank; }
    const Tables& other() const { return cash() ? kBank : kCash; }

    // Builds the place the fixture's names expect, e.g. place(Ledger::Bank, 3) gives {3,
    // "BANKA3"}.
    static PaymentPlace place(Ledger side, qint64 id)
    {
        return PaymentPlace{id, (side == Ledger::Cash ? QStringLiteral("KASA") : QStringLiteral("BANKA"))
                                    + QString::number(id)};
    }

    // A 100,00 voucher from place 1 whose description has spaces at both ends; only the field its
    // page needs is filled: account Ali, the opposite ledger's place 1, or place 2 as the transfer
    // target.
    PlaceVoucher voucher(VoucherPage page, const char* kind, CashDirection direction)
    {
        PlaceVoucher v;
        v.ledger = ledger();
        v.page = page;
        v.kind = QString::fromUtf8(kind);
        v.direction = direction;
        v.tarih = Day;
        v.saat = At;
        v.aciklama = QStringLiteral(" Ödeme ");
        v.amount = Money::fromParts(100, 0);
        v.place = place(ledger(), 1);
        if (page == VoucherPage::Account)
            v.account = Ali;
        if (page == VoucherPage::OtherPlace)
            v.other = place(otherLedger(ledger()), 1);
        if (page == VoucherPage::Transfer)
            v.target = place(ledger(), 2);
        return v;
    }

    // The rows of a table, one text each: the named columns joined by "|",
    // a NULL as "-", amounts as shown.
    QStringList dump(const char* table, std::initializer_list<const char*> columns)
    {
        // Only these columns go through toGroupedText, e.g. 100 shows as "100,00"; every other
        // column is shown as plain text.
        static const QStringList money{"Giren", "Cikan", "Borc", "Alacak"};
        QStringList rows;
        // Ordering by ID makes rows compare in the order they were inserted, which the expected
        // lists follow.
        Query q = db().query((QByteArray("select * from ") + table + " order by ID").constData());
        while (q.next()) {
            QStringList cells;
            for (const char* c : columns) {
                // A NULL is caught before any money formatting, so an empty amount column shows
                // "-".
                if (q.isNull(c))
                    cells << QStringLiteral("-");
                else if (money.contains(QLatin1String(c)))
                    cells << q.money(c).toGroupedText();
                else
                    cells << q.text(c);
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
    // A ledger's rows: "Kod|Tur|Aciklama|Giren|Cikan|own place|transfer place|CariID|other place|other code".
    QStringList ledgerRows(const Tables& t)
    {
        // The own and other columns come from t, so the same column order reads either ledger's
        // rows.
        return dump(t.rows, {"Kod", "Tur", "Aciklama", "Giren", "Cikan", t.own, t.transfer, "CariID", t.other,
                             t.otherKod});
    }
    // The account entries: "Tur|Aciklama|Borc|Alacak|CariID|KasaKod|BankaKod".
    QStringList dataRows() { return dump("Data", {"Tur", "Aciklama", "Borc", "Alacak", "CariID", "KasaKod", "BankaKod"}); }

    // Every card whose stored balance is not 0: cash boxes, banks, accounts.
    QString balances()
    {
        QStringList parts;
        // Each query gives a name in column 0 and a balance in column 1; zero balances are
        // skipped, so the text lists only moved cards, cash boxes first, then banks, then
        // accounts, e.g. "KASA1 100,00 | ALİ VELİ -100,00".
        const auto read = [&](const char* sql) {
            Query q = db().query(sql);
            while (q.next())
                if (!q.money(1).isZero())
                    parts << q.text(0) + QLatin1Char(' ') + q.money(1).toGroupedText();
        };
        read("select KasaAdi,Kalan from Kasa order by ID");
        read("select BankaAdi,Kalan from Banka order by ID");
        read("select Unvan,Bakiye from Cari order by ID");
        return parts.join(QStringLiteral(" | "));
    }

    QString kalan(qint64 id)
    {
        // Reads the stored Kalan of the own ledger's card; an ID with no card gives an empty
        // QString.
        Query q = db().query((QByteArray("select Kalan from ") + own().card + " where ID=:ID").constData());
        q.bind(":ID", id);
        return q.next() ? q.money("Kalan").toGroupedText() : QString();
    }

    // The last code given on ledger t, read from Kontrol; tests expect 1 after a coded save and 0
    // otherwise.
    qint64 code(const Tables& t) { return db().scalarInt(QByteArray("select ") + t.sequence + " from Kontrol"); }

    // Tests reach the second row as firstRowId() + 1, which assumes the rows got consecutive IDs.
    qint64 firstRowId() { return db().scalarInt(QByteArray("select min(ID) from ") + own().rows); }
};

// The lambda names the two instantiations Kasa and Banka in test output.
INSTANTIATE_TEST_SUITE_P(BothLedgers, PlaceVoucherTest, ::testing::Values(Ledger::Cash, Ledger::Bank),
                         [](const auto& info) { return info.param == Ledger::Cash ? "Kasa" : "Banka"; });

// The expected outcome of one page: what a new save leaves, then what a change made by
// EveryPageNewAndChanged leaves.
struct PageCase {
    VoucherPage page;
    const char* kind;
    CashDirection direction;
    bool coded;           // takes the ledger's next code
    // Expected ledgerRows of the own and the other ledger and dataRows after the new save; an
    // empty list means the table stays empty.
    QStringList ownRows, otherRows, data;
    // Expected balances() text after the new save.
    const char* totals;
    // The same three lists and totals after the change to 40,00, a new description and new places.
    QStringList changedOwn, changedOther, changedData;
    const char* changedTotals;
};

// Cash and bank cases differ in kind and sign: a cash receipt raises KASA1 and credits the
// account's Alacak, while a bank card payment lowers BANKA1 and writes Borc under the Data kind
// "Bankadan Ödeme".
std::vector<PageCase> pageCases(Ledger ledger)
{
    using P = VoucherPage;
    const auto in = CashDirection::Giren;
    const auto out = CashDirection::Cikan;
    // In the OtherPlace cases the counter-row in the opposite ledger has no code of its own but
    // carries 1 in its otherKod column; OwnPlace writes one uncoded row with no counter-rows.
    if (ledger == Ledger::Cash)
        return {
            {P::Account, "Nakit Tahsilat", in, true,
             {"1|Nakit Tahsilat|Ödeme ( ALİ VELİ ) |100,00|-|1|-|1|-|-"}, {},
             {"Nakit Tahsilat|Ödeme ( KASA1 ) |-|100,00|1|1|-"}, "KASA1 100,00 | ALİ VELİ -100,00",
             {"1|Nakit Tahsilat|Yeni ( BURAK ) |40,00|-|2|-|2|-|-"}, {},
             {"Nakit Tahsilat|Yeni ( KASA2 ) |-|40,00|2|1|-"}, "KASA2 40,00 | BURAK -40,00"},
            {P::OtherPlace, "Bankaya Yatırılan", out, true,
             {"1|Bankaya Yatırılan|Ödeme ( BANKA1 ) |-|100,00|1|-|-|1|-"},
             {"-|Bankaya Yatırılan|Ödeme ( KASA1 ) |100,00|-|1|-|-|1|1"}, {}, "KASA1 -100,00 | BANKA1 100,00",
             {"1|Bankaya Yatırılan|Yeni ( BANKA2 ) |-|40,00|2|-|-|2|-"},
             {"-|Bankaya Yatırılan|Yeni ( KASA2 ) |40,00|-|2|-|-|2|1"}, {}, "KASA2 -40,00 | BANKA2 40,00"},
            {P::OwnPlace, "Giriş", in, false, {"-|Giriş|Ödeme|100,00|-|1|-|-|-|-"}, {}, {}, "KASA1 100,00",
             {"-|Giriş|Yeni|40,00|-|2|-|-|-|-"}, {}, {}, "KASA2 40,00"},
            {P::Transfer, "Virman Çıkışı", out, true,
             {"1|Virman Çıkışı|Ödeme ( KASA2 ) |-|100,00|1|2|-|-|-",
              "1|Virman Girişi|Ödeme ( KASA1 ) |100,00|-|2|1|-|-|-"},
             {}, {}, "KASA1 -100,00 | KASA2 100,00",
             {"1|Virman Çıkışı|Yeni ( KASA2 ) |-|40,00|3|2|-|-|-", "1|Virman Girişi|Yeni ( KASA3 ) |40,00|-|2|3|-|-|-"},
             {}, {}, "KASA2 40,00 | KASA3 -40,00"},
        };
    // The bank transfer case passes "Virman Girişi" with direction in, yet both expected rows show
    // place 1 paying out to place 2, so a transfer's rows follow place and target.
    return {
        {P::Account, "K.Karti İle Odeme", out, true,
         {"1|K.Karti İle Odeme|Ödeme ( ALİ VELİ ) |-|100,00|1|-|1|-|-"}, {},
         {"Bankadan Ödeme|Ödeme ( BANKA1 ) |100,00|-|1|-|1"}, "BANKA1 -100,00 | ALİ VELİ 100,00",
         {"1|K.Karti İle Odeme|Yeni ( BURAK ) |-|40,00|2|-|2|-|-"}, {},
         {"Bankadan Ödeme|Yeni ( BANKA2 ) |40,00|-|2|-|1"}, "BANKA2 -40,00 | BURAK 40,00"},
        {P::OtherPlace, "Bankadan Çekilen", out, true,
         {"1|Bankadan Çekilen|Ödeme ( KASA1 ) |-|100,00|1|-|-|1|-"},
         {"-|Bankadan Çekilen|Ödeme ( BANKA1 ) |100,00|-|1|-|-|1|1"}, {}, "KASA1 100,00 | BANKA1 -100,00",
         {"1|Bankadan Çekilen|Yeni ( KASA2 ) |-|40,00|2|-|-|2|-"},
         {"-|Bankadan Çekilen|Yeni ( BANKA2 ) |40,00|-|2|-|-|2|1"}, {}, "KASA2 40,00 | BANKA2 -40,00"},
        {P::OwnPlace, "Açılış Borç Çıkışı", out, false, {"-|Açılış Borç Çıkışı|Ödeme|-|100,00|1|-|-|-|-"}, {}, {},
         "BANKA1 -100,00", {"-|Açılış Borç Çıkışı|Yeni|-|40,00|2|-|-|-|-"}, {}, {}, "BANKA2 -40,00"},
        {P::Transfer, "Virman Girişi", in, true,
         {"1|Virman Çıkışı|Ödeme ( BANKA2 ) |-|100,00|1|2|-|-|-",
          "1|Virman Girişi|Ödeme ( BANKA1 ) |100,00|-|2|1|-|-|-"},
         {}, {}, "BANKA1 -100,00 | BANKA2 100,00",
         {"1|Virman Çıkışı|Yeni ( BANKA2 ) |-|40,00|3|2|-|-|-", "1|Virman Girişi|Yeni ( BANKA3 ) |40,00|-|2|3|-|-|-"},
         {}, {}, "BANKA2 40,00 | BANKA3 -40,00"},
    };
}

} // namespace

TEST_P(PlaceVoucherTest, EveryPageNewAndChanged)
{
    // Each case starts from an emptied store, so every new save takes code 1 and balances() shows
    // that case alone.
    for (const PageCase& c : pageCases(ledger())) {
        SCOPED_TRACE(c.kind);
        // Without resetting Kontrol and the card totals, a later case would take code 2 and its
        // totals would include earlier cases.
        runPosting(db(), [&] {
            for (const char* t : {"KasaData", "BankaData", "Data", "TempKasa", "TempBanka"})
                db().exec(QByteArray("delete from ") + t);
            db().exec("update Kontrol set SonEklenenKasaKod=0,SonEklenenBankaKod=0");
            db().exec("update Kasa set Giren=0,Cikan=0,Kalan=0");
            db().exec("update Banka set Giren=0,Cikan=0,Kalan=0");
            db().exec("update Cari set Borc=0,Alacak=0,Bakiye=0");
        });
        PlaceVoucher v = voucher(c.page, c.kind, c.direction);
        // With saveTemplate set, a template row is expected in Temp plus the card name, holding
        // the description already trimmed to 'Ödeme'.
        v.saveTemplate = true;
        // Coded pages return their code, here 1; OwnPlace returns nullopt and takes no code.
        const std::optional<qint64> kod = SaveNewPlaceVoucher(db(), v);
        EXPECT_EQ(c.coded ? std::optional<qint64>(1) : std::nullopt, kod);
        EXPECT_EQ(c.coded ? 1 : 0, code(own()));
        // The opposite ledger's sequence stays 0 even when a counter-row is written there.
        EXPECT_EQ(0, code(other()));
        EXPECT_EQ(c.ownRows, ledgerRows(own()));
        EXPECT_EQ(c.otherRows, ledgerRows(other()));
        EXPECT_EQ(c.data, dataRows());
        EXPECT_EQ(QString::fromUtf8(c.totals), balances());
        EXPECT_EQ(1, db().scalarInt(QByteArray("select count(*) from Temp") + own().card + " where Aciklama='Ödeme'"));

        // For a transfer the first row is the outgoing Virman Çıkışı row.
        const std::optional<OpenedRow> row = OpenPlaceVoucher(db(), ledger(), firstRowId());
        ASSERT_TRUE(row && row->pageFound);
        const OpenedVoucher& opened = row->opened;
        EXPECT_EQ(c.page, opened.voucher.page);
        EXPECT_EQ(c.coded ? std::optional<qint64>(1) : std::nullopt, opened.kod);
        EXPECT_FALSE(opened.byDocument());
        // Coded pages stored "Ödeme ( ALİ VELİ ) " and open as "Ödeme ", so the appended names are
        // cut off but the space before them stays; OwnPlace stored plain "Ödeme".
        EXPECT_EQ(c.page == VoucherPage::OwnPlace ? QStringLiteral("Ödeme") : QStringLiteral("Ödeme "),
                  opened.voucher.aciklama)
            << "the names are not shown again";
        EXPECT_EQ(v.place.id, opened.voucher.place.id);
        EXPECT_EQ(v.place.name, opened.voucher.place.name);
        EXPECT_EQ(v.account.id, opened.voucher.account.id);
        EXPECT_EQ(v.account.name, opened.voucher.account.name);
        EXPECT_EQ(v.other.name, opened.voucher.other.name);
        EXPECT_EQ(v.target.name, opened.voucher.target.name);
        EXPECT_EQ(v.amount, opened.voucher.amount);

        // Another place, account and other place (a transfer: another
        // source), amount and description.
        PlaceVoucher now = opened.voucher;
        now.aciklama = QStringLiteral("Yeni");
        now.amount = Money::fromParts(40, 0);
        // The transfer's source moves to 3 because its target is still 2, and a source equal to
        // the target is refused.
        now.place = place(ledger(), c.page == VoucherPage::Transfer ? 3 : 2);
        if (c.page == VoucherPage::Account)
            now.account = Burak;
        if (c.page == VoucherPage::OtherPlace)
            now.other = place(otherLedger(ledger()), 2);
        // The expected lists show the old place and account back at 0 and the same code 1 reused
        // on the rewritten rows.
        SaveChangedPlaceVoucher(db(), opened, now);
        EXPECT_EQ(c.changedOwn, ledgerRows(own()));
        EXPECT_EQ(c.changedOther, ledgerRows(other()));
        EXPECT_EQ(c.changedData, dataRows());
        EXPECT_EQ(QString::fromUtf8(c.changedTotals), balances()) << "every place and account left is 0 again";
        EXPECT_EQ(c.coded ? 1 : 0, code(own())) << "a change takes no code";
    }
}

TEST_P(PlaceVoucherTest, ADocumentsRowChangesOnlyDateTimeDescriptionAndPlace)
{
    // Document 7 paid into place 1 (its entry has code 0), its invoice
    // entry, another document's entry, and a row without a code.
    const char* kind = cash() ? "Nakit Tahsilat" : "K.Kartı İle Ödeme";
    // Cash receipts of this kind land in Giren and bank card payments in Cikan, which also decides
    // the sign of Kalan below.
    const char* column = cash() ? "Giren" : "Cikan";
    runPosting(db(), [&] {
        // The document's payment row: 500 in place 1 for account 1, tied to document 7 through
        // FistKod.
        Query row = db().query((QByteArray("insert into ") + own().rows + " (Tarih,Saat,Tur,Aciklama," + column + ","
                                + own().own + ",CariID,FistKod) values ('2026-03-01','09:00:00',:Tur,'Satış',500,1,1,7)")
                                   .constData());
        row.bind(":Tur", QString::fromUtf8(kind));
        row.exec();
        // A row with no FistKod, 20 for account 2, used later to show that an uncoded row changes
        // alone.
        Query bare = db().query((QByteArray("insert into ") + own().rows + " (Tarih,Saat,Tur," + column + ","
                                 + own().own + ",CariID) values ('2026-03-01','09:00:00',:Tur,20,1,2)")
                                    .constData());
        bare.bind(":Tur", QString::fromUtf8(kind));
        bare.exec();
        // Two Data entries whose own-ledger code column is 0, one for document 7 and one for
        // document 8; the invoice entry below has no ledger code at all.
        db().exec(QByteArray("insert into Data (Tarih,Saat,Tur,Aciklama,Alacak,CariID,FistKod,") + own().dataKod
                  + ") values ('2026-03-01','09:00:00','Tahsilat Dekontu','Satış ( 1 )',500,1,7,0),"
                    "('2026-03-01','09:00:00','Tahsilat Dekontu','Diğer',50,1,8,0)");
        db().exec("insert into Data (Tarih,Saat,Tur,Aciklama,Borc,CariID,FistKod) values "
                  "('2026-03-01','09:00:00','Satış Faturası','Fatura',500,1,7)");
        // Account balances are recomputed from the entries so accountBefore is the state the
        // change must not move.
        RecomputeAccountBalance(db(), 1);
        RecomputeAccountBalance(db(), 2);
    });
    const QString accountBefore = db().scalarText("select group_concat(Bakiye,'/') from Cari");
    const auto entries = [&] {
        return dump("Data", {"Tarih", "Saat", "Tur", "Aciklama", "Borc", "Alacak", "CariID", "FistKod"});
    };

    const std::optional<OpenedRow> row = OpenPlaceVoucher(db(), ledger(), firstRowId());
    ASSERT_TRUE(row && row->pageFound) << "the payment window's kind opens the account page";
    ASSERT_EQ(VoucherPage::Account, row->opened.voucher.page);
    ASSERT_TRUE(row->opened.byDocument());
    PlaceVoucher now = row->opened.voucher;
    now.tarih = QDate(2026, 4, 1);
    now.saat = QTime(11, 30);
    now.aciklama = QStringLiteral("Peşin");
    now.place = place(ledger(), 2);
    now.amount = Money::fromParts(999, 0); // the window locks these; the rule keeps them too
    // The account change is ignored as well: the expected row keeps CariID 1 and the name ALİ
    // VELİ.
    now.account = Burak;
    SaveChangedPlaceVoucher(db(), row->opened, now);

    const QString amounts = cash() ? "500,00|-" : "-|500,00";
    const QString bareAmounts = cash() ? "20,00|-" : "-|20,00";
    // Date, time, description and place changed while amount and account stayed; the bare row is
    // untouched.
    EXPECT_EQ((QStringList{"2026-04-01|11:30:00|" + QString::fromUtf8(kind) + "|Peşin ( ALİ VELİ ) |" + amounts
                               + "|2|1|7",
                           "2026-03-01|09:00:00|" + QString::fromUtf8(kind) + "|-|" + bareAmounts + "|1|2|-"}),
              dump(own().rows, {"Tarih", "Saat", "Tur", "Aciklama", "Giren", "Cikan", own().own, "CariID", "FistKod"}));
    // Only document 7's receipt entry follows the row, and its description names place 2 rather
    // than the account; the document 8 entry and the invoice entry stay as they were.
    EXPECT_EQ((QStringList{"2026-04-01|11:30:00|Tahsilat Dekontu|Peşin ( " + place(ledger(), 2).name + " ) |-|500,00|1|7",
                           "2026-03-01|09:00:00|Tahsilat Dekontu|Diğer|-|50,00|1|8",
                           "2026-03-01|09:00:00|Satış Faturası|Fatura|500,00|-|1|7"}),
              entries());
    // Bank rows sit in Cikan, so Kalan is negative; place 1 keeps only the bare 20 and place 2 now
    // holds the 500.
    const QString sign = cash() ? "" : "-";
    EXPECT_EQ(sign + "20,00", kalan(1)) << "the place the row left";
    EXPECT_EQ(sign + "500,00", kalan(2));
    EXPECT_EQ(accountBefore, db().scalarText("select group_concat(Bakiye,'/') from Cari")) << "no account moved";

    // A row without a code changes alone: the document entries (code 0)
    // are not its counter-rows.
    const std::optional<OpenedRow> bare = OpenPlaceVoucher(db(), ledger(), firstRowId() + 1);
    ASSERT_TRUE(bare && bare->pageFound);
    PlaceVoucher bareNow = bare->opened.voucher;
    bareNow.amount = Money::fromParts(30, 0);
    const QStringList entriesBefore = entries();
    SaveChangedPlaceVoucher(db(), bare->opened, bareNow);
    EXPECT_EQ(entriesBefore, entries());
}

TEST_P(PlaceVoucherTest, AZeroTransferIsChangedTo100)
{
    PlaceVoucher v = voucher(VoucherPage::Transfer, "Virman Çıkışı", CashDirection::Cikan);
    v.amount = Money();
    // With appendNames false no " ( name ) " is added, so the expected descriptions read just
    // "Ödeme".
    v.appendNames = false;
    SaveNewPlaceVoucher(db(), v);
    ASSERT_EQ(2, ledgerRows(own()).size());

    // Opened from the receiving row, the sides are those of the voucher.
    const std::optional<OpenedRow> row = OpenPlaceVoucher(db(), ledger(), firstRowId() + 1);
    ASSERT_TRUE(row && row->pageFound);
    EXPECT_EQ(1, row->opened.voucher.place.id);
    EXPECT_EQ(2, row->opened.voucher.target.id);
    EXPECT_TRUE(row->opened.voucher.amount.isZero());
    PlaceVoucher now = row->opened.voucher;
    now.amount = Money::fromParts(100, 0);
    now.appendNames = false;
    // Changing 0 to 100 must leave the same two rows and totals as a new 100 transfer from place 1
    // to place 2.
    SaveChangedPlaceVoucher(db(), row->opened, now);

    const QString out = place(ledger(), 1).name;
    const QString in = place(ledger(), 2).name;
    EXPECT_EQ((QStringList{"1|Virman Çıkışı|Ödeme|-|100,00|1|2|-|-|-", "1|Virman Girişi|Ödeme|100,00|-|2|1|-|-|-"}),
              ledgerRows(own()));
    EXPECT_EQ(out + " -100,00 | " + in + " 100,00", balances());
}

TEST_P(PlaceVoucherTest, RefusalsInTheirOrderWriteNothing)
{
    // The empty-place and same-place messages name the ledger under test, so they swap with the
    // parameter.
    const QString ownEmpty = cash() ? "\"Kasa\" Girişi Boş." : "\"Banka\" Girişi Boş.";
    const QString otherEmpty = cash() ? "\"Banka\" Girişi Boş." : "\"Kasa\" Girişi Boş.";
    const QString same = cash() ? "Seçilenler Aynı Kasa." : "Seçilenler Aynı Banka.";
    struct Case {
        const char* what;
        VoucherPage page;
        std::function<void(PlaceVoucher&)> change;
        QString message;
    };
    // The cases run in the order of the checks: the account is refused before the place, and the
    // opposite place before the own one; a missing target gives the own ledger's empty message.
    const Case cases[] = {
        {"no account, no place", VoucherPage::Account, [](PlaceVoucher& v) { v.account = {}; v.place = {}; },
         "\"Cari\" Girişi Boş."},
        {"no place", VoucherPage::Account, [](PlaceVoucher& v) { v.place.name.clear(); }, ownEmpty},
        {"neither place", VoucherPage::OtherPlace, [](PlaceVoucher& v) { v.other = {}; v.place = {}; }, otherEmpty},
        {"no own place", VoucherPage::OtherPlace, [](PlaceVoucher& v) { v.place = {}; }, ownEmpty},
        {"own page", VoucherPage::OwnPlace, [](PlaceVoucher& v) { v.place = {}; }, ownEmpty},
        {"no target", VoucherPage::Transfer, [](PlaceVoucher& v) { v.target = {}; }, ownEmpty},
        {"same place by ID", VoucherPage::Transfer, [](PlaceVoucher& v) { v.target.id = v.place.id; }, same},
        {"negative amount", VoucherPage::OwnPlace, [](PlaceVoucher& v) { v.amount = Money::fromParts(-1, 0); },
         "Tutar \"-\" Olamaz!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses kind "Giriş" and direction in; only the page and the one changed field
        // differ.
        PlaceVoucher v = voucher(c.page, "Giriş", CashDirection::Giren);
        c.change(v);
        // PlaceVoucherRefusal is compared only when the amount is not negative; the negative
        // amount is checked only through the StoreError that the save throws.
        if (!(v.amount < Money())) {
            EXPECT_EQ(std::optional<QString>(c.message), PlaceVoucherRefusal(v));
        }
        try {
            SaveNewPlaceVoucher(db(), v);
            ADD_FAILURE() << "saved";
        } catch (const StoreError& e) {
            EXPECT_EQ(c.message, QString::fromUtf8(e.what()));
        }
        // A refused save writes no rows on either ledger and no Data entries, and takes no code.
        EXPECT_TRUE(ledgerRows(own()).isEmpty());
        EXPECT_TRUE(ledgerRows(other()).isEmpty());
        EXPECT_TRUE(dataRows().isEmpty());
        EXPECT_EQ(0, code(own()));
    }

    // A change refused keeps the transfer as it was.
    SaveNewPlaceVoucher(db(), voucher(VoucherPage::Transfer, "Virman Çıkışı", CashDirection::Cikan));
    const QStringList saved = ledgerRows(own());
    const std::optional<OpenedRow> row = OpenPlaceVoucher(db(), ledger(), firstRowId());
    PlaceVoucher now = row->opened.voucher;
    now.target = now.place;
    EXPECT_THROW(SaveChangedPlaceVoucher(db(), row->opened, now), StoreError);
    EXPECT_EQ(saved, ledgerRows(own()));
}

TEST_P(PlaceVoucherTest, KindsOfNoPageOpenNothing)
{
    runPosting(db(), [&] {
        // 'Taksit Tahsilat' is a kind that maps to no page, stored with only Tur, Giren and the
        // own place.
        db().exec(QByteArray("insert into ") + own().rows + " (Tur,Giren," + own().own + ") values ('Taksit Tahsilat',5,1)");
    });
    const std::optional<OpenedRow> row = OpenPlaceVoucher(db(), ledger(), firstRowId());
    ASSERT_TRUE(row);
    // The row still opens with its kind filled in, but pageFound is false; an ID with no row gives
    // nullopt.
    EXPECT_FALSE(row->pageFound);
    EXPECT_EQ(QStringLiteral("Taksit Tahsilat"), row->opened.voucher.kind);
    EXPECT_FALSE(OpenPlaceVoucher(db(), ledger(), 999));
    // The page of a kind depends on the ledger: "K.Kartı İle Ödeme" is an Account page on Bank and
    // no page on Cash.
    EXPECT_EQ(std::optional<VoucherPage>(VoucherPage::Account),
              VoucherPageOfKind(Ledger::Bank, QStringLiteral("K.Kartı İle Ödeme")));
    EXPECT_EQ(std::nullopt, VoucherPageOfKind(Ledger::Cash, QStringLiteral("K.Kartı İle Ödeme")));
}
