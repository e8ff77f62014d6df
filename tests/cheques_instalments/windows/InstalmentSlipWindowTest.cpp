// The line window on a started main window, driven through its boxes and
// buttons: a new instalment and a change, the plan-total questions, the
// amount refusals, the due date box, the boxes' keys, templates and a save
// that fails.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "cheques_instalments/windows/InstalmentSlipWindow.h"
#include "session/Session.h"
#include "ui/AmountBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The question expected when a new instalment would push the plan's rows past the 1000 ₺ total;
// the fixture's four rows of 250 already reach it, so any added amount raises it.
const QString Exceeded = QStringLiteral("Taksit Toplam Tutarı Olan \"1000 ₺\" Aşılıyor. Devam Edilsin mi?");
// The question expected when a change lowers the rows' sum under the 1000 ₺ plan total, e.g. row
// 12 going from 250 to 200 leaves 950.
const QString Reduced = QStringLiteral("Taksit Toplam Tutarı Olan 1000 ₺'den Düşülüyor. Devam Edilsin mi?");

// Account 5 "ALİ VELİ" with a debit plan 1 of 1.000,00: instalments 11..14
// of 250,00, row 14 without a due date; a template of an account voucher
// (TurID 1) is saved already.
class InstalmentSlipWindowTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // The company file is built before logging in and starting, so the main window opens on
        // this data.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ'),(6,'BAŞKA')");
            db.exec("insert into Taksit (ID,Tarih,Saat,TakSayisi,Borc,CariID) values "
                    "(1,'2026-12-01','10:00:00',4,1000,5)");
            db.exec("insert into Taksitler (ID,TaksitNo,Tarih,Saat,Tur,Aciklama,Borc,Vade,CariID,TaksitID) values "
                    "(11,1,'2026-12-01','10:00:00','Borç Dekontu','',250,'2026-12-31',5,1),"
                    "(12,2,'2026-12-01','10:00:00','Borç Dekontu','ikinci',250,'2027-01-31',5,1),"
                    "(13,3,'2026-12-01','10:00:00','Borç Dekontu','',250,'2027-02-28',5,1),"
                    "(14,4,'2026-12-01','10:00:00','Borç Dekontu','',250,NULL,5,1)");
            db.exec("insert into Temp (TurID,Aciklama) values (1,'KİRA')");
            // Brings account 5's stored totals in line with the inserted plan, so accountDebt(5)
            // starts at 1000 and a saved 100 shows as 1100.
            RecomputeAccountBalance(db, 5);
        });
        logIn("admin", "admin");
        main = start();
        // On a failed start, the collected messages are printed to show why.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // The account list stands on another account: rows keep the plan's.
        main->session().CurrentAccountID = 6;
        // Startup messages are dropped so each test counts only the questions and refusals its own
        // steps cause.
        messages.clear();
    }

    Database& db() { return *main->session().db(); }

    // What the person does in the window, shown and active as on the screen.
    void inWindow(std::function<void(TFormTaksitDekont&)> act)
    {
        // The lambda holds its own copy of act, so the caller's std::function may go out of scope
        // before the window appears; the act is registered before the OpenInstalmentSlip call that
        // shows the window.
        whenShownActive<TFormTaksitDekont>([act](TFormTaksitDekont& w) { act(w); });
    }

    // "TaksitNo|Tur|Aciklama|Borc|Alacak|Vade|CariID|TaksitID" of row `id`.
    QString row(qint64 id)
    {
        Query q = db().query("select * from Taksitler where ID=:ID");
        q.bind(":ID", id);
        // A missing row reads as "none" rather than failing, so a test can tell an absent row from
        // a wrong one.
        if (!q.next())
            return QStringLiteral("none");
        QStringList cells;
        for (const char* c : {"TaksitNo", "Tur", "Aciklama", "Borc", "Alacak", "Vade", "CariID", "TaksitID"})
            cells << (q.isNull(c) ? QStringLiteral("NULL") : q.text(c));
        return cells.join(QLatin1Char('|'));
    }

    qint64 rowCount() { return db().scalarInt("select count(*) from Taksitler"); }
    Money accountDebt(qint64 id) { return ReadAccountTotals(db(), id)->Borc; }

    // Press and release are both sent because the window only closes on the release, as the
    // amount-refusal test shows.
    static void releaseEscape(QWidget* w)
    {
        QTest::keyPress(w, Qt::Key_Escape);
        QTest::keyRelease(w, Qt::Key_Escape);
    }

    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(InstalmentSlipWindowTest, ANewInstalmentOverThePlanTotalIsAskedAboutAndSaved)
{
    const QString today = main->session().today().toString(Qt::ISODate);
    inWindow([&](TFormTaksitDekont& w) {
        EXPECT_EQ(QStringLiteral("Yeni Taksit Ekle"), w.windowTitle());
        EXPECT_EQ(InstalmentSlipOperation::NewBorc, w.CurrentSlipOperation);
        EXPECT_TRUE(w.CheckBoxVadeTarihiniSil->isHidden());
        // A new instalment starts with both the operation date and the due date set to the
        // session's today.
        EXPECT_EQ(main->session().today(), w.DateTimePicker1->date());
        EXPECT_EQ(main->session().today(), w.DateTimePicker3->date());
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        EXPECT_FALSE(w.DBEdit1->value());
        EXPECT_EQ(w.DBEdit1, QApplication::focusWidget());
        // Every template, whatever its operation.
        ASSERT_EQ(1, w.DBGrid1->rowCount());
        EXPECT_EQ(QStringLiteral("KİRA"), w.DBGrid1->item(0, 0)->text());

        // The number takes digits only; dates take no typing; the
        // description turns "'" and "!" into a double quote.
        w.Edit2->setFocus();
        // The "a" is dropped, so the number box holds "12", which becomes the saved row's
        // TaksitNo.
        QTest::keyClicks(w.Edit2, "1a2");
        EXPECT_EQ(QStringLiteral("12"), w.Edit2->text());
        w.DateTimePicker1->setFocus();
        QTest::keyClicks(w.DateTimePicker1, "7");
        EXPECT_EQ(main->session().today(), w.DateTimePicker1->date());
        w.Edit1->setFocus();
        typeKeys(w.Edit1, QStringLiteral("Ek'taksit!"));
        EXPECT_EQ(QStringLiteral("Ek\"taksit\""), w.Edit1->text());
        // With CheckBox2 ticked, the description is also kept as a template, checked in Temp after
        // the save.
        w.CheckBox2->setChecked(true);

        typeNumber(w.DBEdit1, "100");
        confirmAnswer = false;
        // Cancel on the plan-total question leaves the window open with nothing written, so the
        // second click below asks again.
        click(w.BitBtn2);
        EXPECT_EQ(QStringList{Exceeded}, messages);
        EXPECT_FALSE(w.isHidden()) << "Cancel keeps the window open";
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        EXPECT_EQ(4, rowCount());

        confirmAnswer = true;
        click(w.BitBtn2);
    });
    // Plan 1, line id 0 for a new row, and a plan not held unbalanced; the result is the saved
    // row's ID, or empty when nothing was saved.
    const std::optional<qint64> saved = OpenInstalmentSlip(*main, 1, 0, false);
    ASSERT_TRUE(saved);
    // The question appears twice: once for the cancelled click and once for the confirmed one.
    EXPECT_EQ(QStringList({Exceeded, Exceeded}), messages);
    // Only the amount column is filled, Alacak stays NULL, and the due date is today's because the
    // picker was never changed.
    EXPECT_EQ(QStringLiteral("12|Borç Dekontu|Ek\"taksit\"|100|NULL|%1|5|1").arg(today), row(*saved));
    // 1000 of the four rows plus the new 100 gives 1100 on account 5, while account 6, the list's
    // current account, stays at zero.
    EXPECT_EQ(Money::fromParts(1100, 0), accountDebt(5));
    EXPECT_EQ(Money(), accountDebt(6));
    EXPECT_EQ(QStringLiteral("Ek\"taksit\""), db().scalarText("select Aciklama from Temp where TurID=9"));
}

