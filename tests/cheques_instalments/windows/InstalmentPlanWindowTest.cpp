// The plan window "TAKSİT" on a started main window: making and correcting
// the instalments, the checks of "Oluştur" and "Kaydet", the change of a
// plan, and the invoice plan made from the payment window inside the
// document's posting.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/DueSettlement.h"
#include "cash_bank/windows/TFormOdeme.h"
#include "cheques_instalments/InstalmentPlan.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "cheques_instalments/windows/InstalmentPlanWindow.h"
#include "session/Session.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/TForm11.h"
#include "store/Sequences.h"
#include "ui/AmountBox.h"
#include "ui/ListCommands.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Tests drive the instalment plan window TFormTaksit on a started main window, over a company file
// with one stock item and customer 2. SetUp seeds that file and installs the document and account
// lists. It also installs a PaymentWindows whose instalmentPlan hook opens the plan window for an
// invoice, then logs in and starts. Each test registers a whenShown or whenShownActive handler
// before opening the window; the handler works the window while it is up, and the opening call's
// result and the stored rows are checked afterwards. The helpers type the amount and count, edit
// an amount cell the way a person does, read a grid column, and save a one-item invoice so that
// the payment window appears.
constexpr qint64 Customer = 2;

class InstalmentPlanWindowTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,AlisFiyati,AlisKDV,KdvOrani,Barkod,"
                    "KritikAdet,KampanyaID) values (1,'ÇAY','Paket',100,'Dahil',80,'Dahil',18,'8690000000011',0,0)");
            db.exec("insert into Cari (ID,Unvan,Hesap) values (2,'ALİ VELİ','Aktif')");
        });
        // Installs the document and account lists, the payment windows and the document windows on
        // the main window. payments is kept as a member so saveInvoice hands the same
        // PaymentWindows to OpenNewDocument.
        installLists = [this](TForm1& m) {
            InstallDocumentLists(m);
            InstallAccountList(m);
            payments = std::make_unique<PaymentWindows>(m);
            // As the program links the payment window to the plan window.
            payments->instalmentPlan = [&m](const DocumentPaymentRequest& request, const QString& side) {
                // The hook maps the side text "Alacak" to PlanSide::Alacak and any other text to
                // Borc. It carries over the request's account, invoice code and amount, which
                // makes the window an invoice plan with a fixed amount.
                InstalmentPlanOpening opening;
                opening.side = side == QLatin1String("Alacak") ? PlanSide::Alacak : PlanSide::Borc;
                opening.cariId = request.cariId;
                opening.invoiceKod = request.code;
                opening.invoiceAmount = request.amount;
                return OpenInstalmentPlan(m, opening);
            };
            InstallDocumentWindows(m, DocumentWindowServices{payments.get(), nullptr});
        };
        logIn("admin", "admin");
        main = start();
        // Stops SetUp if the start failed, showing every message gathered so far.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // Cleared so each test sees only the messages its own steps produce.
        messages.clear();
    }
    void TearDown() override
    {
        // The main window is destroyed before the base fixture tears down.
        main.reset();
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }
    QString text(const char* sql) { return db().scalarText(sql); }
    qint64 scalar(const char* sql) { return db().scalarInt(sql); }

    // A new debit plan of the customer, the window driven by `act`.
    bool openNewPlan(std::function<void(TFormTaksit&)> act)
    {
        // The handler must be registered before the opening call. Only the account is set, and the
        // first test shows such a window labelled "Borç".
        whenShownActive<TFormTaksit>(std::move(act));
        InstalmentPlanOpening opening;
        opening.cariId = Customer;
        return OpenInstalmentPlan(*main, opening);
    }

    // Types `amount` and `count` and presses "Oluştur".
    static void make(TFormTaksit& w, const char* amount, const char* count)
    {
        typeNumber(w.DBEdit1, amount);
        typeNumber(w.Edit1, count);
        w.BitBtn1->click();
    }

    // Types `amount` into the amount cell of grid row `row` and posts it,
    // as a person does: the cell clicked, typed, the row left.
    static void typeInstalment(TFormTaksit& w, int row, const char* amount)
    {
        // Column 2 holds the amount. Making it current lays an AmountBox over the cell, and
        // selectAll makes the typed text replace the old amount.
        QAbstractItemModel* grid = w.DBGrid1->model();
        const QModelIndex cell = grid->index(row, 2);
        w.DBGrid1->setFocus();
        w.DBGrid1->setCurrentIndex(cell); // opens the cell's editor
        auto* editor = qobject_cast<AmountBox*>(w.DBGrid1->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(amount));
        // Leaves the row to post the edit: row 0 moves to row 1, any other row moves to row 0. For
        // example, editing row 2 moves to row 0.
        w.DBGrid1->setCurrentIndex(grid->index(row == 0 ? 1 : 0, 0));
    }

    // Returns the display text of column `col` for every row: 0 is the number, 1 the due date, 2
    // the amount.
    static QStringList column(const TFormTaksit& w, int col)
    {
        QStringList cells;
        QAbstractItemModel* grid = w.DBGrid1->model();
        for (int row = 0; row < grid->rowCount(); ++row)
            cells << grid->index(row, col).data().toString();
        return cells;
    }

    // A wholesale invoice of one tea (100,00) to ALİ VELİ saved; the
    // payment window that opens is driven by `pay`.
    void saveInvoice(std::function<void(TFormOdeme&)> pay)
    {
        // The payment handler is registered before the invoice handler. TForm11 gets customer 2,
        // stock number 1 entered with Return, and is saved through BitBtn4Click, which brings up
        // the payment window.
        whenShown<TFormOdeme>(std::move(pay));
        whenShown<TForm11>([](TForm11& w) {
            w.setAccount(Customer, QStringLiteral("ALİ VELİ"));
            w.EditStokNo->setText(QStringLiteral("1"));
            QTest::keyClick(w.EditStokNo, Qt::Key_Return);
            w.BitBtn4Click();
        });
        OpenNewDocument(*main, DocumentWindowServices{payments.get(), nullptr}, 2);
    }

    std::unique_ptr<PaymentWindows> payments;
    std::unique_ptr<TForm1> main;
};

} // namespace

