// The picker window in account mode on a started main window: choosing by
// double click, F1 and Enter; the passive question; closing without a
// choice; the search with bound text; the account card from the picker; a
// list of its own beside a statement of the main window.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountPicker.h"
#include "accounts/windows/TForm2.h"
#include "store/Posting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <set>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

const QString PassiveQuestion = QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?");

class Picker : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Eight accounts with zero totals are seeded. Only ID 2 is "Pasif"; every other one is
        // "Aktif". The titles serve the searches below: IDs 3 and 4 hold a double quote, 3 and 5
        // hold a Z, and 12, 112 and 120 share digits, so a number search has to match one number
        // exactly.
        makeCompanyFile([](Database& db) {
            // One prepared insert is bound again for each row and executed, so the loop sends no
            // SQL text of its own.
            Query q = db.query("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) "
                               "values (:ID,:Unvan,:Hesap,0,0,0)");
            const std::pair<qint64, const char*> accounts[] = {
                {1, "AKSOY GIDA"}, {2, "PASİF TİCARET"}, {3, "A\"B Z LTD"}, {4, "A\"B LTD"},
                {5, "AB Z"},       {12, "ŞAHİN YAPI"},   {112, "ÇELİK"},     {120, "DEMİR"}};
            for (const auto& [id, unvan] : accounts) {
                q.bind(":ID", id).bind(":Unvan", QString::fromUtf8(unvan));
                q.bind(":Hesap", id == 2 ? "Pasif" : "Aktif");
                q.exec();
            }
        });
        // The picker needs a logged-in session and a started main window. The startup messages are
        // printed only when the start fails and are then cleared, so each test sees only the
        // messages it causes itself.
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        messages.clear();
    }

    // What the person does in the picker; the window is shown and active
    // first, as it is on the screen.
    void inPicker(std::function<void(TFormCariStokGoster&)> act)
    {
        // The action is registered here and runs during the next PickAccount call, once the picker
        // is on the screen, which is why every test calls inPicker before PickAccount.
        whenShownActive<TFormCariStokGoster>(act);
    }

    static AccountPickerSearch& bar(TFormCariStokGoster& w)
    {
        // The bar is reached through its account-search type so that the tests can get at Edit2,
        // the combo boxes and Button3.
        return *static_cast<AccountPickerSearch*>(w.searchBar());
    }

    static std::set<qint64> ids(TFormCariStokGoster& w)
    {
        // The model reads in pages, as ThePickersListIsItsOwn shows with PageSize rows before any
        // fetch, so without fetchAll rowCount would cover only the first page.
        w.model()->fetchAll();
        std::set<qint64> result;
        for (int row = 0; row < w.model()->rowCount(); ++row)
            result.insert(w.model()->idAt(row));
        return result;
    }

    static void doubleClickRow(TFormCariStokGoster& w, int row)
    {
        // The grid cell in column 2 of the row is used. A plain click comes before the double
        // click, as it does with a real mouse.
        const QRect cell = w.grid()->visualRect(w.model()->index(row, 2));
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void setPrevious()
    {
        // ID 7 and its title are not among the seeded accounts, so any test can tell whether a
        // close or a cancel left the previous choice alone.
        main->session().SelectedCariID = 7;
        main->session().SelectedCariUnvan = QStringLiteral("ÖNCEKİ");
    }

    // The started main window, owned by the fixture for the length of one test.
    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(Picker, ChoosingARowWritesTheSelectionValues)
{
    struct Case {
        const char* how;
        qint64 id;
        std::function<void(TFormCariStokGoster&, int row)> choose;
    };
    // Only the double-click case uses the row. The F1 key, the F1 button and Enter act on
    // whichever row locateId made current.
    const Case cases[] = {
        {"double click", 3, [](TFormCariStokGoster& w, int row) { doubleClickRow(w, row); }},
        {"F1 key", 12,
         [](TFormCariStokGoster&, int) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); }},
        {"F1 button", 120, [](TFormCariStokGoster& w, int) { w.BitBtn3->click(); }},
        {"Enter in the search box", 1,
         [](TFormCariStokGoster& w, int) { QTest::keyClick(bar(w).Edit2, Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The previous choice is reset before each case, so a passing case cannot be carried by
        // the one before it.
        setPrevious();
        bool opened = false;
        inPicker([&](TFormCariStokGoster& w) {
            opened = true;
            EXPECT_EQ(&w, FormCariStokGoster);
            EXPECT_EQ(QStringLiteral("CARİ SEÇİM "), w.windowTitle());
            EXPECT_EQ(bar(w).Edit2, QApplication::focusWidget()) << "typing goes into the search";
            EXPECT_FALSE(w.BitBtn2->isVisibleTo(&w)) << "no delete in account mode";
            // All eight seeded accounts fit on the first page, so rowCount needs no fetch here.
            EXPECT_EQ(8, w.model()->rowCount());
            ASSERT_TRUE(w.locateId(c.id));
            c.choose(w, w.currentRow());
            // Choosing closes the window at once: its result is already Accepted and it is hidden
            // before the callback returns.
            EXPECT_EQ(QDialog::Accepted, w.result());
            EXPECT_FALSE(w.isVisible());
        });
        const std::optional<PickedAccount> picked = PickAccount(*main);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(picked);
        EXPECT_EQ(c.id, picked->id);
        // The title is compared with the session because it differs from case to case. The literal
        // for the last case is checked after the loop.
        EXPECT_EQ(main->session().SelectedCariUnvan, picked->unvan);
        EXPECT_EQ(c.id, main->session().SelectedCariID) << "kept as the last choice";
        EXPECT_EQ(nullptr, FormCariStokGoster);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
    // The last case, Enter on ID 1, leaves its title as the session's last choice.
    EXPECT_EQ(QStringLiteral("AKSOY GIDA"), main->session().SelectedCariUnvan);
}

TEST_F(Picker, APassiveAccountIsChosenOnlyWhenTheQuestionIsAnsweredOk)
{
    setPrevious();
    inPicker([&](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(2));
        // A false answer stands for Cancel on the question the picker asks before taking a passive
        // account.
        confirmAnswer = false;
        w.BitBtn3->click();
        EXPECT_EQ(QStringList{PassiveQuestion}, messages);
        EXPECT_TRUE(w.isVisible()) << "Cancel: the window stays";
        EXPECT_EQ(7, main->session().SelectedCariID);
        // Escape closes the window without a choice, so the PickAccount call below returns an
        // empty optional.
        QTest::keyClick(bar(w).Edit2, Qt::Key_Escape);
    });
    EXPECT_FALSE(PickAccount(*main));
    EXPECT_EQ(7, main->session().SelectedCariID);
    EXPECT_EQ(QStringLiteral("ÖNCEKİ"), main->session().SelectedCariUnvan);

    // The messages are cleared so that the "asked once" check counts only this second round.
    messages.clear();
    confirmAnswer = true;
    inPicker([&](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(2));
        // A double click on the passive row asks the same question as the F1 button does.
        doubleClickRow(w, w.currentRow());
    });
    const std::optional<PickedAccount> picked = PickAccount(*main);
    EXPECT_EQ(QStringList{PassiveQuestion}, messages) << "asked once";
    ASSERT_TRUE(picked);
    EXPECT_EQ(2, picked->id);
    EXPECT_EQ(QStringLiteral("PASİF TİCARET"), picked->unvan);
    EXPECT_EQ(2, main->session().SelectedCariID);
}

TEST_F(Picker, ClosingWithoutAChoiceLeavesTheValuesAndWritesAChangedLayout)
{
    // A layout is preset: font size 14 and column 2 at width 333. The test checks that it is
    // applied and that closing without changes leaves it unwritten.
    main->session().ini().WriteSettingInt("CSGGrdC", "F", 14);
    main->session().ini().WriteSettingInt("CSGGrdC", "2", 333);
    struct Case {
        const char* how;
        std::function<void(TFormCariStokGoster&)> close;
    };
    const Case cases[] = {
        {"Escape", [](TFormCariStokGoster&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Kapat", [](TFormCariStokGoster& w) { w.SpeedButton1->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        setPrevious();
        inPicker([&](TFormCariStokGoster& w) {
            // An empty list: choosing does nothing, the window stays.
            bar(w).Edit2->setText("YOK");
            // The search runs apart from the typing. The list is read only after it has settled,
            // or the row count could still be that of the full list.
            ASSERT_TRUE(settled(w.searchRunner()));
            EXPECT_EQ(0, w.model()->rowCount());
            // With zero rows, F1 and Enter must neither accept nor close the window.
            QTest::keyClick(bar(w).Edit2, Qt::Key_F1);
            QTest::keyClick(bar(w).Edit2, Qt::Key_Return);
            EXPECT_TRUE(w.isVisible());
            c.close(w);
            EXPECT_EQ(QDialog::Rejected, w.result());
            EXPECT_FALSE(w.isVisible());
        });
        // Both ways of closing give an empty result and keep ID 7 and its title.
        EXPECT_FALSE(PickAccount(*main));
        EXPECT_EQ(7, main->session().SelectedCariID);
        EXPECT_EQ(QStringLiteral("ÖNCEKİ"), main->session().SelectedCariUnvan);
    }

    // The saved layout is applied; an unchanged one is not written back,
    // a reset one is.
    inPicker([&](TFormCariStokGoster& w) {
        EXPECT_EQ(14, w.grid()->font().pointSize());
        EXPECT_EQ(333, w.grid()->columnWidth(2));
        // MenuKolonlar resets the layout, so this run ends with a changed layout that has to be
        // saved.
        w.MenuKolonlar->trigger();
        QTest::keyClick(bar(w).Edit2, Qt::Key_Escape);
    });
    // This is read before the PickAccount below, which is when the reset window actually runs, so
    // 14 proves that the two closes above wrote nothing.
    EXPECT_EQ(14, main->session().ini().ReadSettingInt("CSGGrdC", "F", 0)) << "not written by the closes above";
    PickAccount(*main);
    // After the reset the font is saved as 9 and column 2 as 250, and the window width is saved
    // under "CSGC" as well.
    EXPECT_EQ(9, main->session().ini().ReadSettingInt("CSGGrdC", "F", 0));
    EXPECT_EQ(250, main->session().ini().ReadSettingInt("CSGGrdC", "2", 0)) << "the title's own width";
    EXPECT_GE(main->session().ini().ReadSettingInt("CSGC", "Width", 0), 1000);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(Picker, TheSearchBindsTheTypedText)
{
    inPicker([&](TFormCariStokGoster& w) {
        AccountPickerSearch& s = bar(w);
        // The search by title is the default kind, and the text is limited to 180 characters.
        EXPECT_EQ(QStringLiteral("Ünvana Göre"), s.ComboBox2->currentText());
        EXPECT_EQ(180, s.Edit2->maxLength());

        // Quotes and percent signs are values of the LIKE, never SQL.
        const std::pair<const char*, std::set<qint64>> searches[] = {
            {"A\"", {3, 4}},
            {"A\"%Z", {3}},
            {"%Z", {3, 5}},
            {"\" OR \"\"=\"", {}},
            {"x\" or 1=1 --", {}},
        };
        for (const auto& [text, expected] : searches) {
            s.Edit2->setText(QString::fromUtf8(text));
            ASSERT_TRUE(settled(w.searchRunner()));
            EXPECT_EQ(expected, ids(w)) << text;
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

        // The apostrophe: typed, it never gets in; pasted, "Uyumsuz." and
        // the box is emptied with the list left as it was.
        s.Edit2->setText("A\"");
        ASSERT_TRUE(settled(w.searchRunner()));
        typeKeys(s.Edit2, "'");
        EXPECT_EQ(QStringLiteral("A\""), s.Edit2->text());
        // Setting a text that holds an apostrophe gives one "Uyumsuz." message and empties the
        // box. The list is read again with no wait and still holds IDs 3 and 4.
        s.Edit2->setText("AK'SOY");
        EXPECT_EQ(QStringList{"Uyumsuz."}, messages);
        EXPECT_TRUE(s.Edit2->text().isEmpty());
        EXPECT_EQ((std::set<qint64>{3, 4}), ids(w));

        // Title search: the Turkish letters go in as capitals.
        s.Edit2->clear();
        // Typing "şah" leaves "Şah" in the box. The search still finds only ID 12, whose title is
        // in capitals.
        typeKeys(s.Edit2, QStringLiteral("şah"));
        EXPECT_EQ(QStringLiteral("Şah"), s.Edit2->text());
        ASSERT_TRUE(settled(w.searchRunner()));
        EXPECT_EQ((std::set<qint64>{12}), ids(w));

        // The account number: the text emptied, the other boxes disabled,
        // digits only, exactly one account whatever the status box says.
        s.Edit2->clear();
        // With an empty text, the "Pasif Hesaplar" status leaves only ID 2.
        s.ComboBox4->setCurrentText(QStringLiteral("Pasif Hesaplar"));
        EXPECT_EQ((std::set<qint64>{2}), ids(w));
        s.Edit2->setText("AK");
        // Switching to the number kind empties the typed "AK" and disables the three other boxes.
        s.ComboBox2->setCurrentText(QStringLiteral("Cari NO ya Göre"));
        EXPECT_TRUE(s.Edit2->text().isEmpty());
        EXPECT_FALSE(s.ComboBox3->isEnabled());
        EXPECT_FALSE(s.ComboBox4->isEnabled());
        EXPECT_FALSE(s.ComboBox5->isEnabled());
        // The x is refused, leaving "12". Only ID 12 is found, not 112 or 120, and the "Pasif"
        // status set above no longer filters, since ID 12 is "Aktif".
        QTest::keyClicks(s.Edit2, "1x2");
        EXPECT_EQ(QStringLiteral("12"), s.Edit2->text());
        ASSERT_TRUE(settled(w.searchRunner()));
        EXPECT_EQ((std::set<qint64>{12}), ids(w));

        // "Yeniden Yükle": every box back, the whole list.
        s.Button3->click();
        EXPECT_EQ(QStringLiteral("Ünvana Göre"), s.ComboBox2->currentText());
        EXPECT_EQ(0, s.ComboBox4->currentIndex());
        EXPECT_TRUE(s.ComboBox4->isEnabled());
        EXPECT_TRUE(s.Edit2->text().isEmpty());
        EXPECT_EQ(8u, ids(w).size());
        // Back in the title kind, letters are accepted again.
        QTest::keyClicks(s.Edit2, "1x");
        EXPECT_EQ(QStringLiteral("1x"), s.Edit2->text()) << "any character again";
        w.reject();
    });
    PickAccount(*main);
    // The single "Uyumsuz." from the paste is the only message the whole run produced.
    EXPECT_EQ(QStringList{"Uyumsuz."}, messages);
}

TEST_F(Picker, ThePickersListIsItsOwn)
{
    // 250 more accounts, "TOPLU 000" to "TOPLU 249", padded to three digits, make 258 in all.
    runPosting(*main->session().db(), [&] {
        Query q = main->session().db()->query("insert into Cari (Unvan,Hesap) values (:Unvan,'Aktif')");
        for (int i = 0; i < 250; ++i) {
            q.bind(":Unvan", QStringLiteral("TOPLU %1").arg(i, 3, 10, QLatin1Char('0')));
            q.exec();
        }
    });
    // A statement of the main window's, halfway through its rows, with the
    // very text the picker runs.
    Query outer = main->session().db()->query("select * from Cari");
    ASSERT_TRUE(outer.next());
    std::vector<qint64> seen{outer.integer("ID")};

    inPicker([&](TFormCariStokGoster& w) {
        EXPECT_EQ(ListModel::PageSize, w.model()->rowCount()) << "the first page; the rest is read on demand";
        // Meanwhile another statement runs to its end on the connection.
        EXPECT_EQ(258, main->session().db()->scalarInt("select count(*) from Cari"));
        EXPECT_EQ(258u, ids(w).size());
        // "TOPLU 24" matches only "TOPLU 240" to "TOPLU 249", which is 10 rows. "TOPLU 024" has a
        // 0 after the space and so does not match.
        QTest::keyClicks(bar(w).Edit2, "TOPLU 24");
        ASSERT_TRUE(settled(w.searchRunner()));
        EXPECT_EQ(10u, ids(w).size());
        // Switching kind empties the text, so "112" is not added to "TOPLU 24". Enter then takes
        // the single match, ÇELİK.
        bar(w).ComboBox2->setCurrentText(QStringLiteral("Cari NO ya Göre"));
        QTest::keyClicks(bar(w).Edit2, "112");
        QTest::keyClick(bar(w).Edit2, Qt::Key_Return);
    });
    PickAccount(*main);
    EXPECT_EQ(112, main->session().SelectedCariID);
    EXPECT_EQ(QStringLiteral("ÇELİK"), main->session().SelectedCariUnvan);

    // The outer statement goes on from its second row and reads every one of the 258 rows,
    // starting at ID 1.
    while (outer.next())
        seen.push_back(outer.integer("ID"));
    EXPECT_EQ(258u, seen.size()) << "the main window's statement read on, undisturbed";
    EXPECT_EQ(1, seen.front());
}

TEST_F(Picker, TheAccountCardOpensWithTheRightsOfTheUser)
{
    // Changing needs every card right; adding the account right only.
    main->session().currentUser().Stok = QStringLiteral("0");
    inPicker([&](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(12));
        w.BitBtn1->click(); // refused silently: no card window
        QTest::keyClick(bar(w).Edit2, Qt::Key_D, Qt::ControlModifier);

        // With Stok restored, Ctrl+D opens the change card of the current account, ID 12, with its
        // title in Edit1.
        main->session().currentUser().Stok = QStringLiteral("1");
        bool changeOpened = false;
        whenShown<TForm2>([&](TForm2& card) {
            changeOpened = true;
            EXPECT_EQ(TForm2::ChangeCaption, card.windowTitle());
            EXPECT_EQ(QStringLiteral("ŞAHİN YAPI"), card.Edit1->text());
            card.closeCard();
        });
        QTest::keyClick(bar(w).Edit2, Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(changeOpened);

        // Without the Cari right, the BitBtn18 button opens no new card. The right is restored
        // before Ctrl+E.
        main->session().currentUser().Cari = QStringLiteral("0");
        w.BitBtn18->click(); // refused silently
        main->session().currentUser().Cari = QStringLiteral("1");

        // A new card: its title narrows the picker's list as it is typed;
        // once saved, the picker's search is reset to the whole list, which
        // stands on the new account.
        bar(w).Edit2->setText(QStringLiteral("ŞAH"));
        whenShown<TForm2>([&](TForm2& card) {
            EXPECT_EQ(TForm2::NewCaption, card.windowTitle());
            QTest::keyClicks(card.Edit1, "AKS");
            EXPECT_EQ((std::set<qint64>{1}), ids(w));
            card.Edit1->setText("YENİ MÜŞTERİ");
            card.saveCard();
            card.closeCard();
        });
        // Ctrl+E opens the new card. After the save, the search is empty, the list has 9 rows and
        // stands on the new account, and the kind is back to title.
        QTest::keyClick(bar(w).Edit2, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(bar(w).Edit2->text().isEmpty());
        EXPECT_EQ(9, w.model()->rowCount());
        EXPECT_EQ(QStringLiteral("YENİ MÜŞTERİ"), w.model()->value(w.currentRow(), "Unvan").toString());
        EXPECT_EQ(QStringLiteral("Ünvana Göre"), bar(w).ComboBox2->currentText());
        w.reject();
    });
    PickAccount(*main);
    // No message was raised by the refused openings or by the card.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}