TEST_F(InstalmentSlipWindowTest, NoPlanTotalQuestionOnAnAdditionToAnUnbalancedPlan)
{
    inWindow([&](TFormTaksitDekont& w) {
        typeNumber(w.DBEdit1, "100");
        click(w.BitBtn2);
    });
    // The last argument holds the plan as unbalanced, so the 100 that takes the sum to 1100 is
    // saved without the Exceeded question and a fifth row appears.
    EXPECT_TRUE(OpenInstalmentSlip(*main, 1, 0, true));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(5, rowCount());
}

TEST_F(InstalmentSlipWindowTest, TheAmountRefusalsKeepTheWindowOpenAndEscapeLeaves)
{
    inWindow([&](TFormTaksitDekont& w) {
        click(w.BitBtn2);
        // An empty amount is refused outright with one message and no question; the button stays
        // enabled for another try.
        EXPECT_EQ(QStringList{"Tutar Kısmı Boş!"}, messages);
        EXPECT_TRUE(w.BitBtn2->isEnabled());

        // 0 is asked about first; Cancel stops there.
        typeNumber(w.DBEdit1, "0");
        confirmAnswer = false;
        click(w.BitBtn2);
        EXPECT_EQ(QStringLiteral("Tutar \"0\" Devam Edilsin Mi?"), messages.last());
        // The refusal plus the zero question make two messages; Cancel stops before the plan-total
        // check could add a third.
        EXPECT_EQ(2, messages.size());
        EXPECT_FALSE(w.isHidden());
        EXPECT_TRUE(w.BitBtn2->isEnabled());

        // Escape leaves only once the key is let go.
        QTest::keyPress(w.DBEdit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isHidden());
        QTest::keyRelease(w.DBEdit1, Qt::Key_Escape);
        EXPECT_TRUE(w.isHidden());
    });
    // Leaving by Escape returns no ID, and the plan keeps its four rows.
    EXPECT_FALSE(OpenInstalmentSlip(*main, 1, 0, false));
    EXPECT_EQ(4, rowCount());
}

