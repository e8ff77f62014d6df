// The due settlement window and the surcharge calculator on a started main
// window, driven through their boxes and buttons.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "accounts/windows/DueSettlement.h"
#include "accounts/windows/StatementOperations.h"
#include "session/Session.h"
#include "store/Posting.h"
#include "ui/AmountBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// SetUp gives Ahmet a CLimit of 500. The risk-limit test expects that figure quoted in its
// question, after forcing Bakiye to 450 and settling a 100 row.
constexpr qint64 Ahmet = 1; // risk limit 500
constexpr qint64 Burak = 2;
// The question shown before a receipt is printed. Tests expect it once in messages whenever the
// receipt is offered, whether the answer is yes or no.
const QString PrinterReady = QStringLiteral("Yazıcı Hazır Mı ?");

// Builds a company file with two accounts and three description templates, logs in and starts the
// main window with Ahmet as the current account. It reroutes the receipt and invoice links into
// printed, so nothing is really printed or opened.
class DueSettlementWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap,CLimit,Borc,Alacak,Bakiye) values "
                    "(1,'AHMET','Aktif',500,0,0,0),(2,'BURAK','Aktif',0,0,0,0)");
            // Two templates are stored under TurID 2 and one under TurID 4. The template test
            // expects only the two TurID 2 ones for a collection, and a count of 2 once one is
            // deleted.
            db.exec("insert into Temp (TurID,Aciklama) values (2,'PEŞİN'),(2,'KAPORA'),(4,'ÖDEME')");
        });
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true;
        // The current account stays Ahmet throughout. The window for Burak's row is still titled
        // BURAK, so the settled row decides the account.
        main->session().CurrentAccountID = Ahmet;
        main->session().CurrentAccountUnvan = QStringLiteral("AHMET");
        main->session().CurrentAccountHesap = QStringLiteral("Aktif");
        // Records "cariId amount collection" instead of printing. For example, account 1, 250 and
        // a collection come out as "1 250,00 1", because the bool prints as 1.
        AccountStatementLinks().printReceipt = [this](Shell&, qint64 cariId, Money amount, bool collection) {
            printed << QStringLiteral("%1 %2 %3").arg(cariId).arg(amount.toGroupedText()).arg(collection);
        };
        AccountStatementLinks().goToInvoice = [this](qint64 kod) { printed << QStringLiteral("fatura %1").arg(kod); };
        // Clears startup messages so each test sees only the ones its own steps raise.
        messages.clear();
    }
    void TearDown() override
    {
        // The installed lambdas capture this fixture. They are reset so that no later call reaches
        // a destroyed fixture.
        AccountStatementLinks().printReceipt = nullptr;
        AccountStatementLinks().goToInvoice = nullptr;
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }

    // Inserts a row dated 2026-01-05 and due 2026-12-31, with the amount in the named column (Borc
    // or Alacak) and an optional FistKod. It then recomputes the account's balance inside the same
    // posting and returns the new ID. The column name is pasted into the SQL text, so only literal
    // column names are passed.
    qint64 dueRow(qint64 cariId, const char* tur, const char* column, int amount, std::optional<qint64> fistKod = {})
    {
        return runPosting(db(), [&] {
            Query q = db().query(QStringLiteral("insert into Data (Tarih,Saat,Tur,Aciklama,%1,VadeTarihi,CariID,FistKod) "
                                                "values ('2026-01-05','09:00:00',:Tur,'',:Tutar,'2026-12-31',:CariID,:FistKod)")
                                     .arg(QLatin1String(column)));
            q.bind(":Tur", QString::fromUtf8(tur)).bind(":Tutar", Money::fromParts(amount, 0));
            q.bind(":CariID", cariId).bind(":FistKod", fistKod);
            q.exec();
            // Taken straight after the insert so the ID is this row's, before the balance
            // recompute runs.
            const qint64 id = db().lastInsertId();
            RecomputeAccountBalance(db(), cariId);
            return id;
        });
    }

    // "Tur|Aciklama|Borc|Alacak|VadeTarihi|CariID" of every row.
    QStringList rows()
    {
        QStringList list;
        Query q = db().query("select * from Data order by ID");
        // Writes NULL for SQL nulls so that an empty description ("") and a missing amount or due
        // date stay distinguishable in the expected strings.
        auto orNull = [&](const char* c) { return q.isNull(c) ? QStringLiteral("NULL") : q.text(c); };
        while (q.next())
            list << QStringList{q.text("Tur"), q.text("Aciklama"), orNull("Borc"), orNull("Alacak"),
                                orNull("VadeTarihi"), QString::number(q.integer("CariID"))}
                        .join(u'|');
        return list;
    }

    // Dereferences the totals unchecked, so the account must exist.
    QString bakiye(qint64 cariId) { return ReadAccountTotals(db(), cariId)->Bakiye.toGroupedText(); }

    // Registers the check for the next active TForm4. SettleDueRow opens that window, so window
    // checks go in act and database checks go after SettleDueRow returns. shown proves the window
    // appeared at all.
    void inSettlement(std::function<void(TForm4&)> act)
    {
        whenShownActive<TForm4>([this, act](TForm4& w) {
            shown = true;
            act(w);
        });
    }

    // Reads column 0 of the template grid and sorts it, so expectations do not depend on the
    // grid's order.
    static QStringList templates(const TForm4& w)
    {
        QStringList list;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            list << w.DBGrid1->item(r, 0)->text();
        list.sort();
        return list;
    }

    std::unique_ptr<TForm1> main;
    bool shown = false;
    QStringList printed;
};

} // namespace

