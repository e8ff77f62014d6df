// The stock count window on a started main window with the document lists:
// opened from "Diğer Stok İşlemleri", stocks by barcode, number and picker, the
// typed differences and their totals, the refused save, cancel, the layout,
// and a saved count shown again from the dispatch-note list.

#include "app/MainWindowFixture.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/TFormStokSayimFisi.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Shown when a stock already on the count is entered again; the box is then emptied, as the first
// test checks by typing "0012AB" twice.
const QString Duplicate = QStringLiteral("Bu Stok Kaydı Eklenmiş.");
// Shown when a save is tried with a line whose difference is 0; the save is refused and the window
// stays open.
const QString NoDifference = QStringLiteral("\"Fark\" Girişi Yapılmamış");
// Shown when a saved count, opened again to change or delete it, is saved; the window then closes
// with nothing written.
const QString Unchangeable = QStringLiteral("Kayıtlı Stok Sayım Fişi Değiştirilemez ve Silinemez.");

// Each test starts from a company file with two stocks, the document lists and windows installed,
// an admin session, the main window on the dispatch-note tab and an empty message log.
class StockCountWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // ŞEKER's Giren, Cikan and Kalan are NULL, so the window must show "0" for its Kalan and a
        // save must turn NULL plus a difference into that difference.
        makeCompanyFile([](Database& db) {
            // ÇAY holds 10 from one stock-in; ŞEKER never moved.
            db.exec("insert into Stok (ID,StokAdi,Birim,Barkod,Giren,Cikan,Kalan) values "
                    "(1,'ÇAY','Paket','0012AB',10,0,10),(2,'ŞEKER','Kg','8690000000028',NULL,NULL,NULL)");
            db.exec("insert into StokData (Tarih,Saat,Tur,Aciklama,Giren,StokID) "
                    "values ('2026-01-02','08:00:00','Stok Giriş','',10,1)");
            // The last used document code is 40, so a new count takes 41, and a cancelled count
            // must leave it at 40.
            db.exec("update Kontrol set SonEklenenFistKod=40");
        });
        // Assigned before start(), so the started main window has the document lists and the
        // windows they open; DocumentList and the menu lookup in newCount depend on it.
        installLists = [](TForm1& m) {
            InstallDocumentLists(m);
            InstallDocumentWindows(m, DocumentWindowServices{});
        };
        logIn("admin", "admin");
        main = start();
        // The startup messages go into the failure text, so a refused start says why.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // newCount reaches the count through the dispatch-note list's menu, so that tab is shown
        // first.
        main->showMainTab(Shell::TabIrsaliye);
        // Emptied here so each test compares only the messages its own steps raise.
        messages.clear();
    }

    Database& db() { return *main->session().db(); }
    qint64 scalar(const char* sql) { return db().scalarInt(sql); }
    QString text(const char* sql) { return db().scalarText(sql); }

    // Focus comes first and Return last: the tests expect a stock to be looked up and added only
    // once Return is pressed, and the box to be cleared when the stock is refused or not found.
    static void enter(QLineEdit* box, const QString& typed)
    {
        box->setFocus();
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Types `keys` into the "Fark" cell of `row` (the first key opens the
    // cell's editor) and ends the edit with Enter.
    static void typeDifference(TFormStokSayimFisi& w, int row, const char* keys)
    {
        w.DBGrid1->setFocus();
        w.DBGrid1->setCurrentIndex(w.model()->index(row, StockCountLinesModel::ColFark));
        QTest::keyClick(w.DBGrid1, keys[0]);
        // The editor is whatever holds focus after the first key; the ASSERT in this void helper
        // only returns from the helper, so the calling test goes on.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell's editor is open";
        // The rest of the C string after the first key: for "-2,5,1" the '-' opens the editor and
        // "2,5,1" is typed into it.
        QTest::keyClicks(editor, keys + 1);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view writes the cell after the key
    }

    static QString cell(TFormStokSayimFisi& w, int row, int column)
    {
        // Reads the display text, so numbers are compared in their shown form with a decimal
        // comma.
        return w.model()->index(row, column).data().toString();
    }

    // The new count through the dispatch-note list's menu.
    void newCount(std::function<void(TFormStokSayimFisi&)> act)
    {
        // Registered before the trigger, since triggering the menu item is what shows the window
        // that `act` drives.
        whenShownActive<TFormStokSayimFisi>(std::move(act));
        ListTab* notes = DocumentList(*main, DocumentTable::Irsaliye);
        auto* menu = notes->findChild<QMenu*>(QStringLiteral("PopIrsaliyeMenu"));
        ASSERT_TRUE(menu);
        QAction* item = nullptr;
        // Takes the first item of the "Diğer Stok İşlemleri" submenu; on an empty submenu value(0)
        // gives nullptr and the ASSERT below fails instead of crashing.
        for (QAction* group : menu->actions())
            if (group->menu() && group->text() == QStringLiteral("Diğer Stok İşlemleri"))
                item = group->menu()->actions().value(0);
        ASSERT_TRUE(item);
        EXPECT_EQ(QStringLiteral("&Stok Sayım Fişi"), item->text());
        item->trigger();
    }

    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(StockCountWindow, ACountIsEnteredByBarcodeAndNumberAndSavedWithItsTotals)
{
    newCount([&](TFormStokSayimFisi& w) {
        EXPECT_EQ(QStringLiteral("Stok Sayım Fişi Ekle"), w.windowTitle());
        // 41 is the stored last code 40 plus one.
        EXPECT_EQ(41, w.code());
        EXPECT_EQ(w.EditBarkod, QApplication::focusWidget());

        // Letters and leading zeros: found as typed; a stock is counted once.
        enter(w.EditBarkod, QStringLiteral("0012AB"));
        enter(w.EditStokNo, QStringLiteral("2"));
        EXPECT_TRUE(messages.isEmpty());
        enter(w.EditBarkod, QStringLiteral("0012AB"));
        // The duplicate raises exactly one message and empties the box.
        EXPECT_EQ(QStringList{Duplicate}, messages);
        EXPECT_TRUE(w.EditBarkod->text().isEmpty());
        enter(w.EditBarkod, QStringLiteral("12AB")); // not found: the box is cleared
        // An unknown stock number, like the unknown barcode, empties its box and adds no line.
        enter(w.EditStokNo, QStringLiteral("99"));
        EXPECT_TRUE(w.EditBarkod->text().isEmpty());
        EXPECT_TRUE(w.EditStokNo->text().isEmpty());
        ASSERT_EQ(2u, w.lines().size());
        // Row 0 in columns 0 to 4: number, name, Kalan, unit and a still empty Fark.
        EXPECT_EQ(QStringLiteral("1|ÇAY|10|Paket|"),
                  QStringList({cell(w, 0, 0), cell(w, 0, 1), cell(w, 0, 2), cell(w, 0, 3), cell(w, 0, 4)}).join('|'));
        EXPECT_EQ(QStringLiteral("0"), cell(w, 1, StockCountLinesModel::ColKalan)) << "a NULL Kalan";

        // Only a sign, digits, one comma and three decimals go in.
        typeDifference(w, 0, "3a+");
        // In row 0 the 'a' and '+' after the 3 were refused, leaving "3"; here the second comma is
        // refused, so "-2,5,1" becomes "-2,51".
        typeDifference(w, 1, "-2,5,1");
        EXPECT_EQ(QStringLiteral("3"), cell(w, 0, StockCountLinesModel::ColFark));
        EXPECT_EQ(QStringLiteral("-2,51"), cell(w, 1, StockCountLinesModel::ColFark));
        // Typing again replaces the value; "-2,5000" is shown as "-2,5", without trailing zeros.
        typeDifference(w, 1, "-2,5000");
        EXPECT_EQ(QStringLiteral("-2,5"), cell(w, 1, StockCountLinesModel::ColFark));
        // Edit3 holds the sum of the positive differences (3) and Edit2 that of the negative ones
        // (-2,5).
        EXPECT_EQ(QStringLiteral("3"), w.Edit3->text());
        EXPECT_EQ(QStringLiteral("-2,5"), w.Edit2->text());

        w.Edit1->setText(QStringLiteral("Raf sayımı"));
        // BitBtn4 saves; a successful save hides the window.
        w.BitBtn4->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(db().transaction().isActive()) << "committed by the opener";
    EXPECT_EQ(41, scalar("select SonEklenenFistKod from Kontrol"));
    // Kalan becomes the old Kalan plus the difference: 10 + 3 = 13 for ÇAY, NULL + -2.5 = -2.5 for
    // ŞEKER, stored with a decimal point.
    EXPECT_EQ(QStringLiteral("13"), text("select Kalan from Stok where ID=1"));
    EXPECT_EQ(QStringLiteral("-2.5"), text("select Kalan from Stok where ID=2"));
    // One StokSayimFisi row per line under code 41, and one Irsaliye row carrying the description
    // typed into Edit1.
    EXPECT_EQ(2, scalar("select count(*) from StokSayimFisi where Kod=41"));
    EXPECT_EQ(QStringLiteral("Stok Sayım Fişi|Raf sayımı|-"),
              text("select Tur||'|'||Aciklama||'|'||Durum from Irsaliye where Kod=41 and FistID=25"));
    // The list stands on the new count.
    EXPECT_EQ(scalar("select ID from Irsaliye where Kod=41"), DocumentList(*main, DocumentTable::Irsaliye)->currentId());
}

TEST_F(StockCountWindow, ALineWithoutADifferenceKeepsTheWindowOpenWithTheColumnRed)
{
    newCount([&](TFormStokSayimFisi& w) {
        enter(w.EditStokNo, QStringLiteral("1"));
        enter(w.EditStokNo, QStringLiteral("2"));
        typeDifference(w, 0, "3");
        // A difference of 0 counts as no difference.
        typeDifference(w, 1, "0");
        // The refused save keeps the window open and the button enabled, paints the Fark column
        // red, moves to the line to correct and writes nothing.
        w.BitBtn4->click();
        EXPECT_EQ(QStringList{NoDifference}, messages);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.BitBtn4->isEnabled());
        EXPECT_EQ(QColor(Qt::red), w.model()->index(1, StockCountLinesModel::ColFark).data(Qt::BackgroundRole));
        EXPECT_EQ(1, w.DBGrid1->currentIndex().row()) << "the line to correct";
        EXPECT_EQ(0, scalar("select count(*) from StokSayimFisi"));
        EXPECT_EQ(0, scalar("select count(*) from Irsaliye"));
        EXPECT_EQ(QStringLiteral("10"), text("select Kalan from Stok where ID=1"));

        // The line taken out by "Sil": the totals follow.
        typeDifference(w, 1, "-7");
        EXPECT_EQ(QStringLiteral("-7"), w.Edit2->text());
        // Sil takes out the current line, row 1 here, and the negative total falls from -7 back to
        // 0.
        w.MenuItemSilClick();
        EXPECT_EQ(1u, w.lines().size());
        EXPECT_EQ(QStringLiteral("0"), w.Edit2->text());

        // A click on a stock's name picks one from the list; the red goes.
        whenShown<TFormCariStokGoster>([](TFormCariStokGoster& picker) {
            ASSERT_TRUE(picker.locateId(2));
            picker.BitBtn3->click();
        });
        const QRect name = w.DBGrid1->visualRect(w.model()->index(0, StockCountLinesModel::ColAciklama));
        // The click lands at the centre of row 0's name cell; the picked ŞEKER is added as a new
        // row 1, not put in place of row 0.
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, name.center());
        ASSERT_EQ(2u, w.lines().size());
        EXPECT_EQ(QStringLiteral("ŞEKER"), cell(w, 1, StockCountLinesModel::ColAciklama));
        // Adding a line clears the red left by the refused save.
        EXPECT_FALSE(w.model()->differenceRed());
        typeDifference(w, 1, "-1");
        w.BitBtn4->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(2, scalar("select count(*) from StokSayimFisi"));
    // Only the saved differences count: 10 + 3 = 13 and NULL + -1 = -1; the -7 line taken out by
    // Sil leaves no trace.
    EXPECT_EQ(QStringLiteral("13"), text("select Kalan from Stok where ID=1"));
    EXPECT_EQ(QStringLiteral("-1"), text("select Kalan from Stok where ID=2"));
}

TEST_F(StockCountWindow, ACancelledCountLeavesNothingAndTheLayoutIsKept)
{
    // The same checks run once for the İptal button and once for Esc.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "İptal");
        newCount([&](TFormStokSayimFisi& w) {
            enter(w.EditStokNo, QStringLiteral("1"));
            typeDifference(w, 0, "3");
            // The window is resized before closing, so the widths checked below are the ones kept
            // on close.
            w.resize(900, 500);
            EXPECT_EQ(480, w.DBGrid1->columnWidth(StockCountLinesModel::ColAciklama));
            if (byEscape) {
                QTest::keyClick(w.EditBarkod, Qt::Key_Escape);
            } else {
                w.BitBtn1->click();
            }
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(0, scalar("select count(*) from StokSayimFisi"));
        EXPECT_EQ(40, scalar("select SonEklenenFistKod from Kontrol"));
        // The window width is kept under "SSFI" and the name column width under "SSFIGrd", in the
        // session's settings.
        EXPECT_EQ(900, main->session().ini().ReadSettingInt(QStringLiteral("SSFI"), QStringLiteral("Width"), -1));
        EXPECT_EQ(480, main->session().ini().ReadSettingInt(QStringLiteral("SSFIGrd"), QStringLiteral("1"), -1));
    }

    // Esc that only leaves the cell's editor keeps the window open.
    newCount([&](TFormStokSayimFisi& w) {
        enter(w.EditStokNo, QStringLiteral("1"));
        w.DBGrid1->setFocus();
        w.DBGrid1->setCurrentIndex(w.model()->index(0, StockCountLinesModel::ColFark));
        QTest::keyClick(w.DBGrid1, '5');
        QWidget* editor = QApplication::focusWidget();
        // Only the press is sent, so the check below can see where the matching release goes.
        QTest::keyPress(editor, Qt::Key_Escape);
        // The editor is gone: the release reaches the grid.
        EXPECT_EQ(w.DBGrid1, QApplication::focusWidget());
        // The release reaches the grid, not the window's Esc, so the window stays open.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        // Esc threw away the typed "5": the line's difference is still empty.
        EXPECT_TRUE(w.lines()[0].fark == std::nullopt);
        // İptal closes the window so newCount can return.
        w.BitBtn1->click();
    });
}

TEST_F(StockCountWindow, ASavedCountIsShownWithEskiKalanAndNeitherChangedNorDeleted)
{
    newCount([&](TFormStokSayimFisi& w) {
        enter(w.EditStokNo, QStringLiteral("1"));
        typeDifference(w, 0, "-4");
        w.BitBtn4->click();
    });
    // 10 - 4 = 6 after the save.
    ASSERT_EQ(QStringLiteral("6"), text("select Kalan from Stok where ID=1"));
    ListTab* notes = DocumentList(*main, DocumentTable::Irsaliye);
    // The list stands on the saved count, which OpenExistingDocument opens below.
    ASSERT_GT(notes->currentId(), 0);

    // Change and Delete open the same read-only window, and neither writes anything.
    for (const QString& mode : {DocumentWindowMode::Change, DocumentWindowMode::Delete}) {
        SCOPED_TRACE(mode.toStdString());
        messages.clear();
        whenShownActive<TFormStokSayimFisi>([&](TFormStokSayimFisi& w) {
            EXPECT_EQ(QStringLiteral("Stok Sayım Fişi Değiştir"), w.windowTitle());
            // A saved count titles its Kalan column "Eski Kalan" and shows the stored 10 from
            // before the count, not the current 6.
            EXPECT_EQ(QStringLiteral("Eski Kalan"),
                      w.model()->headerData(StockCountLinesModel::ColKalan, Qt::Horizontal).toString());
            ASSERT_EQ(1u, w.lines().size());
            EXPECT_EQ(QStringLiteral("ÇAY|10|-4"), QStringList({cell(w, 0, 1), cell(w, 0, 2), cell(w, 0, 4)}).join('|'));
            EXPECT_EQ(QStringLiteral("-4"), w.Edit2->text());
            // The Fark cell is not editable and the barcode box is disabled.
            EXPECT_FALSE(w.model()->flags(w.model()->index(0, StockCountLinesModel::ColFark)) & Qt::ItemIsEditable);
            EXPECT_FALSE(w.EditBarkod->isEnabled());
            // Save only raises the refusal and closes the window.
            w.BitBtn4->click();
            EXPECT_EQ(QStringList{Unchangeable}, messages);
            EXPECT_FALSE(w.isVisible());
        });
        OpenExistingDocument(*main, DocumentWindowServices{}, DocumentTable::Irsaliye, mode);
        // The rows, the Kalan of 6 and the code 41 are as they were before the window opened.
        EXPECT_EQ(1, scalar("select count(*) from Irsaliye"));
        EXPECT_EQ(1, scalar("select count(*) from StokSayimFisi"));
        EXPECT_EQ(QStringLiteral("6"), text("select Kalan from Stok where ID=1"));
        EXPECT_EQ(41, scalar("select SonEklenenFistKod from Kontrol"));
    }
}
