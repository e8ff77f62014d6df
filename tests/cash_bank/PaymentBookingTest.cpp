/*
 * Exercises BookPayment and PaymentRefusal against a company file holding one account with two
 * credit documents of 100, and checks each table a payment may touch. Money kinds run from the
 * MoneyCase table through PaymentMoneyTest, which checks the KasaData and BankaData rows, the Data
 * payment entry and the Kasa and Banka totals. Paper kinds run through PaymentPaperTest and must
 * write a CekSenet row and a new due date but no money. SetUp, then saveDocuments, then booking
 * must come in that order, because the documents need the account ID in cari and each booking
 * copies it. Further tests cover the order of refusals, booking outside a transaction, kinds that
 * write no rows, rollback after a failed bank row, PaymentChequeKind and values::daysUntil.
 */
#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/PaymentBooking.h"
#include "store/Posting.h"
#include "store/Values.h"

#include <optional>

namespace ferlo {
// Readable amounts in failure messages.
inline void PrintTo(const Money& m, std::ostream* os)
{
    *os << m.toGroupedText().toStdString();
}
} // namespace ferlo

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// A text that fails to parse is a non-fatal failure naming the text, so the case goes on and m is
// returned as it is.
Money money(const char* text)
{
    Money m;
    EXPECT_TRUE(Money::parse(QString::fromLatin1(text), &m)) << text;
    return m;
}

// A null pointer stands for an amount left unset, as in the case tables, and becomes nullopt
// rather than a parsed value.
std::optional<Money> optMoney(const char* text)
{
    return text ? std::optional<Money>(money(text)) : std::nullopt;
}

// The test texts hold Turkish letters, so they are decoded as UTF-8; fromLatin1 would turn them
// into other characters.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const qint64 kDoc = 7;   // the document being paid
const qint64 kOther = 8; // another document of the same account, never touched
// Due date of both saved documents and their entries; money cases expect it cleared for kDoc only,
// paper cases expect it replaced for kDoc only.
const QDate kOldDue(2026, 4, 1);
// Both the document date and the booking date; every written row must carry it back in its Tarih
// column.
const QDate kTarih(2026, 3, 14);
const QTime kSaat(10, 30, 15);
// The blanks at both ends are there to check trimming: the rows must store this trimmed, and the
// Data entry of a cash sale expects "[7 Kodlu] Fatura İşlemi  ( KASA1 )", with the place name in
// the parentheses.
const char* const kDescription = "  [7 Kodlu] Fatura İşlemi ( ALİ VELİ )  ";