TEST_F(DueSettlementWindow, ADueDebitIsCollectedThroughTheWindowAndTheReceiptOffered)
{
    const qint64 due = dueRow(Ahmet, "Borç Dekontu", "Borc", 250);
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    inSettlement([&](TForm4& w) {
        EXPECT_EQ("Cari Hesaba Tahsilat Ekle ( AHMET )", w.windowTitle());
        // The default description carries the row's ID and today's date in dd.MM.yyyy.
        EXPECT_EQ(QStringLiteral("--( %1 ) İŞLEM NOLU BORÇ  %2  TARİHİNDE TAHSİL EDİLDİ--").arg(due).arg(today),
                  w.ComboBox1->text());
        // The amount comes from the due row and is locked, the receipt box is forced on, and the
        // due date picker shows the row's 2026-12-31.
        EXPECT_EQ("250,00 ₺", w.DBEdit1->text());
        EXPECT_FALSE(w.DBEdit1->isEnabled());
        EXPECT_TRUE(w.CheckBox1->isChecked());
        EXPECT_FALSE(w.CheckBox1->isEnabled());
        EXPECT_EQ(QDate(2026, 12, 31), w.DateTimePicker3->date());
        EXPECT_EQ(TForm4::NarrowWidth, w.width());
        // Button1 opens an explanatory popup, which is hidden before typing continues.
        click(w.Button1);
        EXPECT_TRUE(w.PopupNotifier1->isVisible());
        EXPECT_EQ("TAHSİLAT NEDİR?", w.PopupTitle->text());
        w.PopupNotifier1->hide();

        w.ComboBox1->clear();
        // Typed text is upper-cased and the quote and exclamation mark are dropped: "peşin'!
        // ödendi" becomes "PEŞİN ÖDENDİ".
        typeKeys(w.ComboBox1, "peşin'! ödendi");
        EXPECT_EQ("PEŞİN ÖDENDİ", w.ComboBox1->text());
        click(w.BitBtn2);
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    SettleDueRow(*main, due);
    ASSERT_TRUE(shown);
    // Settling writes a Tahsilat Dekontu of 250 on the Alacak side with no due date. It also
    // clears the original row's due date, which now reads NULL.
    EXPECT_EQ((QStringList{"Borç Dekontu||250|NULL|NULL|1", "Tahsilat Dekontu|PEŞİN ÖDENDİ|NULL|250|NULL|1"}),
              rows());
    // The debit of 250 and the collection of 250 cancel: 250 − 250 = 0,00.
    EXPECT_EQ("0,00", bakiye(Ahmet));
    EXPECT_EQ(QStringList{PrinterReady}, messages);
    // The receipt question is answered yes here, so the receipt link is called once.
    EXPECT_EQ(QStringList{"1 250,00 1"}, printed);
}

TEST_F(DueSettlementWindow, TheReceiptQuestionFollowsTheIniKeyOfTheKind)
{
    // Setting this ini key to 0 turns the receipt question off for payments, so no message is
    // raised after settling Burak's credit row.
    main->session().ini().WriteSettingInt("mak", "om", 0);
    const qint64 paid = dueRow(Burak, "Alacak Dekontu", "Alacak", 80);
    inSettlement([&](TForm4& w) {
        EXPECT_EQ("Cari Hesaba Ödeme Ekle ( BURAK )", w.windowTitle());
        click(w.BitBtn2);
    });
    SettleDueRow(*main, paid);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // Section 0 of a rows() entry is Tur.
    EXPECT_EQ("Ödeme Dekontu", rows().last().section('|', 0, 0));
    EXPECT_EQ("0,00", bakiye(Burak));

    // The collection's key is missing: it counts as 1. Cancel prints nothing.
    shown = false;
    // Answers no to the receipt question. The question still appears, nothing is printed, and the
    // collection row is still written.
    confirmAnswer = false;
    const qint64 collected = dueRow(Burak, "Borç Dekontu", "Borc", 30);
    inSettlement([&](TForm4& w) { click(w.BitBtn2); });
    SettleDueRow(*main, collected);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringList{PrinterReady}, messages);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ("Tahsilat Dekontu", rows().last().section('|', 0, 0));
}

TEST_F(DueSettlementWindow, APaymentOverTheRiskLimitAnsweredCancelWritesNothing)
{
    const qint64 due = dueRow(Ahmet, "Alacak Dekontu", "Alacak", 100);
    // Bakiye is written directly without a recompute, so the limit check reads 450. A 100 payment
    // makes 550, which is over 500.
    runPosting(db(), [&] { db().exec("update Cari set Bakiye=450 where ID=1"); });
    const QStringList before = rows();
    // A no to the risk question rejects the window and leaves every row as it was.
    confirmAnswer = false;
    inSettlement([&](TForm4& w) {
        click(w.BitBtn2);
        EXPECT_EQ(QDialog::Rejected, w.result());
    });
    SettleDueRow(*main, due);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringList{"Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti \"500\" Aşılıyor Devam Edilsin Mi?"},
              messages);
    EXPECT_EQ(before, rows());
}

