// Change and delete of an account statement row: where each link pattern
// leads, the delete of a hand-made voucher with the stored totals, and the
// lines of the collection and payment receipts.

#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "accounts/AccountVoucher.h"
#include "accounts/StatementChangeRules.h"
#include "store/Posting.h"

#include <string>
#include <vector>

using namespace ferlo;
using ferlo::test::tl;
namespace Text = ferlo::StatementChangeText;

namespace {

// A row with the link columns named in `links` set ("F" FistKod, "C"
// CekSenKod, "E" CiroCekSenID, "B" BankaKod, "K" KasaKod, "V" VirCariID).
StatementRow rowWith(const std::string& links)
{
    // The row's own ID is 7 and each link column gets a value of its own (11, 22, 33, 44, 55, 66),
    // so a decision's key shows which column it was taken from. With no letters the row has only
    // its ID, account 1 and a debit kind.
    StatementRow r;
    r.id = 7;
    r.cariId = 1;
    r.tur = QStringLiteral("Borç Dekontu");
    for (const char c : links) {
        switch (c) {
        case 'F': r.fistKod = 11; break;
        case 'C': r.cekSenKod = 22; break;
        case 'E': r.ciroCekSenId = 33; break;
        case 'B': r.bankaKod = 44; break;
        case 'K': r.kasaKod = 55; break;
        // A transfer row carries both the partner account and the pair code in Kod, so 'V' sets
        // the two together.
        case 'V': r.virCariId = 66; r.kod = 77; break;
        }
    }
    return r;
}

// One expected outcome per link pattern, for the change and the delete alike: the action, the
// question text (an empty QString where no question is asked) and the key the action works on.
struct DecisionCase {
    std::string links;
    StatementAction change;
    QString changeQuestion;
    qint64 changeKey;
    StatementAction remove;
    QString removeQuestion;
    qint64 removeKey;
};

} // namespace

TEST(StatementDecisions, EachLinkPatternLeadsToItsAction)
{
    using A = StatementAction;
    // Traced for "KV": the change follows the cash column and returns KasaKod 55, while the delete
    // sees the partner column and returns the row's own ID 7 with the transfer question. For "FB"
    // the change stays on the invoice and the delete targets the bank payment, both with FistKod
    // 11.
    const std::vector<DecisionCase> cases = {
        // hand-made vouchers
        {"", A::ChangeVoucher, {}, 7, A::DeleteVoucher, Text::VoucherDelete, 7},
        {"V", A::ChangeVoucher, {}, 7, A::DeleteVoucher, Text::TransferDelete, 7},
        // a document's own row and its payments
        {"F", A::GoToInvoice, Text::InvoiceChange, 11, A::GoToInvoice, Text::InvoiceDelete, 11},
        {"FB", A::GoToInvoice, Text::InvoiceChange, 11, A::DeleteBankPayment, {}, 11},
        {"FK", A::GoToInvoice, Text::InvoiceChange, 11, A::DeleteCashPayment, {}, 11},
        {"FBK", A::SplitPayment, {}, 11, A::SplitPayment, Text::SplitDelete, 11},
        {"FC", A::GoToDocumentCheque, Text::DocumentChequeChange, 11, A::GoToDocumentCheque, Text::ChequeDelete, 11},
        // cash, bank and cheque vouchers
        {"B", A::ChangeBankMovement, {}, 44, A::GoToBankMovement, Text::BankDelete, 44},
        {"K", A::ChangeCashMovement, {}, 55, A::GoToCashMovement, Text::CashDelete, 55},
        {"C", A::GoToCheque, Text::ChequeChange, 22, A::GoToCheque, Text::ChequeDelete, 22},
        // one column more than a pattern names: no pattern matches
        {"BE", A::ChangeVoucher, {}, 7, A::DeleteVoucher, Text::VoucherDelete, 7},
        {"FCB", A::ChangeVoucher, {}, 7, A::DeleteVoucher, Text::VoucherDelete, 7},
        {"FBKC", A::ChangeVoucher, {}, 7, A::DeleteVoucher, Text::VoucherDelete, 7},
        {"E", A::ChangeVoucher, {}, 7, A::DeleteVoucher, Text::VoucherDelete, 7},
        // the transfer partner is a link for the delete only
        {"KV", A::ChangeCashMovement, {}, 55, A::DeleteVoucher, Text::TransferDelete, 7},
        {"FV", A::GoToInvoice, Text::InvoiceChange, 11, A::DeleteVoucher, Text::TransferDelete, 7},
    };
    for (const DecisionCase& c : cases) {
        // SCOPED_TRACE puts the pattern into every failure message from this pass, since all cases
        // share one test.
        SCOPED_TRACE("links \"" + c.links + "\"");
        const StatementRow row = rowWith(c.links);
        const StatementDecision change = DecideStatementChange(row);
        EXPECT_EQ(c.change, change.action);
        EXPECT_EQ(c.changeQuestion, change.question);
        EXPECT_EQ(c.changeKey, change.key);
        // The same row goes to both decisions, so one pattern checks the change rule and the
        // delete rule side by side.
        const StatementDecision remove = DecideStatementDelete(row);
        EXPECT_EQ(c.remove, remove.action);
        EXPECT_EQ(c.removeQuestion, remove.question);
        EXPECT_EQ(c.removeKey, remove.key);
    }
}