// A company file as it is when the payment window opens: the account
// "ALİ VELİ" with two saved documents on credit (Kod 7, to be paid, and Kod
// 8), each with its account entry and due date, inside no open transaction.
class PaymentBookingTest : public CompanyFileTest {
protected:
    // Creates the account in its own posting and keeps its ID in cari, which saveDocuments and
    // booking both read.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // runPosting hands back the lambda's result, here the new account's ID.
        cari = runPosting(db(), [&] {
            Query q = db().query("insert into Cari (Unvan,Hesap) values (:Unvan,'Aktif')");
            q.bind(":Unvan", u("ALİ VELİ"));
            q.exec();
            return db().lastInsertId();
        });
    }

    // The two documents, sales ("Cikan") or purchases ("Giren"), of 100 each.
    void saveDocuments(const QString& direction)
    {
        // Any direction other than "Cikan" is saved as a purchase.
        const bool sale = direction == QLatin1String("Cikan");
        runPosting(db(), [&] {
            // Two documents are saved so each test can show that only kDoc is changed by the
            // payment and kOther keeps its state.
            for (const qint64 kod : {kDoc, kOther}) {
                Query f = db().query("insert into Fatura (Kod,Tarih,Tur,Unvan,Tutar,Durum,Vade,CariID) "
                                     "values (:Kod,:Tarih,:Tur,:Unvan,:Tutar,'Veresiye',:Vade,:CariID)");
                f.bind(":Kod", kod).bind(":Tarih", kTarih).bind(":Tur", sale ? u("Toptan Satış") : u("Mal Alış"));
                f.bind(":Unvan", u("ALİ VELİ")).bind(":Tutar", money("100")).bind(":Vade", kOldDue);
                f.bind(":CariID", cari);
                f.exec();
                AccountMovement entry;
                entry.tarih = kTarih;
                // A sale debits the account and a purchase credits it, so after both saves a sale
                // account holds Borc 200 and a purchase account holds Alacak 200.
                entry.tur = sale ? AccountMovementType::BorcDekontu : AccountMovementType::AlacakDekontu;
                entry.side = sale ? AccountSide::Borc : AccountSide::Alacak;
                entry.aciklama = QStringLiteral("fatura");
                entry.amount = money("100");
                entry.vadeTarihi = kOldDue;
                entry.cariId = cari;
                entry.fistKod = kod;
                InsertAccountMovement(db(), entry);
            }
            // Recomputed once, after both entries and in the same posting, so the totals read
            // later start from 200 on one side.
            RecomputeAccountBalance(db(), cari);
        });
    }

    // A booking of the full 100 with cash box 1 and bank 1 filled in, so a single-place kind
    // passes PaymentRefusal; split amounts, paper fields and other places are set by each test.
    PaymentBooking booking(const QString& kind, const QString& direction)
    {
        PaymentBooking b;
        b.kind = kind;
        b.stockDirection = direction;
        b.amount = money("100");
        b.tarih = kTarih;
        b.saat = kSaat;
        b.description = u(kDescription);
        b.cashBox = {1, u("KASA1")};
        b.bank = {1, u("ZİRAAT BANKASI")};
        b.fistKod = kDoc;
        b.cariId = cari;
        b.unvan = u("ALİ VELİ");
        return b;
    }

    // What the booking may have touched, as one text to compare.
    QString snapshot()
    {
        // Each count covers one thing a booking could change: rows added to a table, due dates
        // cleared, documents still on credit, and place cards recomputed (Kalan no longer null).
        // Any such change alters the joined text.
        QStringList parts;
        for (const char* sql :
             {"select count(*) from KasaData", "select count(*) from BankaData", "select count(*) from CekSenet",
              "select count(*) from Data", "select count(*) from Fatura", "select count(*) from Data where VadeTarihi is null",
              "select count(*) from Fatura where Durum='Veresiye' and Vade is not null",
              "select count(*) from Kasa where Kalan is not null", "select count(*) from Banka where Kalan is not null"})
            parts << QString::number(count(sql));
        // A missing account gives "-", so it cannot be mistaken for any balance.
        const std::optional<AccountTotals> t = ReadAccountTotals(db(), cari);
        parts << (t ? t->Bakiye.toGroupedText() : QStringLiteral("-"));
        return parts.join(QLatin1Char(' '));
    }

    // The one row of `table` that pays the document; fails when there is not
    // exactly one.
    Query onlyRow(const char* table, bool* found)
    {
        // Counting first is what tells one row from several; the select below alone would only
        // show that a row exists.
        Query n = db().query(QStringLiteral("select count(*) as n from %1 where FistKod=:FistKod")
                                 .arg(QLatin1String(table)));
        n.bind(":FistKod", kDoc);
        EXPECT_TRUE(n.next());
        *found = n.integer("n") == 1;
        Query q = db().query(QStringLiteral("select * from %1 where FistKod=:FistKod").arg(QLatin1String(table)));
        q.bind(":FistKod", kDoc);
        // Passes for exactly one row or none; with two or more rows found is false while next
        // succeeds, so this fails. When found, q stands on the row.
        EXPECT_EQ(*found, q.next()) << table;
        return q;
    }

    // A null giren means the card must not have been recomputed: its Kalan must still be null, and
    // cikan and kalan are not read.
    void expectPlaceTotals(const char* card, qint64 id, const char* giren, const char* cikan, const char* kalan)
    {
        Query q = db().query(QStringLiteral("select Giren,Cikan,Kalan from %1 where ID=:ID").arg(QLatin1String(card)));
        q.bind(":ID", id);
        ASSERT_TRUE(q.next());
        if (!giren) {
            EXPECT_TRUE(q.isNull("Kalan")) << card << ' ' << id << " was not to be recomputed";
            return;
        }
        EXPECT_EQ(money(giren), q.money("Giren")) << card << ' ' << id;
        EXPECT_EQ(money(cikan), q.money("Cikan")) << card << ' ' << id;
        EXPECT_EQ(money(kalan), q.money("Kalan")) << card << ' ' << id;
    }

    // Fatura.Durum and Vade of a document.
    std::pair<QString, std::optional<QDate>> documentState(qint64 kod)
    {
        // A missing document is a failure reported with its Kod.
        Query q = db().query("select Durum,Vade from Fatura where Kod=:Kod");
        q.bind(":Kod", kod);
        EXPECT_TRUE(q.next()) << kod;
        return {q.text("Durum"), q.isNull("Vade") ? std::nullopt : std::optional<QDate>(q.date("Vade"))};
    }

    // The due dates of the document's rows in Data, in row order.
    QList<std::optional<QDate>> entryDueDates(qint64 fistKod)
    {
        // Ordered by ID, so the entry written by the save comes before the payment entry.
        Query q = db().query("select VadeTarihi from Data where FistKod=:FistKod order by ID");
        q.bind(":FistKod", fistKod);
        QList<std::optional<QDate>> dates;
        while (q.next())
            dates << (q.isNull("VadeTarihi") ? std::nullopt : std::optional<QDate>(q.date("VadeTarihi")));
        return dates;
    }

    qint64 cari = 0;
};