TEST_F(DueSettlementWindow, ATemplateDeletedBeforeSavingStillSettlesTheOpenedRow)
{
    // Burak's row checks that settling Ahmet's row leaves it alone. It keeps its due date and its
    // balance of 70.
    dueRow(Burak, "Borç Dekontu", "Borc", 70);
    const qint64 due = dueRow(Ahmet, "Borç Dekontu", "Borc", 250);
    inSettlement([&](TForm4& w) {
        // Ctrl+Shift in the description box opens the template list and widens the window.
        QTest::keyClick(w.ComboBox1, Qt::Key_Shift, Qt::ControlModifier);
        ASSERT_TRUE(w.templateListOpen());
        EXPECT_EQ(TForm4::WideWidth, w.width());
        w.ComboBox1->clear();
        EXPECT_EQ((QStringList{"KAPORA", "PEŞİN"}), templates(w)); // the collection's templates only
        // Typing narrows the list to templates starting with K. Return copies the choice into the
        // description box.
        typeKeys(w.ComboBox1, "K");
        EXPECT_EQ(QStringList{"KAPORA"}, templates(w));
        QTest::keyClick(w.ComboBox1, Qt::Key_Return);
        EXPECT_EQ("KAPORA", w.ComboBox1->text());

        // The statement moves to another account's row while the list is
        // reloaded after the delete.
        main->session().CurrentAccountID = Burak;
        w.DBGrid1->setCurrentCell(0, 0);
        click(w.BitBtn4);
        EXPECT_EQ(QStringList{"PEŞİN"}, templates(w));
        click(w.BitBtn2);
    });
    SettleDueRow(*main, due);
    ASSERT_TRUE(shown);
    EXPECT_EQ((QStringList{"Borç Dekontu||70|NULL|2026-12-31|2", "Borç Dekontu||250|NULL|NULL|1",
                           "Tahsilat Dekontu|KAPORA|NULL|250|NULL|1"}),
              rows());
    EXPECT_EQ("0,00", bakiye(Ahmet));
    EXPECT_EQ("70,00", bakiye(Burak));
    // Three templates minus the deleted one leaves 2.
    EXPECT_EQ(2, db().scalarInt("select count(*) from Temp"));
}