// 100 split in 3 gives 33,33 each and a total of 99,99, one cent short, so Kaydet refuses.
// Correcting the last instalment to 33,34 makes the sums agree.
TEST_F(InstalmentPlanWindowTest, HundredInThreeIsRefusedUntilOneInstalmentIsCorrected)
{
    const bool saved = openNewPlan([this](TFormTaksit& w) {
        EXPECT_EQ(QStringLiteral("Cari Taksit Oluştur"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("Borç"), w.Label7->text());
        EXPECT_TRUE(w.BitBtn1->isEnabled());
        EXPECT_FALSE(w.BitBtn2->isEnabled());
        EXPECT_FALSE(w.DBGrid1->isEnabled());

        // After Oluştur, only Kaydet and the grid are usable. DBEdit2 shows the sum of the
        // instalments.
        make(w, "100", "3");
        EXPECT_FALSE(w.BitBtn1->isEnabled());
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        EXPECT_TRUE(w.DBGrid1->isEnabled());
        EXPECT_EQ((QStringList{"1", "2", "3"}), column(w, 0));
        EXPECT_EQ(QStringLiteral("99,99 ₺"), w.DBEdit2->text());

        w.BitBtn2->click();
        // A total that differs from the amount gives exactly one message, TotalsDiffer.
        EXPECT_EQ(QStringList{InstalmentPlanText::TotalsDiffer}, messages);
        EXPECT_TRUE(w.BitBtn2->isEnabled()) << "Kaydet stays for the correction";

        // The number is read only; the amount is typed anew, its third
        // decimal rounded to the even cent as the row is posted.
        QAbstractItemModel* grid = w.DBGrid1->model();
        EXPECT_FALSE(grid->flags(grid->index(0, 0)) & Qt::ItemIsEditable);
        // Nothing is pasted into the grid, and the clipboard keeps its text.
        QGuiApplication::clipboard()->setText(QStringLiteral("999"));
        const QModelIndex first = grid->index(0, 2);
        w.DBGrid1->setFocus();
        w.DBGrid1->setCurrentIndex(first);
        auto* editor = qobject_cast<AmountBox*>(w.DBGrid1->indexWidget(first));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        // Ctrl+V is tried both in the editor and on the grid. Neither changes the editor's 33,33,
        // and the clipboard keeps 999.
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w.DBGrid1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(QStringLiteral("33,33"), editor->text());
        EXPECT_EQ(QStringLiteral("999"), QGuiApplication::clipboard()->text());
        // Esc in the amount empties what was typed and leaves the window open.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(editor->text().isEmpty());
        EXPECT_TRUE(w.isVisible());
        // Retyping 33,33 keeps row 0's amount when typeInstalment moves the focus to row 2.
        QTest::keyClicks(editor, QStringLiteral("33,33"));

        // Rounding to the even cent: 3332,5 cents becomes 3332 (33,32), and the total becomes
        // 33,33 + 33,33 + 33,32 = 99,98.
        typeInstalment(w, 2, "33,325");
        EXPECT_EQ(QStringLiteral("99,98 ₺"), w.DBEdit2->text()) << "33,325 is the even 33,32";
        EXPECT_EQ(QStringLiteral("33,32"), column(w, 2).last()) << "shown without currency while editing";
        // 3333,5 cents becomes 3334 (33,34), so the total is exactly 100,00.
        typeInstalment(w, 2, "33,335");
        EXPECT_EQ(QStringLiteral("100,00 ₺"), w.DBEdit2->text()) << "33,335 is the even 33,34";
        // Moving the focus off the grid ends editing, so the cell is shown with the currency sign
        // again.
        w.BitBtn2->setFocus();
        EXPECT_EQ(QStringLiteral("33,34 ₺"), column(w, 2).last());

        messages.clear();
        w.BitBtn2->click();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    });
    EXPECT_TRUE(saved);
    // The stored amounts use a dot as the decimal mark. The plan header holds the full 100, and
    // the customer's debit rises by 100.
    EXPECT_EQ(QStringLiteral("33.33|33.33|33.34"), text("select group_concat(Borc,'|') from Taksitler"));
    EXPECT_EQ(QStringLiteral("100"), text("select Borc from Taksit"));
    EXPECT_EQ(Money::fromParts(100, 0), ReadAccountTotals(db(), Customer)->Borc);
}

// Due dates start on 31.01.2027 and step one month at a time, clamped to the month's end (28.02).
// Changing the count or the amount disables Kaydet until Oluştur is pressed again.
TEST_F(InstalmentPlanWindowTest, DueDatesRunMonthByMonthAndTheAmountOrACountChangeAsksForThemAgain)
{
    const bool saved = openNewPlan([](TFormTaksit& w) {
        w.DateTimePicker3->setDate(QDate(2027, 1, 31));
        make(w, "300", "3");
        EXPECT_EQ((QStringList{"31.01.2027", "28.02.2027", "31.03.2027"}), column(w, 1));
        EXPECT_EQ((QStringList{"100,00 ₺", "100,00 ₺", "100,00 ₺"}), column(w, 2));

        // A due date picked over its cell is posted at once; typing into
        // the date is refused.
        QAbstractItemModel* grid = w.DBGrid1->model();
        const QModelIndex due = grid->index(1, 1);
        w.DBGrid1->setFocus();
        w.DBGrid1->setCurrentIndex(due); // lays the picker over the cell
        auto* picker = qobject_cast<QDateEdit*>(w.DBGrid1->indexWidget(due));
        ASSERT_NE(picker, nullptr);
        // Typed digits leave the picker's date at 28.02.2027. Only a picked date changes it, and
        // that date is posted to the cell at once.
        QTest::keyClicks(picker, QStringLiteral("15"));
        EXPECT_EQ(QDate(2027, 2, 28), picker->date());
        picker->setDate(QDate(2027, 3, 1));
        EXPECT_EQ(QStringLiteral("01.03.2027"), due.data().toString());

        // The count changed: the instalments are to be made again.
        typeNumber(w.Edit1, "4");
        EXPECT_TRUE(w.BitBtn1->isEnabled());
        EXPECT_FALSE(w.BitBtn2->isEnabled());
        // Making the plan again rebuilds every row from the first due date, so the hand-picked
        // 01.03 is lost. Four rows give 300 / 4 = 75,00 each, with the last due date on
        // 30.04.2027.
        w.BitBtn1->click();
        EXPECT_EQ(QStringLiteral("30.04.2027"), column(w, 1).last());
        EXPECT_EQ(QStringLiteral("75,00 ₺"), column(w, 2).last());
        // So does the amount; the description only opens both buttons.
        typeNumber(w.DBEdit1, "400");
        EXPECT_FALSE(w.BitBtn2->isEnabled());
        w.BitBtn1->click();
        // Both ' and ! are turned into " as they are typed.
        Startup::typeKeys(w.Edit2, QStringLiteral("peşin'siz!"));
        EXPECT_EQ(QStringLiteral("peşin\"siz\""), w.Edit2->text());
        EXPECT_TRUE(w.BitBtn1->isEnabled());
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        w.BitBtn2->click();
    });
    EXPECT_TRUE(saved);
    // The saved due dates come from the last Oluştur and are stored as year-month-day.
    EXPECT_EQ(QStringLiteral("2027-01-31|2027-02-28|2027-03-31|2027-04-30"),
              text("select group_concat(Vade,'|') from Taksitler"));
    EXPECT_EQ(QStringLiteral("peşin\"siz\"|4|400"), text("select Aciklama||'|'||TakSayisi||'|'||Borc from Taksit"));
}

// Each bad amount or count gives its own single refusal and leaves the grid disabled. "00" counts
// as zero, 37 is too high and 36 is accepted.
TEST_F(InstalmentPlanWindowTest, CountsAndEmptyBoxesAreRefusedWithTheirTexts)
{
    const bool saved = openNewPlan([this](TFormTaksit& w) {
        struct Case {
            const char* amount;
            const char* count;
            QString refusal;
        };
        const Case cases[] = {
            {"", "3", InstalmentPlanText::AmountEmpty},   {"100", "", InstalmentPlanText::CountEmpty},
            {"100", "0", InstalmentPlanText::CountZero},  {"100", "00", InstalmentPlanText::CountZero},
            {"100", "37", InstalmentPlanText::CountTooHigh},
        };
        for (const Case& c : cases) {
            messages.clear();
            make(w, c.amount, c.count);
            EXPECT_EQ(QStringList{c.refusal}, messages) << c.count;
            EXPECT_FALSE(w.DBGrid1->isEnabled());
        }
        // Only digits are taken into the count box.
        typeNumber(w.Edit1, "3a");
        EXPECT_EQ(QStringLiteral("3"), w.Edit1->text()) << "digits only";
        messages.clear();
        make(w, "100", "36");
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(36, w.DBGrid1->model()->rowCount());


        // Esc, once let go, cancels.
        QTest::keyPress(w.Edit2, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        QTest::keyRelease(w.Edit2, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(0, scalar("select count(*) from Taksit"));
}

TEST_F(InstalmentPlanWindowTest, TheCalculatorAndTheInterestButtons)
{
    QStringList started;
    // Program launches are recorded instead of run, so the test can count them.
    main->session().startDetached = [&started](const QString& program, const QStringList&) {
        started << program;
        return true;
    };
    openNewPlan([this](TFormTaksit& w) {
        typeNumber(w.DBEdit1, "250");
        // BitBtn3 opens the surcharge calculator with 1,5 and the plan amount of 250. BitBtn3
        // stays disabled until the calculator is rejected.
        whenShown<SurchargeCalculator>([&w](SurchargeCalculator& calc) {
            EXPECT_FALSE(w.BitBtn3->isEnabled()) << "disabled while the calculator is open";
            EXPECT_EQ(QStringLiteral("1,5"), calc.DBEdit1->text());
            EXPECT_EQ(Money::fromParts(250, 0), calc.DBEdit2->value());
            calc.reject();
        });
        w.BitBtn3->click();
        EXPECT_TRUE(w.BitBtn3->isEnabled());
        w.BitBtn5->click();
        w.BitBtn4->click();
    });
    // Across the three clicks exactly one program is started, and its path ends with
    // DefaultCalculator.
    ASSERT_EQ(1, started.size());
    EXPECT_TRUE(started.first().endsWith(DefaultCalculator)) << started.first().toStdString();
}

TEST_F(InstalmentPlanWindowTest, AChangeShowsThePlanAsStoredAndSavesOnlyWhatChanged)
{
    InstalmentPlanEntry plan;
    plan.tarih = QDate(2026, 11, 1);
    plan.saat = QTime(8, 15);
    plan.aciklama = QStringLiteral("eski");
    plan.cariId = Customer;
    plan.amount = Money::fromParts(1000, 0);
    plan.countText = QStringLiteral("4");
    plan.grid = MakeInstalments(*plan.amount, 4, QDate(2027, 1, 31));
    // SaveNewInstalmentPlan returns an empty optional on success. The plan is 1000 in 4 lines from
    // 31.01.2027.
    ASSERT_EQ(std::nullopt, SaveNewInstalmentPlan(db(), plan));
    // An invoice plan of document 7 for the caption.
    runPosting(db(), [this] { db().exec("update Taksit set FistKod=7"); });
    // A snapshot of every line's ID, number, due date and debit, compared after the change.
    const QString before = text("select group_concat(ID||'/'||TaksitNo||'/'||Vade||'/'||Borc,'|') from Taksitler");

    whenShownActive<TFormTaksit>([](TFormTaksit& w) {
        EXPECT_EQ(QStringLiteral("Taksit Değiştir ( FATURA )"), w.windowTitle());
        // In change mode the amount, the calculator, both buttons and the grid are disabled. Only
        // an edit of the description enables Kaydet.
        EXPECT_FALSE(w.DBEdit1->isEnabled());
        EXPECT_FALSE(w.BitBtn3->isEnabled());
        EXPECT_EQ(QDate(2026, 11, 1), w.DateTimePicker1->date());
        EXPECT_EQ(QStringLiteral("4"), w.Edit1->text());
        EXPECT_EQ(QStringLiteral("eski"), w.Edit2->text());
        EXPECT_EQ((QStringList{"31.01.2027", "28.02.2027", "31.03.2027", "30.04.2027"}), column(w, 1));
        EXPECT_FALSE(w.BitBtn1->isEnabled());
        EXPECT_FALSE(w.BitBtn2->isEnabled());
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        Startup::typeKeys(w.Edit2, QStringLiteral(" yeni"));
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        w.BitBtn2->click();
    });
    InstalmentPlanOpening opening;
    opening.mode = InstalmentPlanOpening::Change;
    opening.planId = 1;
    EXPECT_TRUE(OpenInstalmentPlan(*main, opening));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(QStringLiteral("eski yeni|4|1000|7"), text("select Aciklama||'|'||TakSayisi||'|'||Borc||'|'||FistKod from Taksit"));
    // The save rewrites only the header's description; the instalment lines are left exactly as
    // they were.
    EXPECT_EQ(before, text("select group_concat(ID||'/'||TaksitNo||'/'||Vade||'/'||Borc,'|') from Taksitler"));
}

// From the payment window the plan amount comes from the invoice (100,00) and cannot be edited.
// Two instalments make 50|50, and the payment dialog then closes as accepted with status Taksit.
TEST_F(InstalmentPlanWindowTest, AnInvoicePlanFromThePaymentWindowMarksTheInvoiceAndClosesIt)
{
    bool paymentClosed = false;
    whenShown<TFormTaksit>([](TFormTaksit& w) {
        EXPECT_EQ(QStringLiteral("Fatura Taksit Oluştur"), w.windowTitle());
        EXPECT_FALSE(w.DBEdit1->isEnabled());
        EXPECT_FALSE(w.BitBtn3->isEnabled());
        EXPECT_EQ(QStringLiteral("100,00 ₺"), w.DBEdit1->text());
        typeNumber(w.Edit1, "2");
        w.BitBtn1->click();
        w.BitBtn2->click();
    });
    saveInvoice([&paymentClosed](TFormOdeme& w) {
        w.BitBtn3->click();
        paymentClosed = w.result() == QDialog::Accepted;
        EXPECT_EQ(TPaymentKind::Taksit, w.status());
    });
    EXPECT_TRUE(paymentClosed);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // The opener commits the whole posting. The invoice is marked Taksit, nothing is written to
    // Data, and the plan carries the invoice's Kod.
    EXPECT_FALSE(db().transaction().isActive()) << "the document's opener committed";
    EXPECT_EQ(QStringLiteral("Taksit"), text("select Durum from Fatura"));
    EXPECT_EQ(0, scalar("select count(*) from Data"));
    EXPECT_EQ(QStringLiteral("50|50"), text("select group_concat(Borc,'|') from Taksitler"));
    EXPECT_EQ(scalar("select Kod from Fatura"), scalar("select FistKod from Taksit"));
    const AccountTotals totals = *ReadAccountTotals(db(), Customer);
    // The customer's whole 100 stays as debit and balance, carried by the instalments.
    EXPECT_EQ(Money::fromParts(100, 0), totals.Borc) << "the debt stands in the instalments";
    EXPECT_EQ(Money::fromParts(100, 0), totals.Bakiye);
}

TEST_F(InstalmentPlanWindowTest, AFailedInvoicePlanLeavesThePaymentWindowOnlyLeavingAndDiscardsTheDocument)
{
    // The next Fist number is read first, so the test can check that a failed posting takes no
    // number.
    const qint64 fistBefore = nextNumber(db(), Sequence::Fist);
    // Every insert into Taksitler aborts, so saving the plan fails inside the document's posting.
    db().exec("CREATE TRIGGER NoPlan BEFORE INSERT ON Taksitler BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");
    whenShown<TFormTaksit>([](TFormTaksit& w) {
        typeNumber(w.Edit1, "2");
        w.BitBtn1->click();
        w.BitBtn2->click();
    });
    saveInvoice([this](TFormOdeme& w) {
        w.BitBtn3->click();
        // The failure is reported once. The payment window is then left with only BitBtn1 usable,
        // to leave.
        ASSERT_EQ(1, messages.size()) << "told once, by the payment window";
        EXPECT_TRUE(messages.first().startsWith(Shell::FailureLead)) << messages.first().toStdString();
        EXPECT_TRUE(w.bookingFailed());
        EXPECT_FALSE(w.BitBtn2->isEnabled());
        EXPECT_FALSE(w.BitBtn3->isEnabled());
        EXPECT_FALSE(w.PageControl1->isEnabled());
        EXPECT_TRUE(w.BitBtn1->isEnabled());
        w.BitBtn1->click();
    });
    EXPECT_FALSE(db().transaction().isActive());
    // Leaving discards the whole document: no invoice, Data or plan rows, and both the Fist and
    // TaksitID sequences are unchanged.
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
    EXPECT_EQ(0, scalar("select count(*) from Data"));
    EXPECT_EQ(0, scalar("select count(*) from Taksit"));
    EXPECT_EQ(fistBefore, nextNumber(db(), Sequence::Fist));
    EXPECT_EQ(1, nextNumber(db(), Sequence::TaksitID));
}

TEST_F(InstalmentPlanWindowTest, AFailedAccountPlanIsToldAndWritesNothing)
{
    // The same aborting trigger, this time for a plan opened from the account side.
    db().exec("CREATE TRIGGER NoPlan BEFORE INSERT ON Taksitler BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");
    const bool saved = openNewPlan([this](TFormTaksit& w) {
        make(w, "100", "2");
        w.BitBtn2->click();
        ASSERT_EQ(1, messages.size());
        EXPECT_TRUE(messages.first().startsWith(Shell::FailureLead)) << messages.first().toStdString();
        // The window stays with the plan as typed, "Kaydet" usable again.
        EXPECT_EQ(2, w.DBGrid1->model()->rowCount());
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        w.BitBtn4->click();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(0, scalar("select count(*) from Taksit"));
    // The failed save takes no TaksitID, so the next number is still 1.
    EXPECT_EQ(1, nextNumber(db(), Sequence::TaksitID));
}