// One money row expected in KasaData or BankaData.
struct PlaceRow {
    const char* tur = nullptr; // nullptr: no row
    // "Giren" or "Cikan": the column that must hold amount, while the other one must be null.
    const char* column = nullptr;
    const char* amount = nullptr;
    // Expected KasaID of a cash row or BankaID of a bank row.
    qint64 place = 0;
    std::optional<qint64> other; // BankaID of a cash row, KasaID of a bank row
};

// One payment kind of one direction, with everything BookPayment is expected to write for it.
struct MoneyCase {
    const char* name;
    const char* kind;
    const char* direction;
    const char* description; // nullptr: kDescription
    qint64 bankId;
    const char* bankName;
    // Parts of a split payment; nullptr leaves them unset.
    const char* kasaTutar;
    const char* bankaTutar;
    PlaceRow cash, bank;
    const char* dataTur;
    const char* dataColumn;
    // Expected KasaKod and BankaKod of the payment entry in Data: 0 where the place was used,
    // nullopt where it was not.
    std::optional<qint64> kasaKod, bankaKod;
    const char* dataAciklama;
    const char* kasaTotals[3];  // {nullptr}: not recomputed
    // Totals expected on the Banka card whose ID is bankId, with the same {nullptr} rule as
    // kasaTotals.
    const char* bankTotals[3];
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const MoneyCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentMoneyTest : public PaymentBookingTest, public ::testing::WithParamInterface<MoneyCase> {};

// Amounts use a comma as decimal separator. In SplitPurchase cash 25,5 plus bank 74,5 make the
// total 100, the cash row points at bank 2 and the bank row at cash box 1, and each card ends with
// Cikan equal to its part and Kalan at minus that part.
const MoneyCase kMoneyCases[] = {
    {"CashSale", "Nakit", "Cikan", nullptr, 1, "ZİRAAT BANKASI", nullptr, nullptr,
     {"Nakit Tahsilat", "Giren", "100", 1, std::nullopt}, {},
     "Tahsilat Dekontu", "Alacak", 0, std::nullopt, "[7 Kodlu] Fatura İşlemi  ( KASA1 )",
     {"100", "0", "100"}, {nullptr}},
    {"CashPurchase", "Nakit", "Giren", nullptr, 1, "ZİRAAT BANKASI", nullptr, nullptr,
     {"Nakit Ödeme", "Cikan", "100", 1, std::nullopt}, {},
     "Ödeme Dekontu", "Borc", 0, std::nullopt, "[7 Kodlu] Fatura İşlemi  ( KASA1 )",
     {"0", "100", "-100"}, {nullptr}},
    {"CardPurchase", "K.Kartı", "Giren", nullptr, 1, "ZİRAAT BANKASI", nullptr, nullptr,
     {}, {"K.Kartı İle Ödeme", "Cikan", "100", 1, std::nullopt},
     "Ödeme Dekontu", "Borc", std::nullopt, 0, "[7 Kodlu] Fatura İşlemi  ( ZİRAAT BANKASI )",
     {nullptr}, {"0", "100", "-100"}},
    // A description without "(" is kept whole before the place.
    {"TransferSale", "Havale/Eft", "Cikan", "  Havale ile ödendi ", 2, "TÜRKİYE İŞ BANKASI", nullptr, nullptr,
     {}, {"Havale/Eft İle Tahsilat", "Giren", "100", 2, std::nullopt},
     "Tahsilat Dekontu", "Alacak", std::nullopt, 0, "Havale ile ödendi ( TÜRKİYE İŞ BANKASI )",
     {nullptr}, {"100", "0", "100"}},
    {"SplitSale", "Nakit-K.Kartı", "Cikan", nullptr, 1, "ZİRAAT BANKASI", "40", "60",
     {"Nakit-K.Kartı İle Tahsilat", "Giren", "40", 1, 1}, {"Nakit-K.Kartı İle Tahsilat", "Giren", "60", 1, 1},
     "Tahsilat Dekontu", "Alacak", 0, 0, "[7 Kodlu] Fatura İşlemi  ( KASA1-ZİRAAT BANKASI )",
     {"40", "0", "40"}, {"60", "0", "60"}},
    {"SplitPurchase", "Nakit-K.Kartı", "Giren", nullptr, 2, "TÜRKİYE İŞ BANKASI", "25,5", "74,5",
     {"Nakit-K.Kartı İle Ödeme", "Cikan", "25,5", 1, 2}, {"Nakit-K.Kartı İle Ödeme", "Cikan", "74,5", 2, 1},
     "Ödeme Dekontu", "Borc", 0, 0, "[7 Kodlu] Fatura İşlemi  ( KASA1-TÜRKİYE İŞ BANKASI )",
     {"0", "25,5", "-25,5"}, {"0", "74,5", "-74,5"}},
};

TEST_P(PaymentMoneyTest, WritesTheMoneyRowsTheAccountEntryAndTheBalances)
{
    const MoneyCase& c = GetParam();
    saveDocuments(u(c.direction));
    PaymentBooking b = booking(u(c.kind), u(c.direction));
    if (c.description)
        b.description = u(c.description);
    b.bank = {c.bankId, u(c.bankName)};
    b.kasaTutar = optMoney(c.kasaTutar);
    b.bankaTutar = optMoney(c.bankaTutar);
    // An empty optional means PaymentRefusal accepts the booking; a refusal would make the checks
    // below meaningless.
    ASSERT_EQ(std::optional<QString>(), PaymentRefusal(b));
    runPosting(db(), [&] { BookPayment(db(), b); });
    // The checks below read the file as the committed posting left it.
    reopen();

    // Money rows must store the description trimmed.
    const QString description = (c.description ? u(c.description) : u(kDescription)).trimmed();
    const struct {
        const char* table;
        const char* own;
        const char* other;
        const PlaceRow& expected;
    } ledgers[] = {{"KasaData", "KasaID", "BankaID", c.cash}, {"BankaData", "BankaID", "KasaID", c.bank}};
    for (const auto& l : ledgers) {
        SCOPED_TRACE(l.table);
        bool found = false;
        Query q = onlyRow(l.table, &found);
        // A row must exist exactly when the case expects one; a kind using one place must leave
        // the other table empty.
        ASSERT_EQ(l.expected.tur != nullptr, found);
        if (!found)
            continue;
        EXPECT_EQ(u(l.expected.tur), q.text("Tur"));
        EXPECT_EQ(money(l.expected.amount), q.money(l.expected.column));
        // Only one of Giren and Cikan may be filled.
        EXPECT_TRUE(q.isNull(QLatin1String(l.expected.column) == QLatin1String("Giren") ? "Cikan" : "Giren"));
        EXPECT_EQ(l.expected.place, q.integer(l.own));
        EXPECT_EQ(l.expected.other, q.optInteger(l.other));
        EXPECT_EQ(kTarih, q.date("Tarih"));
        EXPECT_EQ(kSaat, q.time("Saat"));
        EXPECT_EQ(description, q.text("Aciklama"));
        EXPECT_EQ(cari, q.integer("CariID"));
        // A money payment links to no paper or instalment.
        for (const char* column : {"Kod", "CekSenKod", "TaksitlerKod"})
            EXPECT_TRUE(q.isNull(column)) << column;
    }

    // The document's own entry (its account row from the save) and the
    // payment entry: both now without a due date.
    Query d = db().query("select * from Data where FistKod=:FistKod and Tur=:Tur");
    // The payment entry is found by its Tur, which differs from the Tur of the save's entry for
    // both directions.
    d.bind(":FistKod", kDoc).bind(":Tur", u(c.dataTur));
    ASSERT_TRUE(d.next());
    EXPECT_EQ(money("100"), d.money(c.dataColumn));
    EXPECT_TRUE(d.isNull(QLatin1String(c.dataColumn) == QLatin1String("Borc") ? "Alacak" : "Borc"));
    EXPECT_EQ(c.kasaKod, d.optInteger("KasaKod"));
    EXPECT_EQ(c.bankaKod, d.optInteger("BankaKod"));
    EXPECT_EQ(u(c.dataAciklama), d.text("Aciklama"));
    EXPECT_EQ(cari, d.integer("CariID"));
    EXPECT_EQ(kTarih, d.date("Tarih"));
    EXPECT_EQ(kSaat, d.time("Saat"));
    // Exactly one payment entry of that Tur was written.
    EXPECT_FALSE(d.next());
    // Two entries for kDoc, the save's and the payment's, both without a due date.
    EXPECT_EQ((QList<std::optional<QDate>>{std::nullopt, std::nullopt}), entryDueDates(kDoc));

    // The document's Durum becomes the payment kind and its Vade is cleared.
    EXPECT_EQ(std::pair(u(c.kind), std::optional<QDate>()), documentState(kDoc));
    EXPECT_EQ(std::pair(u("Veresiye"), std::optional<QDate>(kOldDue)), documentState(kOther));
    EXPECT_EQ((QList<std::optional<QDate>>{kOldDue}), entryDueDates(kOther));
    // No money kind writes a paper.
    EXPECT_EQ(0, count("select count(*) from CekSenet"));

    expectPlaceTotals("Kasa", 1, c.kasaTotals[0], c.kasaTotals[1], c.kasaTotals[2]);
    expectPlaceTotals("Banka", c.bankId, c.bankTotals[0], c.bankTotals[1], c.bankTotals[2]);
    // Both documents of 100 were on the account; one is settled now.
    const std::optional<AccountTotals> t = ReadAccountTotals(db(), cari);
    ASSERT_TRUE(t.has_value());
    const bool sale = QLatin1String(c.direction) == QLatin1String("Cikan");
    // Sale: Borc 200 from the two documents and Alacak 100 from the payment, so Bakiye 100.
    // Purchase: Alacak 200 and Borc 100, so Bakiye -100.
    EXPECT_EQ(money(sale ? "100" : "-100"), t->Bakiye);
    EXPECT_EQ(money(sale ? "200" : "100"), t->Borc);
    EXPECT_EQ(money(sale ? "100" : "200"), t->Alacak);
}

// Test names come from the case names.
INSTANTIATE_TEST_SUITE_P(Kinds, PaymentMoneyTest, ::testing::ValuesIn(kMoneyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// chequeKind is the expected CekSenet Tur, and days the expected GunSayisi.
struct PaperCase {
    const char* name;
    const char* kind;
    const char* direction;
    const char* chequeKind;
    const char* drawer;
    QDate due;
    int days;
};

void PrintTo(const PaperCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentPaperTest : public PaymentBookingTest, public ::testing::WithParamInterface<PaperCase> {};

// ChequePurchase: from 2026-03-14 to 2026-05-01 is 17 days to the end of March, 30 in April and 1
// more, 48 in all. NoteSale is due on the booking date, 0 days. Both drawers carry blanks to check
// trimming.
const PaperCase kPaperCases[] = {
    {"ChequePurchase", "Çek", "Giren", "Çek Çıkışı", "  Kendi Çekimiz ", QDate(2026, 5, 1), 48},
    {"NoteSale", "Senet", "Cikan", "Senet Girişi", " ALİ VELİ  ", QDate(2026, 3, 14), 0},
};

TEST_P(PaymentPaperTest, WritesThePaperAndTheDueDatesButNoMoney)
{
    const PaperCase& c = GetParam();
    saveDocuments(u(c.direction));
    const std::optional<AccountTotals> before = ReadAccountTotals(db(), cari);
    PaymentBooking b = booking(u(c.kind), u(c.direction));
    // Taken from PaymentChequeKind, the function checked in PaymentChequeKindTest below.
    b.chequeKind = PaymentChequeKind(b.kind, b.stockDirection);
    b.drawer = u(c.drawer);
    b.dueDate = c.due;
    b.dayCount = c.days;
    // A paper needs no cash box or bank.
    b.cashBox = {};
    b.bank = {};
    ASSERT_EQ(std::optional<QString>(), PaymentRefusal(b));
    runPosting(db(), [&] { BookPayment(db(), b); });
    reopen();

    bool found = false;
    Query q = onlyRow("CekSenet", &found);
    ASSERT_TRUE(found);
    EXPECT_FALSE(q.isNull("Kod"));
    // Kod must be stored as 0, not left null.
    EXPECT_EQ(0, q.integer("Kod"));
    EXPECT_EQ(u(c.chequeKind), q.text("Tur"));
    EXPECT_EQ(u("Bekliyor"), q.text("Durum"));
    EXPECT_EQ(c.due, q.date("Vade"));
    // GunSayisi is read back as text.
    EXPECT_EQ(QString::number(c.days), q.text("GunSayisi"));
    EXPECT_EQ(u("ALİ VELİ"), q.text("Unvan"));
    // The drawer is stored trimmed in Borclu.
    EXPECT_EQ(u(c.drawer).trimmed(), q.text("Borclu"));
    EXPECT_EQ(u(kDescription).trimmed(), q.text("Aciklama"));
    EXPECT_EQ(money("100"), q.money("Tutar"));
    EXPECT_EQ(kTarih, q.date("Tarih"));
    EXPECT_EQ(kSaat, q.time("Saat"));
    EXPECT_EQ(cari, q.integer("CariID"));
    for (const char* column : {"KasaID", "BankaID", "CiroKod"})
        EXPECT_TRUE(q.isNull(column)) << column;

    // Durum becomes the paper kind and Vade moves to the paper's due date instead of being
    // cleared.
    EXPECT_EQ(std::pair(u(c.kind), std::optional<QDate>(c.due)), documentState(kDoc));
    // Still one entry for kDoc, the save's, with its due date moved to the paper's.
    EXPECT_EQ((QList<std::optional<QDate>>{c.due}), entryDueDates(kDoc)) << "no account entry is added";
    EXPECT_EQ(std::pair(u("Veresiye"), std::optional<QDate>(kOldDue)), documentState(kOther));
    EXPECT_EQ((QList<std::optional<QDate>>{kOldDue}), entryDueDates(kOther));
    EXPECT_EQ(0, count("select count(*) from KasaData"));
    EXPECT_EQ(0, count("select count(*) from BankaData"));
    EXPECT_EQ(0, count("select count(*) from Kasa where Kalan is not null"));
    EXPECT_EQ(0, count("select count(*) from Banka where Kalan is not null"));
    const std::optional<AccountTotals> after = ReadAccountTotals(db(), cari);
    ASSERT_TRUE(before && after);
    // No money entry is written, so the balance stays as the two documents left it.
    EXPECT_EQ(before->Bakiye, after->Bakiye);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PaymentPaperTest, ::testing::ValuesIn(kPaperCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case breaks one more rule than PaymentRefusal checks first, so its message shows the order:
// a missing cash box is reported before a missing bank, missing places before wrong amounts, and
// an amount equal to the total before the sum, while negative parts are refused even when they sum
// to 100.
TEST_F(PaymentBookingTest, EachRefusalComesInItsOrderAndWritesNothing)
{
    saveDocuments(QStringLiteral("Cikan"));
    const QString before = snapshot();
    // A default place counts as missing; the cases show that a bank with ID 0 and a cash box with
    // a blank name are missing too.
    const PaymentPlace none;
    const struct {
        const char* name;
        const char* kind;
        std::optional<PaymentPlace> cashBox, bank; // nothing: the default place
        const char* kasa;
        const char* banka;
        const QString& message;
    } cases[] = {
        {"card without bank", "K.Kartı", std::nullopt, none, nullptr, nullptr, PaymentText::NoBank},
        {"transfer, bank of ID 0", "Havale/Eft", none, PaymentPlace{0, u("ZİRAAT BANKASI")}, nullptr, nullptr,
         PaymentText::NoBank},
        {"cash, blank name", "Nakit", PaymentPlace{1, u("  ")}, std::nullopt, nullptr, nullptr,
         PaymentText::NoCashBox},
        {"split without either place", "Nakit-K.Kartı", none, none, "40", "60", PaymentText::NoCashBox},
        {"split without bank, cash is total", "Nakit-K.Kartı", std::nullopt, none, "100", nullptr,
         PaymentText::NoBank},
        {"split, cash is total", "Nakit-K.Kartı", std::nullopt, std::nullopt, "100", nullptr,
         PaymentText::CashIsTotal},
        {"split, bank is total", "Nakit-K.Kartı", std::nullopt, std::nullopt, nullptr, "100",
         PaymentText::BankIsTotal},
        {"split, both empty", "Nakit-K.Kartı", std::nullopt, std::nullopt, nullptr, nullptr,
         PaymentText::PartsBelowTotal},
        {"split below", "Nakit-K.Kartı", std::nullopt, std::nullopt, "40", "59,99", PaymentText::PartsBelowTotal},
        {"split above", "Nakit-K.Kartı", std::nullopt, std::nullopt, "40", "60,01", PaymentText::PartsAboveTotal},
        {"split, negative cash", "Nakit-K.Kartı", std::nullopt, std::nullopt, "-10", "110", PaymentText::NegativeCash},
        {"split, negative bank", "Nakit-K.Kartı", std::nullopt, std::nullopt, "110", "-10", PaymentText::NegativeBank},
        {"cheque without due date", "Çek", std::nullopt, std::nullopt, nullptr, nullptr, PaymentText::NoDueDate},
        {"note without due date", "Senet", none, none, nullptr, nullptr, PaymentText::NoDueDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentBooking b = booking(u(c.kind), QStringLiteral("Cikan"));
        if (c.cashBox)
            b.cashBox = *c.cashBox;
        if (c.bank)
            b.bank = *c.bank;
        b.kasaTutar = optMoney(c.kasa);
        b.bankaTutar = optMoney(c.banka);
        // Set for every kind, so the paper cases fail only on their unset dueDate; the note case
        // also shows that places are not required for a paper.
        b.chequeKind = PaymentChequeKind(b.kind, b.stockDirection);
        EXPECT_EQ(std::optional<QString>(c.message), PaymentRefusal(b));

        // The refusal is caught inside the posting, which then commits: had
        // anything been written before the refusal, it would stay.
        std::optional<QString> refused;
        runPosting(db(), [&] {
            try {
                BookPayment(db(), b);
            } catch (const PaymentRefused& e) {
                refused = e.message();
            }
        });
        // BookPayment throws PaymentRefused with the same message PaymentRefusal returns.
        EXPECT_EQ(std::optional<QString>(c.message), refused);
        // The posting committed, so an unchanged snapshot shows nothing was written before the
        // refusal.
        EXPECT_EQ(before, snapshot());
    }
}

TEST_F(PaymentBookingTest, ABookingOutsideATransactionRaisesAndWritesNothing)
{
    saveDocuments(QStringLiteral("Cikan"));
    const QString before = snapshot();
    // A split with no parts, which PaymentRefusal would refuse with PartsBelowTotal.
    PaymentBooking refused = booking(TPaymentKind::NakitKKarti, QStringLiteral("Cikan"));
    for (const PaymentBooking& b : {booking(TPaymentKind::Nakit, QStringLiteral("Cikan")), refused}) {
        // Without an open transaction both bookings raise StoreError, the refused one included, so
        // this check comes before the refusal rules.
        EXPECT_THROW(BookPayment(db(), b), StoreError) << b.kind.toStdString();
        // A failed call leaves no transaction open behind it.
        EXPECT_FALSE(db().transaction().isActive());
    }
    EXPECT_EQ(before, snapshot());
}

TEST_F(PaymentBookingTest, AKindWithoutRowsIsNotBooked)
{
    saveDocuments(QStringLiteral("Cikan"));
    const QString before = snapshot();
    // These kinds write no rows, so BookPayment raises StoreError, the posting is undone, and the
    // snapshot stays as before.
    for (const QString& kind : {TPaymentKind::Beklemede, TPaymentKind::Veresiye, TPaymentKind::Taksit}) {
        EXPECT_THROW(runPosting(db(), [&] { BookPayment(db(), booking(kind, QStringLiteral("Cikan"))); }),
                     StoreError)
            << kind.toStdString();
        EXPECT_EQ(before, snapshot());
    }
}

TEST_F(PaymentBookingTest, AFailedBankRowFailsTheWholePostingOfTheDocument)
{
    saveDocuments(QStringLiteral("Cikan"));
    const QString before = snapshot();
    // Makes every insert into BankaData abort, so the bank part of a split fails while its cash
    // part may already be written.
    db().exec("CREATE TRIGGER NoBankRow BEFORE INSERT ON BankaData BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");

    PaymentBooking split = booking(TPaymentKind::NakitKKarti, QStringLiteral("Cikan"));
    split.kasaTutar = money("40");
    split.bankaTutar = money("60");
    // The document's save writes first; the window books in a posting of
    // its own and keeps the error to itself, as it reports it.
    bool windowSawTheError = false;
    EXPECT_THROW(runPosting(db(), [&] {
                     // Stands for the document's save, written in the outer posting before the
                     // payment.
                     db().exec("insert into Fatura (Kod,Durum) values (9,'')");
                     try {
                         // The nested posting fails, and the window catches and keeps the error;
                         // the outer runPosting still throws, so the failure fails the whole outer
                         // posting.
                         runPosting(db(), [&] { BookPayment(db(), split); });
                     } catch (const StoreError&) {
                         windowSawTheError = true;
                     }
                 }),
                 StoreError);
    EXPECT_TRUE(windowSawTheError);
    EXPECT_FALSE(db().transaction().isActive());
    reopen();
    // The Fatura row of Kod 9 and any cash row of the split were rolled back together.
    EXPECT_EQ(before, snapshot()) << "neither the cash row of the split nor the document remains";

    // The file takes the next posting as before.
    db().exec("DROP TRIGGER NoBankRow");
    // The same split now books, so the failed posting left nothing behind that blocks the next
    // one.
    runPosting(db(), [&] { BookPayment(db(), split); });
    EXPECT_EQ(1, count("select count(*) from KasaData"));
    EXPECT_EQ(1, count("select count(*) from BankaData"));
}

// A purchase ("Giren") gives a Çıkışı kind and a sale gives a Girişi kind; a kind that is no paper
// gives an empty text.
TEST(PaymentChequeKindTest, APurchaseGivesAPaperAndASaleTakesOne)
{
    const struct {
        const QString& kind;
        const char* direction;
        const char* expected;
    } cases[] = {
        {TPaymentKind::Cek, "Giren", "Çek Çıkışı"},   {TPaymentKind::Cek, "Cikan", "Çek Girişi"},
        {TPaymentKind::Senet, "Giren", "Senet Çıkışı"}, {TPaymentKind::Senet, "Cikan", "Senet Girişi"},
        {TPaymentKind::Nakit, "Giren", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u(c.expected), PaymentChequeKind(c.kind, u(c.direction)))
            << c.kind.toStdString() << ' ' << c.direction;
}

// Days from today to the due date, negative when the due date is past; the cases cross a year end,
// and 2024-02-28 to 2024-03-01 gives 2 because of 29 February.
TEST(DueDayCountTest, CountsCalendarDays)
{
    const struct {
        QDate due, today;
        int days;
    } cases[] = {
        {QDate(2026, 3, 14), QDate(2026, 3, 14), 0},  {QDate(2026, 3, 15), QDate(2026, 3, 14), 1},
        {QDate(2026, 3, 13), QDate(2026, 3, 14), -1}, {QDate(2026, 1, 2), QDate(2025, 12, 30), 3},
        {QDate(2025, 12, 30), QDate(2026, 1, 2), -3}, {QDate(2024, 3, 1), QDate(2024, 2, 28), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.days, values::daysUntil(c.due, c.today)) << c.due.toString(Qt::ISODate).toStdString() << " from "
                                                       << c.today.toString(Qt::ISODate).toStdString();
}

} // namespace