namespace {

// Helpers write the company file inside postings and read it back directly. This lets each test
// set stored totals that disagree with the rows and then see what a delete does to them.
class StatementDeleteTest : public ferlo::test::CompanyFileTest {
protected:
    // An account whose stored totals are `borc`, `alacak`, `bakiye`, which
    // need not agree with its ledger (as after earlier quick sales).
    qint64 account(const char* title, Money borc, Money alacak, Money bakiye)
    {
        // The ID is read inside the posting right after the insert, so it is this card's ID.
        // STarih is fixed at 2026-01-02 so the voucher test can check that it is not moved.
        return runPosting(db(), [&] {
            Query q = db().query("insert into Cari (Unvan,Hesap,Borc,Alacak,Bakiye,STarih) values "
                                 "(:Unvan,'Aktif',:Borc,:Alacak,:Bakiye,:STarih)");
            q.bind(":Unvan", title).bind(":Borc", borc).bind(":Alacak", alacak).bind(":Bakiye", bakiye);
            q.bind(":STarih", QDate(2026, 1, 2));
            q.exec();
            return db().lastInsertId();
        });
    }

    qint64 voucher(qint64 cariId, const QString& tur, AccountSide side, Money amount)
    {
        // Inserts one movement of the given kind, side and amount, dated 2026-12-01 at 10:00. The
        // value returned is the new Data row's ID, which the tests pass to DeleteStatementVoucher
        // and ReadStatementRow.
        return runPosting(db(), [&] {
            AccountMovement m;
            m.tarih = QDate(2026, 12, 1);
            m.saat = QTime(10, 0);
            m.tur = tur;
            m.side = side;
            m.amount = amount;
            m.cariId = cariId;
            return InsertAccountMovement(db(), m);
        });
    }

    qint64 transfer(qint64 from, qint64 to, Money amount)
    {
        // Saves a transfer from `from` to `to`. The tests use the value SaveNewTransfer returns as
        // the pair code, the Kod that rowOf looks for on both accounts' rows.
        AccountTransfer t;
        t.tarih = QDate(2026, 12, 1);
        t.saat = QTime(10, 0);
        t.tur = AccountMovementType::VirmanBorcDekontu;
        t.fromCariId = from;
        t.fromUnvan = QStringLiteral("A");
        t.toCariId = to;
        t.toUnvan = QStringLiteral("B");
        t.amount = amount;
        return SaveNewTransfer(db(), t);
    }

