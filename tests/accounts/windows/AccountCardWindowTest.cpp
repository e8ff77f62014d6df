// The account card window on a started main window, with an account list of
// the test's own on the "Cari" tab: typing, the title search, saving a new
// card and a changed one, and the account a change is saved to.

#include "app/MainWindowFixture.h"

#include "accounts/AccountCard.h"
#include "accounts/windows/TForm2.h"
#include "ui/AmountBox.h"
#include "ui/DateBox.h"
#include "store/Posting.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The message a save without a title must show. The first test expects it to remain in the message
// list after the window closes.
const QString kTitleRequired = QStringLiteral("\"Ünvan\" Kısmı Doldurulmalıdır.");

ListSpec accountList()
{
    // A list over every Cari row with two columns, so the row count follows the table and the
    // title search can be watched on it.
    ListSpec definition;
    definition.name = QStringLiteral("Cari");
    definition.gridSection = QStringLiteral("TCariGrd");
    definition.columns = {{"ID", QStringLiteral("Cari No"), ColumnFormat::Integer},
                    {"Unvan", QStringLiteral("Ünvan"), ColumnFormat::Text}};
    definition.base = [] { return BoundSql{QStringLiteral("select * from Cari"), {}}; };
    return definition;
}

class AccountCardWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // The three cards dated 2025-05-01 get IDs 1 to 3 in this order, which the tests rely on.
        // Only VELİ has a note.
        makeCompanyFile([](Database& db) {
            for (const char* title : {"ALİCAN", "VELİ", "MEHMET"}) {
                AccountCard c;
                c.Tarih = QDate(2025, 5, 1);
                c.Unvan = QString::fromUtf8(title);
                c.CNot = c.Unvan == QStringLiteral("VELİ") ? QStringLiteral("eski not") : QString();
                SaveNewAccount(db, c);
            }
        });
        // Set before start() so the list is on the Cari tab when the main window comes up; the
        // check below confirms it became the active list.
        installLists = [this](TForm1& m) {
            list = m.addList(TForm1::TabCari, accountList(), QStringLiteral("Kayıtlı Cariler"));
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        main->showMainTab(TForm1::TabCari);
        ASSERT_EQ(list, main->ActiveList);
        // Cleared so each test sees only the messages shown during its own steps.
        messages.clear();
    }

    // A card that cannot be loaded comes back as a default AccountCard rather than failing.
    AccountCard stored(qint64 id) { return LoadAccountCard(*main->session().db(), id).value_or(AccountCard()); }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

} // namespace

TEST_F(AccountCardWindow, ANewCardTypedInCapitalsIsSavedAndTheWindowStaysOpenForTheNext)
{
    // The lambda runs when OpenAccountCard shows the window, so these checks run while the card is
    // open.
    whenShown<TForm2>([this](TForm2& w) {
        w.show();
        EXPECT_EQ(QStringLiteral("YENİ CARİ EKLE"), w.windowTitle());
        EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());
        EXPECT_EQ(QStringLiteral("0,00 ") + main->session().settings().ParaBirimi, w.DBEdit1->text());
        EXPECT_EQ(QStringLiteral("Aktif"), w.ComboBox1->currentText());

        // Enter saves; without a title it is refused.
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(QStringList{kTitleRequired}, messages);
        EXPECT_EQ(3, main->session().db()->scalarInt("select count(*) from Cari"));

        // The title shows capitals the Turkish way and narrows the list.
        QTest::keyClicks(w.Edit1, "ali");
        // Lower-case input turns into Turkish capitals, i becoming İ, and the list narrows to the
        // titles the text matches.
        EXPECT_EQ(QStringLiteral("ALİ"), w.Edit1->text());
        ASSERT_EQ(1, list->model()->rowCount());
        EXPECT_EQ(QVariant(QStringLiteral("ALİCAN")), list->model()->value(0, "Unvan"));
        QTest::keyClicks(w.Edit1, " veli");
        EXPECT_EQ(QStringLiteral("ALİ VELİ"), w.Edit1->text());
        EXPECT_EQ(0, list->model()->rowCount()) << "no twin yet";
        QTest::keyClicks(w.Edit3, "05a32");
        EXPECT_EQ(QStringLiteral("0532"), w.Edit3->text()) << "digits only";

        QTest::keyClick(w.Edit1, Qt::Key_Return);
        ASSERT_TRUE(w.savedId());
        EXPECT_TRUE(w.isVisible()) << "a new card stays open for the next account";
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        EXPECT_TRUE(w.Edit3->text().isEmpty());
        EXPECT_EQ(4, list->model()->rowCount());
        EXPECT_EQ(*w.savedId(), list->currentId());

        // Escape closes once the key is let go.
        QTest::keyClick(w.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // Account 0 with mode 1 opens an empty card. The ID returned is that of the card saved: 4,
    // after the three seeded ones.
    const std::optional<qint64> id = OpenAccountCard(*main, 0, 1);
    ASSERT_EQ(std::optional<qint64>(4), id);
    EXPECT_EQ(QStringList{kTitleRequired}, messages);

    const AccountCard c = stored(*id);
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), c.Unvan);
    EXPECT_EQ(QStringLiteral("0532"), c.Gsm);
    EXPECT_EQ(QString(), c.Yetkili);
    // A risk limit left empty is stored as a zero amount, not as no value.
    EXPECT_EQ(std::optional<Money>(Money()), c.CLimit);
    EXPECT_EQ(QStringLiteral("Aktif"), c.Hesap);
    EXPECT_EQ(QDate::currentDate(), c.Tarih);
}