TEST_F(InstalmentSlipWindowTest, AChangeShowsTheRowAndItsDueDateBox)
{
    // A row without a due date: "Vade Tarihi Yok" ticked keeps it empty;
    // the same amount asks nothing.
    inWindow([&](TFormTaksitDekont& w) {
        // On a row without a due date the box offers "Vade Tarihi Yok" and the picker shows today
        // as a placeholder.
        EXPECT_EQ(QStringLiteral("Vade Tarihi Yok"), w.CheckBoxVadeTarihiniSil->text());
        EXPECT_EQ(main->session().today(), w.DateTimePicker3->date());
        w.CheckBoxVadeTarihiniSil->click();
        EXPECT_EQ(main->session().today(), w.DateTimePicker3->date()) << "the screen does not change";
        click(w.BitBtn2);
    });
    // Opening row 14 returns its own ID; the unchanged 250 keeps the sum at 1000, so no question
    // is asked and Vade stays NULL.
    EXPECT_EQ(std::optional<qint64>(14), OpenInstalmentSlip(*main, 1, 14, false));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(QStringLiteral("4|Borç Dekontu||250|NULL|NULL|5|1"), row(14));

    // Left unticked, the row gets the picker's date (today).
    inWindow([&](TFormTaksitDekont& w) { click(w.BitBtn2); });
    // The box is unticked this time, so the placeholder today is written as the due date.
    EXPECT_TRUE(OpenInstalmentSlip(*main, 1, 14, false));
    EXPECT_EQ(QStringLiteral("4|Borç Dekontu||250|NULL|%1|5|1").arg(main->session().today().toString(Qt::ISODate)),
              row(14));

    // A row with a due date: the box clears it and brings it back.
    inWindow([&](TFormTaksitDekont& w) {
        EXPECT_EQ(QStringLiteral("Taksit Değiştir"), w.windowTitle());
        EXPECT_EQ(InstalmentSlipOperation::Change, w.CurrentSlipOperation);
        EXPECT_EQ(QStringLiteral("2"), w.Edit2->text());
        EXPECT_EQ(QStringLiteral("ikinci"), w.Edit1->text());
        EXPECT_EQ(Money::fromParts(250, 0), w.DBEdit1->value());
        EXPECT_EQ(QDate(2026, 12, 1), w.DateTimePicker1->date());
        EXPECT_EQ(QTime(10, 0), w.DateTimePicker2->time());
        EXPECT_FALSE(w.CheckBoxVadeTarihiniSil->isHidden());
        EXPECT_EQ(QStringLiteral("Vade Tarihini Sil"), w.CheckBoxVadeTarihiniSil->text());
        EXPECT_EQ(QDate(2027, 1, 31), w.DateTimePicker3->date());

        w.CheckBoxVadeTarihiniSil->click();
        // Ticking shows "YOK" and disables the picker; unticking restores the row's own date
        // 2027-01-31 rather than today.
        EXPECT_EQ(QStringLiteral("YOK"), w.DateTimePicker3->text());
        EXPECT_FALSE(w.DateTimePicker3->isEnabled());
        w.CheckBoxVadeTarihiniSil->click();
        EXPECT_EQ(QDate(2027, 1, 31), w.DateTimePicker3->date());
        EXPECT_TRUE(w.DateTimePicker3->isEnabled());

        // Down to 200: the second question, asked on a change even while
        // the plan is held unbalanced; OK saves.
        typeNumber(w.DBEdit1, "200");
        click(w.BitBtn2);
    });
    // Row 12 from 250 to 200 drops the sum to 950, so Reduced is asked even though the plan is
    // held unbalanced, and OK saves it with its due date kept.
    EXPECT_EQ(std::optional<qint64>(12), OpenInstalmentSlip(*main, 1, 12, true));
    EXPECT_EQ(QStringList{Reduced}, messages);
    EXPECT_EQ(QStringLiteral("2|Borç Dekontu|ikinci|200|NULL|2027-01-31|5|1"), row(12));
}