    // The transfer row of `cariId` in pair `kod`; 0 when there is none.
    qint64 rowOf(qint64 cariId, qint64 kod)
    {
        // The VirCariID is not null condition keeps out rows of other kinds that share the same
        // Kod, such as the stranger row in the transfer test.
        Query q = db().query("select ID from Data where CariID=:CariID and Kod=:Kod and VirCariID is not null");
        q.bind(":CariID", cariId).bind(":Kod", kod);
        return q.next() ? q.integer(0) : 0;
    }

    void setTotals(qint64 cariId, Money borc, Money alacak, Money bakiye)
    {
        // Writes the three totals straight to the card with no ledger rows behind them. A delete
        // that subtracts from stored totals can then be told apart from one that re-sums the
        // ledger.
        runPosting(db(), [&] {
            Query q = db().query("update Cari set Borc=:Borc,Alacak=:Alacak,Bakiye=:Bakiye where ID=:ID");
            q.bind(":Borc", borc).bind(":Alacak", alacak).bind(":Bakiye", bakiye).bind(":ID", cariId);
            q.exec();
        });
    }

    // Dereferences the optional without a check, so it is only called for accounts the test
    // created.
    AccountTotals totals(qint64 cariId) { return *ReadAccountTotals(db(), cariId); }

    QDate storedDate(qint64 cariId)
    {
        Query q = db().query("select STarih from Cari where ID=:ID");
        q.bind(":ID", cariId);
        q.next();
        return q.date("STarih");
    }

    // Counts every Data row of every account; used to show that a refused delete removed nothing.
    qint64 rows() { return count("select count(*) from Data"); }
};

void expectTotals(const AccountTotals& t, Money borc, Money alacak, Money bakiye)
{
    EXPECT_EQ(borc, t.Borc);
    EXPECT_EQ(alacak, t.Alacak);
    EXPECT_EQ(bakiye, t.Bakiye);
}

} // namespace