TEST_F(AccountCardWindow, AChangeIsSavedToTheAccountTheCardWasOpenedWith)
{
    // VELİ, ID 2, is current when the card opens.
    ASSERT_TRUE(list->selectId(2));
    whenShown<TForm2>([this](TForm2& w) {
        w.show();
        EXPECT_EQ(QStringLiteral("CARİ BİLGİLERİNİ DEĞİŞTİR"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("VELİ"), w.Edit1->text());

        // Meanwhile another account becomes the current one.
        ASSERT_TRUE(list->selectId(3));
        main->session().CurrentAccountID = 3;

        w.Edit1->clear();
        QTest::keyClicks(w.Edit1, "veli can");
        // The risk limit takes digits and one decimal comma; a lone comma
        // is no amount.
        w.DBEdit1->clear();
        QTest::keyClicks(w.DBEdit1, ",");
        EXPECT_TRUE(w.DBEdit1->text().isEmpty());
        // The letter is dropped and so is the second comma, so 12a,5,3 keeps 12,53.
        QTest::keyClicks(w.DBEdit1, "12a,5,3");
        EXPECT_EQ(QStringLiteral("12,53"), w.DBEdit1->text());

        w.BitBtn3->click();
        EXPECT_EQ(QDialog::Accepted, w.result()) << "a changed card closes";
    });
    // Mode 2 on account 2 returns that ID, not that of account 3, which was current at save time.
    EXPECT_EQ(std::optional<qint64>(2), OpenAccountCard(*main, 2, 2));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    const AccountCard changed = stored(2);
    EXPECT_EQ(QStringLiteral("VELİ CAN"), changed.Unvan);
    EXPECT_EQ(std::optional<Money>(Money::fromParts(12, 53)), changed.CLimit);
    // The note and the opening date, which this window does not change, keep their stored values.
    EXPECT_EQ(QStringLiteral("eski not"), changed.CNot);
    EXPECT_EQ(QDate(2025, 5, 1), changed.Tarih);
    EXPECT_EQ(QStringLiteral("MEHMET"), stored(3).Unvan) << "the row current at save time is untouched";
}

TEST_F(AccountCardWindow, TheChangeModesShowTheCardAndCloseWithoutSaving)
{
    // Mode 3 shows the note box in place of the title box; modes 2 and 4 show the title. All three
    // load the stored note and mark the note button.
    const struct {
        int mode;
        bool noteShown;
    } modes[] = {{2, false}, {3, true}, {4, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        whenShown<TForm2>([m](TForm2& w) {
            w.show();
            EXPECT_EQ(QStringLiteral("CARİ BİLGİLERİNİ DEĞİŞTİR"), w.windowTitle());
            EXPECT_EQ(m.noteShown, w.Memo1->isVisible());
            EXPECT_EQ(!m.noteShown, w.Edit1->isVisible());
            EXPECT_EQ(QStringLiteral("eski not"), w.Memo1->toPlainText());
            EXPECT_TRUE(w.BitBtn2->property("hasNote").toBool());
            // BitBtn1 closes without saving, so OpenAccountCard returns no ID.
            w.BitBtn1->click();
        });
        EXPECT_EQ(std::nullopt, OpenAccountCard(*main, 2, m.mode)) << "nothing saved";
    }
    // An account that is not there opens no window.
    EXPECT_EQ(std::nullopt, OpenAccountCard(*main, 99, 2));
    EXPECT_EQ(QStringLiteral("VELİ"), stored(2).Unvan);
}

TEST_F(AccountCardWindow, AFailedSaveIsToldAndLeavesTheCardAsTypedForAnotherTry)
{
    runPosting(*main->session().db(), [&] {
        // A trigger that aborts every update on Cari with the text 'engel' makes the save fail
        // inside the database.
        main->session().db()->exec("create trigger Engel before update on Cari begin select raise(abort,'engel'); end");
    });
    whenShown<TForm2>([this](TForm2& w) {
        w.show();
        w.Edit1->clear();
        QTest::keyClicks(w.Edit1, "veli can");
        w.BitBtn3->click();
        ASSERT_EQ(1, messages.size());
        // The message starts with the shell's failure lead and the fixed prefix shown, and it
        // carries the database's own error text.
        EXPECT_TRUE(messages[0].startsWith(Shell::FailureLead + QStringLiteral("2kdt_"))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("engel")));
        EXPECT_TRUE(w.isVisible()) << "the card stays open";
        EXPECT_TRUE(w.BitBtn3->isEnabled());
        EXPECT_EQ(QStringLiteral("VELİ CAN"), w.Edit1->text());
        EXPECT_EQ(QStringLiteral("VELİ"), stored(2).Unvan) << "nothing written";

        // The cause gone, the same button saves.
        runPosting(*main->session().db(), [&] { main->session().db()->exec("drop trigger Engel"); });
        messages.clear();
        // A second click on the same window saves once the trigger is gone, with no retyping.
        w.BitBtn3->click();
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    EXPECT_EQ(std::optional<qint64>(2), OpenAccountCard(*main, 2, 2));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(QStringLiteral("VELİ CAN"), stored(2).Unvan);
}

TEST_F(AccountCardWindow, OpensInTheTitleAndTabWalksToTheButtonsLeavingTheStateAlone)
{
    whenShownActive<TForm2>([this](TForm2& w) {
        // processEvents lets pending focus events settle before the focused widget is read.
        QApplication::processEvents();
        EXPECT_EQ(w.Edit1, QApplication::focusWidget()) << "the cursor waits in Ünvan";
        QTest::keyClicks(w.Edit1, "tab");
        QStringList passed;
        // At most 40 Tab presses. If Kaydet is never reached, the loop stops and the assertion
        // after it fails instead of looping forever.
        for (int i = 0; i < 40 && QApplication::focusWidget() != w.BitBtn3; ++i) {
            QWidget* at = QApplication::focusWidget();
            // The state box may hold focus itself or through its line edit, so both count as
            // passing it.
            if (at == w.ComboBox1 || at == w.ComboBox1->lineEdit()) {
                // An arrow passing through the state box changes nothing.
                QTest::keyClick(at, Qt::Key_Down);
                QTest::keyClick(at, Qt::Key_Up);
                passed << QStringLiteral("state");
            }
            // The 500 typed into the risk limit becomes the stored 500,00.
            if (at == w.DBEdit1)
                QTest::keyClicks(at, "500");
            QTest::keyClick(at, Qt::Key_Tab);
        }
        ASSERT_EQ(w.BitBtn3, QApplication::focusWidget()) << "Tab reaches Kaydet";
        EXPECT_EQ(QStringList{QStringLiteral("state")}, passed);
        EXPECT_EQ(QStringLiteral("Aktif"), w.ComboBox1->currentText());
        QTest::keyClick(w.BitBtn3, Qt::Key_Tab);
        EXPECT_EQ(w.BitBtn2, QApplication::focusWidget()) << "then Not";
        QTest::keyClick(w.BitBtn2, Qt::Key_Tab);
        EXPECT_EQ(w.BitBtn1, QApplication::focusWidget()) << "then Çıkış";
        // Two Shift+Tab presses walk back from Çıkış to Kaydet, where Space saves the card.
        QTest::keyClick(w.BitBtn1, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(w.BitBtn2, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(w.BitBtn3, Qt::Key_Space);
        ASSERT_TRUE(w.savedId()) << messages.join('|').toStdString();
        // Escape on the title closes the new-card window, which otherwise stays open after a save.
        QTest::keyClick(w.Edit1, Qt::Key_Escape);
    });
    const std::optional<qint64> id = OpenAccountCard(*main, 0, 1);
    ASSERT_TRUE(id);
    const AccountCard c = stored(*id);
    EXPECT_EQ(QStringLiteral("TAB"), c.Unvan);
    EXPECT_EQ(std::optional<Money>(Money::fromParts(500, 0)), c.CLimit);
    EXPECT_EQ(QStringLiteral("Aktif"), c.Hesap);
}