TEST_F(DueSettlementWindow, AnInvoicesRowIsReferredToTheInvoiceAndOtherRowsOpenNothing)
{
    // FistKod 41 marks an invoice row. Instead of opening the window, SettleDueRow asks, and a yes
    // calls goToInvoice with 41.
    const qint64 invoiced = dueRow(Ahmet, "Borç Dekontu", "Borc", 250, 41);
    SettleDueRow(*main, invoiced);
    EXPECT_EQ(QStringList{"Bu Kayıt Faturadan Oluşturulmuş. Tahsilat/Ödeme İçin Fatura Kaydına Gidilsin Mi?"},
              messages);
    EXPECT_EQ(QStringList{"fatura 41"}, printed);

    messages.clear();
    printed.clear();
    // A no to the invoice question calls nothing.
    confirmAnswer = false;
    SettleDueRow(*main, invoiced);
    EXPECT_TRUE(printed.isEmpty());

    // No window opens for these (an unexpected window fails the test).
    messages.clear();
    // None of these rows is settled: a debit kind with its amount on Alacak, a kind other than a
    // debit or credit note, a debit whose due date is set to NULL, and the missing ID 999. They
    // raise no message and change no row.
    const qint64 wrongSide = dueRow(Ahmet, "Borç Dekontu", "Alacak", 10);
    const qint64 otherKind = dueRow(Ahmet, "Tahsilat Dekontu", "Alacak", 10);
    const qint64 noDue = dueRow(Ahmet, "Borç Dekontu", "Borc", 10);
    runPosting(db(), [&] { Query q = db().query("update Data set VadeTarihi=NULL where ID=:ID"); q.bind(":ID", noDue).exec(); });
    const QStringList before = rows();
    for (qint64 id : {wrongSide, otherKind, noDue, qint64(999)})
        SettleDueRow(*main, id);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(before, rows());
}

TEST_F(DueSettlementWindow, TheCalculatorCountsCalendarDaysAndAddsTheSurcharge)
{
    bool ran = false;
    // Opened with a due date 30 days ahead and 1000, at the default rate of 1,5. The expected
    // totals fit a monthly percentage over 30-day months: 1000 × 1,5% × 30/30 = 15 gives 1.015,00,
    // and 500 × 3% × 60/30 = 30 gives 530,00.
    whenShownActive<SurchargeCalculator>([&](SurchargeCalculator& w) {
        ran = true;
        EXPECT_EQ("Vade Farkı Hesapla", w.windowTitle());
        EXPECT_EQ("1,5", w.DBEdit1->text());
        EXPECT_EQ("Gün", w.Label12->text());
        click(w.BitBtn13);
        EXPECT_EQ("30 Gün", w.Label12->text());
        EXPECT_EQ("1.015,00 ₺", w.DBEdit3->text());
        // After a calculation the button stays disabled until an input changes.
        EXPECT_FALSE(w.BitBtn13->isEnabled());

        // Any input enables it again; an empty rate counts as 0.
        w.DateTimePicker1->setDate(QDate::currentDate());
        EXPECT_TRUE(w.BitBtn13->isEnabled());
        click(w.BitBtn13);
        EXPECT_EQ("0 Gün", w.Label12->text());
        EXPECT_EQ("1.000,00 ₺", w.DBEdit3->text());
        w.DateTimePicker1->setDate(QDate::currentDate().addDays(30));
        // An empty rate counts as 0, so 30 days still gives 1.000,00.
        w.DBEdit1->clear();
        click(w.BitBtn13);
        EXPECT_EQ("1.000,00 ₺", w.DBEdit3->text());
        EXPECT_FALSE(w.BitBtn13->isEnabled());
        typeNumber(w.DBEdit2, "2000");
        EXPECT_TRUE(w.BitBtn13->isEnabled());
    });
    OpenSurchargeCalculator(*main, QDate::currentDate().addDays(30), Money::fromParts(1000, 0));
    ASSERT_TRUE(ran);

    // Opened with a rate and an amount of its own; the next opening from
    // the due list is at 1,5 again.
    ran = false;
    whenShownActive<SurchargeCalculator>([&](SurchargeCalculator& w) {
        ran = true;
        EXPECT_EQ("3", w.DBEdit1->text());
        click(w.BitBtn13);
        EXPECT_EQ("60 Gün", w.Label12->text());
        EXPECT_EQ("530,00 ₺", w.DBEdit3->text());
    });
    OpenSurchargeCalculator(*main, QDate::currentDate().addDays(60), Money::fromParts(500, 0), Money::fromParts(3, 0));
    ASSERT_TRUE(ran);
    whenShownActive<SurchargeCalculator>([&](SurchargeCalculator& w) { EXPECT_EQ("1,5", w.DBEdit1->text()); });
    // Opened without a date, an amount or a rate, the window shows 1,5, so the rate of 3 from the
    // previous opening is not carried over.
    OpenSurchargeCalculator(*main, std::nullopt, std::nullopt);
}