TEST_F(StatementDeleteTest, AVoucherLeavesTheStoredTotalsLessItsAmount)
{
    struct Case {
        const char* name;
        QString tur;
        AccountSide side;
        Money amount;
        Money borc, alacak, bakiye;      // stored before
        Money borcAfter, alacakAfter, bakiyeAfter;
    };
    // Traced for the debit case: stored 500/200/300 less a 100 debit gives Borc 400, Alacak
    // unchanged at 200 and Bakiye 200. The credit case lowers Alacak to 100 and raises Bakiye to
    // 400. A zero amount leaves all three as stored.
    const std::vector<Case> cases = {
        {"debit", AccountMovementType::BorcDekontu, AccountSide::Borc, tl(100), tl(500), tl(200), tl(300), tl(400),
         tl(200), tl(200)},
        {"credit", AccountMovementType::AlacakDekontu, AccountSide::Alacak, tl(100), tl(500), tl(200), tl(300),
         tl(500), tl(100), tl(400)},
        {"zero", AccountMovementType::BorcDekontu, AccountSide::Borc, tl(0), tl(500), tl(200), tl(300), tl(500),
         tl(200), tl(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra 7 TL debit stays in the ledger but never shows in the expected totals, which
        // are the stored ones less the deleted amount only.
        const qint64 cari = account(c.name, tl(0), tl(0), tl(0));
        const qint64 other = voucher(cari, AccountMovementType::BorcDekontu, AccountSide::Borc, tl(7));
        const qint64 id = voucher(cari, c.tur, c.side, c.amount);
        // The stored totals as they are when the delete runs, not as any
        // list showed them before.
        setTotals(cari, c.borc, c.alacak, c.bakiye);

        // One row is deleted. The date passed in is not written to the card, which keeps STarih
        // 2026-01-02.
        EXPECT_EQ(1, DeleteStatementVoucher(db(), id, QDate(2026, 12, 24)));
        expectTotals(totals(cari), c.borcAfter, c.alacakAfter, c.bakiyeAfter);
        EXPECT_EQ(QDate(2026, 1, 2), storedDate(cari)) << "the last movement date stays";
        EXPECT_FALSE(ReadStatementRow(db(), id).has_value());
        EXPECT_TRUE(ReadStatementRow(db(), other).has_value());
    }
}

TEST_F(StatementDeleteTest, ATransferGoesWithItsPairFromEitherSide)
{
    // Both accounts start at zero. B gets a 40 debit and the two transfers, so its ledger sums are
    // known, while A's totals are overwritten below.
    const qint64 a = account("A", tl(0), tl(0), tl(0));
    const qint64 b = account("B", tl(0), tl(0), tl(0));
    const qint64 debit = voucher(b, AccountMovementType::BorcDekontu, AccountSide::Borc, tl(40));
    const qint64 first = transfer(a, b, tl(100));  // A gives: A's row Alacak 100, B's row Borc 100
    const qint64 second = transfer(b, a, tl(30));  // B gives
    // A row of another kind that happens to carry the same number survives.
    runPosting(db(), [&] {
        // Same Kod as the first transfer but no VirCariID, so the delete must not take it for the
        // partner row.
        Query q = db().query("insert into Data (CariID,Tur,Borc,Kod) values (:CariID,'Borç Dekontu',5,:Kod)");
        q.bind(":CariID", a).bind(":Kod", first);
        q.exec();
    });
    const qint64 stranger = db().lastInsertId();
    // A's stored 1000/600/400 have no ledger behind them, so A's result shows subtraction and B's
    // shows a fresh sum.
    setTotals(a, tl(1000), tl(600), tl(400));

    // From the giving side: A's totals lose its credit row, B is summed.
    EXPECT_EQ(2, DeleteStatementVoucher(db(), rowOf(a, first), QDate(2026, 12, 24)));
    EXPECT_EQ(0, rowOf(a, first));
    EXPECT_EQ(0, rowOf(b, first));
    // Traced: A's Alacak 600 less 100 is 500, and its Bakiye 400 plus 100 is 500. B's ledger now
    // holds the 40 debit and the second transfer's 30 credit, giving 40/30/10.
    expectTotals(totals(a), tl(1000), tl(500), tl(500));
    expectTotals(totals(b), tl(40), tl(30), tl(10));
    // The re-summed partner takes the date passed to the delete, unlike the card in the
    // single-voucher test.
    EXPECT_EQ(QDate(2026, 12, 24), storedDate(b));
    EXPECT_TRUE(ReadStatementRow(db(), stranger).has_value());

    // From the receiving side of the second: A's debit row, B summed again.
    EXPECT_EQ(2, DeleteStatementVoucher(db(), rowOf(a, second), QDate(2026, 12, 24)));
    EXPECT_EQ(0, rowOf(b, second));
    // A's own row in the second transfer is a 30 debit, so Borc 1000 becomes 970 and Bakiye 500
    // becomes 470. B is left with only its 40 debit.
    expectTotals(totals(a), tl(970), tl(500), tl(470));
    expectTotals(totals(b), tl(40), tl(0), tl(40));
    EXPECT_TRUE(ReadStatementRow(db(), debit).has_value());
}

TEST_F(StatementDeleteTest, ADeleteThatFindsNoRowWritesNothing)
{
    // A's stored 500/0/500 must come through all three attempts untouched.
    const qint64 a = account("A", tl(500), tl(0), tl(500));
    const qint64 b = account("B", tl(0), tl(0), tl(0));
    qint64 unpaired = 0, invoiceRow = 0;
    runPosting(db(), [&] {
        // A transfer row without its pair code, and an invoice's row.
        Query q = db().query("insert into Data (CariID,Tur,Borc,VirCariID) values (:CariID,'Virman Borç Dekontu',"
                             "100,:VirCariID)");
        q.bind(":CariID", a).bind(":VirCariID", b);
        q.exec();
        unpaired = db().lastInsertId();
        Query f = db().query("insert into Data (CariID,Tur,Borc,FistKod) values (:CariID,'Satış Faturası',50,9)");
        f.bind(":CariID", a);
        f.exec();
        invoiceRow = db().lastInsertId();
    });
    // Counted after the two inserts, so the comparison covers only what the deletes do.
    const qint64 before = rows();
    // Three IDs the delete refuses: a transfer row with a partner but no pair code, a row linked
    // to an invoice by FistKod, and an ID no row has. Each returns 0 and leaves the row count and
    // both cards' totals as they were.
    for (const qint64 id : {unpaired, invoiceRow, qint64(9999)}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(0, DeleteStatementVoucher(db(), id, QDate(2026, 12, 24)));
        EXPECT_EQ(before, rows());
        expectTotals(totals(a), tl(500), tl(0), tl(500));
        expectTotals(totals(b), tl(0), tl(0), tl(0));
    }
}

TEST(AccountReceipt, LinesOfACollectionAndAPayment)
{
    // The balance is negative to show that the receipt keeps the sign, and the amount needs a
    // thousands separator.
    AccountReceipt r;
    r.company = QStringLiteral("KENDİ FİRMAM");
    r.printedAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
    r.cariId = 42;
    r.account = {QStringLiteral("ALİ VELİ TİCARET"), -tl(1234, 56)};
    r.amount = tl(1000);
    r.user = QStringLiteral("Yönetici");
    r.currency = QStringLiteral("₺");

    const QString h1 = QStringLiteral("---------------------------  TAHSİLAT MAKBUZU  --------------------------- ");
    const QString h2 = QStringLiteral("----------------------------  ÖDEME MAKBUZU  ----------------------------- ");
    // The divider is 74 dashes and a trailing space, the same 75 characters as each heading, which
    // the loop below checks.
    const QString d = QString(74, QLatin1Char('-')) + QLatin1Char(' ');
    for (const QString* line : {&h1, &h2, &d})
        EXPECT_EQ(75, line->size());
    EXPECT_EQ(h1, ReceiptHeading(ReceiptKind::Collection));
    EXPECT_EQ(h2, ReceiptHeading(ReceiptKind::Payment));

    // Traced: labels are padded with dots so each value starts at character 23, and both amount
    // labels put a space before the colon. The date is written day.month.year
    // hours:minutes:seconds. Amounts use a dot for thousands and a comma for decimals, then a
    // space and the currency.
    EXPECT_EQ(QStringList({
                  QStringLiteral("FIRMA : KENDİ FİRMAM"),
                  h1,
                  QStringLiteral("TARIH SAAT...........: 05.03.2026 09:07:03"),
                  QStringLiteral("CARİ NO..............: 42"),
                  QStringLiteral("CARİ ÜNVAN...........: ALİ VELİ TİCARET"),
                  QStringLiteral("TAHSIL EDILEN MIKTAR : 1.000,00 ₺"),
                  QStringLiteral("BAKIYE...............: -1.234,56 ₺"),
                  QStringLiteral("TAHSİL EDEN..........: Yönetici"),
                  d,
              }),
              AccountReceiptLines(ReceiptKind::Collection, r));
    // The payment receipt differs only in its heading, the amount label and the label of the user
    // line.
    EXPECT_EQ(QStringList({
                  QStringLiteral("FIRMA : KENDİ FİRMAM"),
                  h2,
                  QStringLiteral("TARIH SAAT...........: 05.03.2026 09:07:03"),
                  QStringLiteral("CARİ NO..............: 42"),
                  QStringLiteral("CARİ ÜNVAN...........: ALİ VELİ TİCARET"),
                  QStringLiteral("ÖDENEN MIKTAR....... : 1.000,00 ₺"),
                  QStringLiteral("BAKIYE...............: -1.234,56 ₺"),
                  QStringLiteral("ÖDEME YAPAN..........: Yönetici"),
                  d,
              }),
              AccountReceiptLines(ReceiptKind::Payment, r));
}

TEST(AccountReceipt, LinesOfAnInstalmentCollectionAndPayment)
{
    // planId 7 shows as the instalment number and kalan as the instalment balance, while the
    // account's own balance becomes the general balance.
    InstalmentReceipt r;
    r.company = QStringLiteral("KENDİ FİRMAM");
    r.printedAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
    r.cariId = 42;
    r.account = {QStringLiteral("ALİ VELİ TİCARET"), -tl(1234, 56)};
    r.amount = tl(400);
    r.user = QStringLiteral("Yönetici");
    r.currency = QStringLiteral("₺");
    r.planId = 7;
    r.kalan = tl(600);

    // Each receipt pads its labels to its own width: the collection's to
    // 26 characters with the ": ", the payment's to 23.
    const QStringList collection = InstalmentReceiptLines(ReceiptKind::Collection, r);
    EXPECT_EQ(QStringList({
                  QStringLiteral("FIRMA : KENDİ FİRMAM"),
                  ReceiptHeading(ReceiptKind::Collection),
                  QStringLiteral("TARIH SAAT..............: 05.03.2026 09:07:03"),
                  QStringLiteral("CARİ NO.................: 42"),
                  QStringLiteral("CARİ ÜNVAN..............: ALİ VELİ TİCARET"),
                  QStringLiteral("TAHSİLAT YAPILAN TAKSİT.: 7 NOLU TAKSİT."),
                  QStringLiteral("TAHSIL EDILEN MIKTAR....: 400,00 ₺"),
                  QStringLiteral("TAKSİT BAKIYE...........: 600,00 ₺"),
                  QStringLiteral("GENEL BAKIYE............: -1.234,56 ₺"),
                  QStringLiteral("TAHSİL EDEN.............: Yönetici"),
                  ReceiptClosingLine(),
              }),
              collection);
    const QStringList payment = InstalmentReceiptLines(ReceiptKind::Payment, r);
    EXPECT_EQ(QStringList({
                  QStringLiteral("FIRMA : KENDİ FİRMAM"),
                  ReceiptHeading(ReceiptKind::Payment),
                  QStringLiteral("TARIH SAAT...........: 05.03.2026 09:07:03"),
                  QStringLiteral("CARİ NO..............: 42"),
                  QStringLiteral("CARİ ÜNVAN...........: ALİ VELİ TİCARET"),
                  QStringLiteral("ÖDEME YAPILAN TAKSİT.: 7 NOLU TAKSİT."),
                  QStringLiteral("ÖDENEN MIKTAR....... : 400,00 ₺"),
                  QStringLiteral("TAKSİT BAKIYE........: 600,00 ₺"),
                  QStringLiteral("GENEL BAKIYE.........: -1.234,56 ₺"),
                  QStringLiteral("ÖDEME YAPAN..........: Yönetici"),
                  ReceiptClosingLine(),
              }),
              payment);
    // Indexes 2 to 9 are all the labelled lines, from the date to the user. The first ": " plus
    // two is the column where the value starts.
    for (int k = 2; k <= 9; ++k) {
        EXPECT_EQ(26, collection[k].indexOf(QStringLiteral(": ")) + 2) << k;
        EXPECT_EQ(23, payment[k].indexOf(QStringLiteral(": ")) + 2) << k;
    }
}

TEST_F(StatementDeleteTest, TheReceiptReadsTheStoredTitleAndBalance)
{
    const qint64 a = account("ALİ VELİ", tl(500), tl(0), tl(250, 50));
    // The stored Bakiye 250,50 is returned although Borc 500 and Alacak 0 would give another
    // figure, so the balance is read from the card, not worked out.
    const ReceiptAccount found = ReadReceiptAccount(db(), a);
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), found.unvan);
    EXPECT_EQ(tl(250, 50), found.bakiye);
    // No card: an empty title and a zero balance.
    const ReceiptAccount none = ReadReceiptAccount(db(), 9999);
    EXPECT_EQ(QString(), none.unvan);
    EXPECT_EQ(Money(), none.bakiye);
}