TEST_F(InstalmentSlipWindowTest, AFailedSaveIsToldAndLeavesTheWindowOpenWithNothingWritten)
{
    runPosting(db(), [&] {
        // The trigger makes every insert into Taksitler abort, so the save of a new row fails
        // inside its transaction.
        db().exec("create trigger NoRow before insert on Taksitler begin select raise(abort,'disk dolu'); end");
    });
    const Money debt = accountDebt(5);
    inWindow([&](TFormTaksitDekont& w) {
        typeNumber(w.DBEdit1, "100");
        w.Edit1->setText(QStringLiteral("ek"));
        click(w.BitBtn2);
        // Two messages: the Exceeded question, answered yes, since 100 goes past the 1000 total,
        // then the failure report.
        EXPECT_EQ(2, messages.size()) << messages.join(" | ").toStdString();
        EXPECT_TRUE(messages.last().startsWith(Shell::FailureLead)) << messages.last().toStdString();
        EXPECT_FALSE(w.isHidden());
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        // The typed description survives the failure, so the person can retry or cancel without
        // retyping.
        EXPECT_EQ(QStringLiteral("ek"), w.Edit1->text());
        click(w.BitBtn1);
    });
    EXPECT_FALSE(OpenInstalmentSlip(*main, 1, 0, false));
    EXPECT_EQ(4, rowCount());
    EXPECT_EQ(debt, accountDebt(5));
    // The failed save leaves no transaction open, and the row count and account debt are
    // unchanged.
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(InstalmentSlipWindowTest, TemplatesFollowTheDescriptionAndCanBeDeleted)
{
    inWindow([&](TFormTaksitDekont& w) {
        w.Edit1->setText(QStringLiteral("X"));
        // Typing "X" filters the template grid to descriptions matching it, which hides "KİRA".
        EXPECT_EQ(0, w.DBGrid1->rowCount());
        // This item brings every template back regardless of the description.
        w.MenuItem1->trigger();
        ASSERT_EQ(1, w.DBGrid1->rowCount());
        emit w.DBGrid1->cellDoubleClicked(0, 0);
        EXPECT_EQ(QStringLiteral("KİRA"), w.Edit1->text());
        w.DBGrid1->setCurrentCell(0, 0);
        // Deleting the selected template removes it from the grid and from Temp, even though the
        // window is then cancelled.
        click(w.BitBtn4);
        EXPECT_EQ(0, w.DBGrid1->rowCount());
        click(w.BitBtn1);
    });
    EXPECT_FALSE(OpenInstalmentSlip(*main, 1, 0, false));
    EXPECT_EQ(0, db().scalarInt("select count(*) from Temp"));
}

TEST_F(InstalmentSlipWindowTest, ASettlementRowOrAPlanThatIsGoneOpensNothing)
{
    runPosting(db(), [&] {
        // Row 15 is a cash collection on plan 1, a settlement rather than an instalment, so the
        // slip window cannot open it.
        db().exec("insert into Taksitler (ID,Kod,Tarih,Tur,Alacak,CariID,TaksitID,KasaKod) values "
                  "(15,1,'2026-12-05','Nakit Tahsilat',100,5,1,0)");
    });
    main->session().reporter().ReportShowFlag = true; // error reports come as messages
    EXPECT_FALSE(OpenInstalmentSlip(*main, 1, 15, false));
    EXPECT_FALSE(OpenInstalmentSlip(*main, 9, 0, false));
    // One error report for the settlement row and one for the missing plan 9, both shown as
    // messages because of ReportShowFlag.
    EXPECT_EQ(2, messages.size());
}
