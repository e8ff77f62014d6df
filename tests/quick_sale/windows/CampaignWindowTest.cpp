// The campaign window on a started main window, opened by the stock list's
// "Kampanyalar": a campaign made in it and sold at the till, its picker,
// the busy rule, the panels' checks and deletes, the lists after a stock
// card saved from the picker, its layout, the right, and the retry after
// the missing campaign tables are made.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "quick_sale/windows/CampaignWindow.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "session/SettingsIni.h"
#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/TFormStok.h"
#include "stock_docs/windows/TFormStokDekont.h"
#include "ui/AmountBox.h"
#include "ui/Gradient.h"
#include "ui/ListModel.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Stock cards: 1 to become a bundle, 2 and 3 items, 4 and 6 bundles of
// campaigns 1 and 2, 5 a plain card.
class CampaignWindowTest : public Startup {
protected:
    // Derived fixtures set extraSettings or dropCampaignTables before calling this, because both
    // are read here.
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([this](Database& db) {
            // Card 3 has KampanyaID 0 while cards 1, 2 and 5 have NULL; the closed-picker test
            // expects card 2 to stay NULL.
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,KdvOrani,Barkod,KritikAdet,KampanyaID) "
                    "values (1,'ÇAY SETİ','Adet',25,'Dahil',8,'8690000000011',0,NULL),"
                    "(2,'ÇAY 500 GR','Adet',10,'Dahil',8,'8690000000028',0,NULL),"
                    "(3,'BARDAK','Adet',5,'Dahil',8,'8690000000035',0,0),"
                    "(4,'KAHVALTI PAKETİ','Adet',99,'Dahil',8,'8690000000042',0,1),"
                    "(5,'ŞEKER','Adet',30,'Dahil',8,'8690000000059',0,NULL),"
                    "(6,'KAHVE SETİ','Adet',40,'Dahil',8,'8690000000066',0,1)");
            // Campaign 1 (card 4, SABAH) has items 1 and 2; campaign 2 (card 6, AKŞAM) has items 3
            // and 4.
            db.exec("insert into Kampanya (ID,stokNo,StokAdi,Aciklama) values (1,4,'KAHVALTI PAKETİ','SABAH'),"
                    "(2,6,'KAHVE SETİ','AKŞAM')");
            db.exec("insert into KampanyaData (ID,KampanyaID,stokNo,StokAdi,Miktar,SatisFiyati) values "
                    "(1,1,2,'ÇAY 500 GR',1,8),(2,1,3,'BARDAK',2,4),(3,2,2,'ÇAY 500 GR',2,9),(4,2,3,'BARDAK',4,3)");
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'PERAKENDE MÜŞTERİ','Aktif',0,0,0)");
            // The tables are dropped inside the same setup callback, so the started window finds
            // neither campaign table.
            if (dropCampaignTables) {
                db.exec("drop table KampanyaData");
                db.exec("drop table Kampanya");
            }
        });
        QFile ini(QDir(m_home.path()).filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[HS]\r\nFT=0\r\nF=0\r\n[Frm1]\r\nWidth=1366\r\nHeight=768\r\nTop=0\r\nLeft=0\r\n");
        // Extra sections are appended after the fixed ones, so a derived fixture can add the
        // campaign window's layout.
        ini.write(extraSettings);
        ini.close();
        // The stock lists are installed before the campaign window, which is given them; lists and
        // till are kept for the tests.
        installLists = [this](TForm1& m) {
            InstallAccountList(m);
            lists = InstallStockLists(m);
            till = InstallQuickSaleTab(m);
            InstallCampaignWindow(m, *lists);
        };
        logIn("admin", "admin");
        main = start();
        // messages collects the texts shown to the user and serves as the failure detail.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        main->show();
        main->showMainTab(Shell::TabStok);
        // Messages from startup are cleared, so each test sees only its own.
        messages.clear();
    }

    QAction* campaignButton() const
    {
        // The action is found by its visible text on the stock list's toolbar; nullptr when
        // absent.
        for (QAction* a : lists->stock->toolBar->actions())
            if (a->text() == QStringLiteral("Kampanyalar"))
                return a;
        return nullptr;
    }

    // Opens the window by its button, `act` working in it.
    void inWindow(std::function<void(TFormKampanya&)> act)
    {
        // The handler is registered before the trigger because triggering is what opens the
        // window.
        whenShown<TFormKampanya>(std::move(act));
        ASSERT_TRUE(campaignButton());
        campaignButton()->trigger();
    }

    // The next picker chooses card `id`; 0 closes it without a choice.
    void pickerChooses(qint64 id)
    {
        whenShown<TFormCariStokGoster>([id](TFormCariStokGoster& picker) {
            // id 0 presses SpeedButton1 to close without a choice; otherwise card `id` is located
            // and BitBtn3 chooses it.
            if (id == 0) {
                picker.SpeedButton1Click();
                return;
            }
            ASSERT_TRUE(picker.locateId(id));
            picker.BitBtn3Click();
        });
    }

    static void standOn(QTableView* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }
    static QString current(const TFormKampanya& w, bool item, const char* field)
    {
        // `item` selects the item grid and its model, otherwise the campaign grid; the field is
        // read from the grid's current row.
        const QTableView* grid = item ? static_cast<QTableView*>(w.DBGrid2) : static_cast<QTableView*>(w.DBGrid1);
        const ListModel* model = item ? w.items() : w.campaigns();
        return model->value(grid->currentIndex().row(), field).toString();
    }

    QString text(const char* sql) { return main->session().db()->scalarText(sql); }

    std::unique_ptr<TForm1> main;
    StockLists* lists = nullptr;
    QuickSaleTab* till = nullptr;
    QByteArray extraSettings;
    bool dropCampaignTables = false;
};

} // namespace

TEST_F(CampaignWindowTest, ACampaignMadeHereSellsItsItemsAtTheTillInsteadOfTheBundleCard)
{
    inWindow([&](TFormKampanya& w) {
        EXPECT_EQ(CampaignText::WindowCaption, w.windowTitle());
        EXPECT_EQ(CampaignText::CampaignsListed, w.Label1->text());
        EXPECT_EQ(CampaignText::ItemsListed(1), w.Label5->text());
        EXPECT_EQ(2, w.campaigns()->rowCount());
        EXPECT_EQ(2, w.items()->rowCount());

        // ToolButton1 starts a new campaign and shows the picker, which chooses card 1.
        pickerChooses(1);
        w.ToolButton1Click();
        EXPECT_EQ(QStringLiteral("ÇAY SETİ"), w.EditStokAdi1->text());
        // Typed key by key, so the edit's own filtering drops the apostrophe and the exclamation
        // mark.
        typeKeys(w.EditAciklama, QStringLiteral("ÇAY'LI KAMPANYA!"));
        EXPECT_EQ(QStringLiteral("ÇAYLI KAMPANYA"), w.EditAciklama->text()) << "no apostrophe, no \"!\"";
        // BitBtn1 saves: back to Idle, the bundle field shows its idle text, Panel1 is disabled
        // and the list moves to the new row.
        w.BitBtn1Click();
        EXPECT_EQ(CampaignEditMode::Idle, w.EditMode);
        EXPECT_EQ(CampaignText::BundleIdle, w.EditStokAdi1->text());
        EXPECT_FALSE(w.Panel1->isEnabled());
        EXPECT_EQ(QStringLiteral("ÇAY SETİ"), current(w, false, "StokAdi")) << "the list stands on the new campaign";
        EXPECT_EQ(CampaignText::ItemsListed(w.currentCampaignId()), w.Label5->text());

        // An item proposes quantity 1 and the card's own price.
        pickerChooses(2);
        // ToolButton4 adds an item through the picker; BitBtn4 saves it.
        w.ToolButton4Click();
        EXPECT_EQ(QStringLiteral("ÇAY 500 GR"), w.EditStokAdi2->text());
        EXPECT_EQ(QStringLiteral("10,00 ₺"), w.DBEdit1->text());
        EXPECT_EQ(QStringLiteral("1,00"), w.DBEdit2->text());
        w.BitBtn4Click();
        pickerChooses(3);
        w.ToolButton4Click();
        // The second item, BARDAK, is saved at quantity 2 and its card price 5.
        typeNumber(w.DBEdit2, "2");
        w.BitBtn4Click();
        EXPECT_EQ(2, w.items()->rowCount());
        EXPECT_EQ(QStringLiteral("BARDAK"), current(w, true, "StokAdi")) << "the list stands on the new item";
        w.reject();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // The bundle card is marked KampanyaID 1, like cards 4 and 6, and the campaign keeps the
    // filtered description.
    EXPECT_EQ(QStringLiteral("1|ÇAY SETİ|ÇAYLI KAMPANYA"),
              text("select KampanyaID||'|'||K.StokAdi||'|'||Aciklama from Stok join Kampanya K on K.stokNo=Stok.ID "
                   "where Stok.ID=1"));

    main->showMainTab(Shell::TabHizliSatis);
    // Scanning card 1's barcode gives the campaign's items instead of the card: 1 × 10 and 2 × 5,
    // total 20.
    QTest::keyClicks(till->EditBarkod, QStringLiteral("8690000000011"));
    QTest::keyClick(till->EditBarkod, Qt::Key_Return);
    const QAbstractItemModel* basket = till->DBGridHizliSatis->model();
    ASSERT_EQ(2, basket->rowCount()) << "the two items, no line for the bundle card";
    EXPECT_EQ(QStringLiteral("ÇAY 500 GR|1,00|10,00 ₺"),
              QStringList({basket->index(0, 1).data().toString(), basket->index(0, 2).data().toString(),
                           basket->index(0, 5).data().toString()})
                  .join(QLatin1Char('|')));
    EXPECT_EQ(QStringLiteral("BARDAK|2,00|10,00 ₺"),
              QStringList({basket->index(1, 1).data().toString(), basket->index(1, 2).data().toString(),
                           basket->index(1, 5).data().toString()})
                  .join(QLatin1Char('|')));
    EXPECT_EQ(QStringLiteral("20,00 ₺"), till->DBEdit28->text());
}

TEST_F(CampaignWindowTest, ThePickerRefusesABundleAndStaysOpenForAnotherCard)
{
    inWindow([&](TFormKampanya& w) {
        whenShown<TFormCariStokGoster>([&](TFormCariStokGoster& picker) {
            // The picker refuses card 4, a bundle, with a message and stays open; card 5 is then
            // chosen in the same picker.
            ASSERT_TRUE(picker.locateId(4));
            picker.BitBtn3Click();
            EXPECT_EQ(QStringList{CampaignText::BundleNotChoosable}, messages);
            EXPECT_FALSE(picker.chosenId()) << "nothing chosen, the picker stays";
            ASSERT_TRUE(picker.locateId(5));
            picker.BitBtn3Click();
        });
        w.ToolButton4Click();
        EXPECT_EQ(QStringLiteral("ŞEKER"), w.EditStokAdi2->text());
        // SelectedStockID is the window's own, set by the picker's choice.
        EXPECT_EQ(5, w.SelectedStockID);
        EXPECT_EQ(QStringLiteral("30,00 ₺"), w.DBEdit1->text());
        // BitBtn3 cancels the new item: the fields go back to idle and KampanyaData still holds 4
        // rows.
        w.BitBtn3Click();
        EXPECT_EQ(CampaignText::ItemIdle, w.EditStokAdi2->text());
        EXPECT_TRUE(w.DBEdit1->text().isEmpty());
        w.reject();
    });
    EXPECT_EQ(QStringLiteral("4"), text("select count(*) from KampanyaData"));
}

TEST_F(CampaignWindowTest, APickerClosedWithoutAChoiceChangesNothing)
{
    // A stock chosen earlier elsewhere is no choice of this window.
    main->session().SelectedStockID = 2;
    main->session().SelectedStockName = QStringLiteral("ÇAY 500 GR");
    inWindow([&](TFormKampanya& w) {
        // Closing without a choice leaves the bundle empty and the window's SelectedStockID at 0,
        // so the session's card 2 is not taken.
        pickerChooses(0);
        w.ToolButton1Click();
        EXPECT_EQ(CampaignText::BundleIdle, w.EditStokAdi1->text());
        EXPECT_EQ(0, w.SelectedStockID);
        // The refused save leaves the record in New mode; BitBtn2 then cancels it.
        w.BitBtn1Click();
        EXPECT_EQ(QStringList{CampaignText::NoStock}, messages);
        EXPECT_EQ(CampaignEditMode::New, w.EditMode) << "a refused save leaves the record open";
        w.BitBtn2Click();

        // A change keeps its loaded card.
        messages.clear();
        // ToolButton2 opens campaign 1 for change, loading its card and description.
        w.ToolButton2Click();
        EXPECT_EQ(QStringLiteral("KAHVALTI PAKETİ"), w.EditStokAdi1->text());
        EXPECT_EQ(QStringLiteral("SABAH"), w.EditAciklama->text());
        pickerChooses(0);
        // Clicking the field reopens the picker; closing it without a choice keeps card 4.
        w.EditStokAdi1Click();
        EXPECT_EQ(QStringLiteral("KAHVALTI PAKETİ"), w.EditStokAdi1->text());
        EXPECT_EQ(4, w.SelectedStockID);
        w.BitBtn1Click();
        EXPECT_EQ(CampaignEditMode::Idle, w.EditMode);

        // So does an item's change, its campaign price too.
        w.ToolButton5Click();
        pickerChooses(0);
        w.EditStokAdi2Click();
        EXPECT_EQ(QStringLiteral("ÇAY 500 GR"), w.EditStokAdi2->text());
        // 8,00 is item 1's campaign price, not card 2's price of 10.
        EXPECT_EQ(QStringLiteral("8,00 ₺"), w.DBEdit1->text());
        w.BitBtn3Click();
        w.reject();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(QStringLiteral("2"), text("select count(*) from Kampanya"));
    EXPECT_EQ(QStringLiteral("4|KAHVALTI PAKETİ|SABAH"), text("select stokNo||'|'||StokAdi||'|'||Aciklama from Kampanya "
                                                            "where ID=1"));
    // ifnull turns NULL into an empty text, so an empty result means card 2's KampanyaID is still
    // NULL.
    EXPECT_EQ(QStringLiteral(""), text("select ifnull(KampanyaID,'') from Stok where ID=2"));
}

TEST_F(CampaignWindowTest, WhileARecordIsOpenEveryToolButtonIsRefused)
{
    inWindow([&](TFormKampanya& w) {
        // ToolButton1 to 6 in order, so i + 1 names the button in the failure text.
        const std::vector<void (TFormKampanya::*)()> commands = {
            &TFormKampanya::ToolButton1Click, &TFormKampanya::ToolButton2Click, &TFormKampanya::ToolButton3Click,
            &TFormKampanya::ToolButton4Click, &TFormKampanya::ToolButton5Click, &TFormKampanya::ToolButton6Click};
        // A campaign's change, then an item's change, is open.
        for (void (TFormKampanya::*open)() : {&TFormKampanya::ToolButton2Click, &TFormKampanya::ToolButton5Click}) {
            (w.*open)();
            // ToolButton2 opens a campaign change in the first round and ToolButton5 an item
            // change in the second.
            ASSERT_EQ(CampaignEditMode::Change, w.EditMode);
            for (std::size_t i = 0; i < commands.size(); ++i) {
                messages.clear();
                (w.*commands[i])();
                EXPECT_EQ(QStringList{CampaignText::Busy}, messages) << "ToolButton" << i + 1;
                EXPECT_EQ(CampaignEditMode::Change, w.EditMode);
            }
            // BitBtn2 cancels a campaign change and BitBtn3 an item change; both are called
            // whichever change is open.
            w.BitBtn2Click();
            w.BitBtn3Click();
        }
        // After the cancels both grids are enabled again.
        EXPECT_TRUE(w.DBGrid1->isEnabled());
        EXPECT_TRUE(w.DBGrid2->isEnabled());
        w.reject();
    });
    // Still 2 campaigns and 4 items.
    EXPECT_EQ(QStringLiteral("2|4"), text("select (select count(*) from Kampanya)||'|'||(select count(*) from "
                                          "KampanyaData)"));
}

TEST_F(CampaignWindowTest, TheItemPanelChecksItsAmountsAndTheDeletesAsk)
{
    inWindow([&](TFormKampanya& w) {
        pickerChooses(5);
        w.ToolButton4Click();
        // While an item is added, only the item grid can be used.
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        EXPECT_TRUE(w.DBGrid2->isEnabled());
        // Quantity 0 is refused first; then, with quantity 3, a price of 0 is refused; messages is
        // not cleared between them.
        typeNumber(w.DBEdit2, "0");
        w.BitBtn4Click();
        typeNumber(w.DBEdit2, "3");
        typeNumber(w.DBEdit1, "0");
        w.BitBtn4Click();
        EXPECT_EQ((QStringList{CampaignText::QuantityNotPositive, CampaignText::PriceNotPositive}), messages);
        // 12,5 is typed with a comma as the decimal mark.
        typeNumber(w.DBEdit1, "12,5");
        w.BitBtn4Click();
        EXPECT_EQ(CampaignEditMode::Idle, w.EditMode);
        EXPECT_EQ(QStringLiteral("ŞEKER"), current(w, true, "StokAdi"));

        // The item is deleted on OK, the campaign with its items too.
        messages.clear();
        // Deleting the new ŞEKER item leaves campaign 1's two items.
        w.ToolButton6Click();
        EXPECT_EQ(QStringList{CampaignText::DeleteItemQuestion}, messages);
        EXPECT_EQ(2, w.items()->rowCount());
        EXPECT_EQ(1, w.currentCampaignId());
        messages.clear();
        // Deleting campaign 1 with its items moves the list to campaign 2, whose items label now
        // shows.
        w.ToolButton3Click();
        EXPECT_EQ(QStringList{CampaignText::DeleteCampaignQuestion}, messages);
        EXPECT_EQ(1, w.campaigns()->rowCount());
        EXPECT_EQ(CampaignText::ItemsListed(2), w.Label5->text());
        w.reject();
    });
    // Card 4's KampanyaID goes back to 0, and only campaign 2's items 3 and 4 remain.
    EXPECT_EQ(QStringLiteral("0"), text("select KampanyaID from Stok where ID=4"));
    EXPECT_EQ(QStringLiteral("3,4"), text("select group_concat(ID) from KampanyaData"));
}

TEST_F(CampaignWindowTest, AStockCardSavedFromThePickerReloadsBothListsOnTheirRows)
{
    inWindow([&](TFormKampanya& w) {
        // Row 1 of each grid is campaign 2 and its item 4.
        standOn(w.DBGrid1, 1);
        standOn(w.DBGrid2, 1);
        ASSERT_EQ(2, w.currentCampaignId());
        ASSERT_EQ(4, w.currentItemId());
        w.ToolButton5Click();
        whenShown<TFormCariStokGoster>([&](TFormCariStokGoster& picker) {
            // The bundle card of the campaign, then the item's card, renamed.
            for (auto [id, name] : {std::pair{6, "KAHVE SETİ 2"}, std::pair{3, "BARDAK 6LI"}}) {
                ASSERT_TRUE(picker.locateId(id));
                whenShown<TFormStok>([name](TFormStok& card) {
                    card.Edit1->setText(QString::fromUtf8(name));
                    card.saveCard();
                });
                picker.BitBtn1Click();
            }
            // SpeedButton1 closes the picker without a choice.
            picker.SpeedButton1Click();
        });
        w.EditStokAdi2Click();
        // Both lists are reloaded on the same rows and show the new names.
        EXPECT_EQ(2, w.currentCampaignId());
        EXPECT_EQ(4, w.currentItemId());
        EXPECT_EQ(QStringLiteral("KAHVE SETİ 2"), current(w, false, "StokAdi"));
        EXPECT_EQ(QStringLiteral("BARDAK 6LI"), current(w, true, "StokAdi"));
        EXPECT_EQ(CampaignEditMode::Change, w.EditMode) << "the change stays open";
        w.BitBtn3Click();
        w.reject();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

namespace {
class CampaignLayoutTest : public CampaignWindowTest {
protected:
    void SetUp() override
    {
        // Saved layout: size and position with splitter P=300 in [KAMP]; item grid font 12 and
        // column 0 width 150 in [KAMPGrd2].
        extraSettings = "[KAMP]\r\nWidth=900\r\nHeight=700\r\nTop=10\r\nLeft=20\r\nP=300\r\n"
                        "[KAMPGrd2]\r\nF=12\r\n0=150\r\n";
        CampaignWindowTest::SetUp();
    }
};
} // namespace

TEST_F(CampaignLayoutTest, TheWindowOpensOnItsSavedLayoutAndWritesItAtEveryClose)
{
    whenShownActive<TFormKampanya>([&](TFormKampanya& w) {
        EXPECT_EQ(300, w.Splitter1->sizes().value(0));
        EXPECT_EQ(12, w.DBGrid2->font().pointSize());
        EXPECT_EQ(150, w.DBGrid2->columnWidth(0));
        // The campaign grid has no saved section and shows font size 9.
        EXPECT_EQ(9, w.DBGrid1->font().pointSize());
        w.Splitter1->setSizes({320, w.Splitter1->height() - 320});
        // Pressing Escape alone keeps the window open; releasing it closes the window.
        QTest::keyPress(w.DBGrid1, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible()) << "Escape acts when it is let go";
        QTest::keyRelease(w.DBGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // Triggered after the handler is set; the ini file is read once the window has closed.
    campaignButton()->trigger();
    const SettingsIni& ini = main->session().ini();
    // On close the window writes the new splitter size 320 and the campaign grid's font 9, and
    // writes the item grid's values back.
    EXPECT_EQ(320, ini.ReadSettingInt(QStringLiteral("KAMP"), QStringLiteral("P"), 0));
    EXPECT_EQ(9, ini.ReadSettingInt(QStringLiteral("KAMPGrd1"), QStringLiteral("F"), 0));
    EXPECT_EQ(150, ini.ReadSettingInt(QStringLiteral("KAMPGrd2"), QStringLiteral("0"), 0));
    EXPECT_EQ(12, ini.ReadSettingInt(QStringLiteral("KAMPGrd2"), QStringLiteral("F"), 0));
}

TEST_F(CampaignWindowTest, CtrlKOpensTheWindowOnlyForAUserWithTheStockRight)
{
    ASSERT_TRUE(campaignButton());
    // The tooltip names the key after two spaces.
    EXPECT_EQ(QStringLiteral("Kampanyalar  Ctrl+K"), campaignButton()->toolTip());
    int shown = 0;
    whenShown<TFormKampanya>([&shown](TFormKampanya& w) {
        ++shown;
        w.reject();
    });
    // Ctrl+K on the main window opens the window exactly once.
    QTest::keyClick(main.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(1, shown);

    // Without the right nothing shows (an unexpected window would fail).
    main->session().currentUser().Stok = QStringLiteral("0");
    QTest::keyClick(main.get(), Qt::Key_K, Qt::ControlModifier);
    // The toolbar action is refused too, and without any message.
    campaignButton()->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

namespace {
class OlderFileCampaignTest : public CampaignWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, whose company-file callback drops the campaign tables.
        dropCampaignTables = true;
        CampaignWindowTest::SetUp();
    }
};
} // namespace

TEST_F(OlderFileCampaignTest, AFileWithoutCampaignTablesGetsThemAndTheWindowIsTriedOnceMore)
{
    ASSERT_FALSE(main->session().db()->tableExists(QStringLiteral("Kampanya")));
    confirmAnswer = false; // no feedback page
    int shown = 0;
    whenShown<TFormKampanya>([&shown](TFormKampanya& w) {
        ++shown;
        EXPECT_EQ(0, w.campaigns()->rowCount());
        EXPECT_TRUE(w.Label5->text().isEmpty());
        w.reject();
    });
    // One trigger: the first open fails, the tables are made and the window opens once more,
    // empty, with a blank items label.
    campaignButton()->trigger();
    EXPECT_EQ(1, shown);
    EXPECT_TRUE(main->session().db()->tableExists(QStringLiteral("Kampanya")));
    EXPECT_TRUE(main->session().db()->tableExists(QStringLiteral("KampanyaData")));
    // Exactly two messages: the error report, checked only by its prefix, then the failure notice.
    ASSERT_EQ(2, messages.size()) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("1tb21c_"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("İşlem Başarısız!"))) << messages[1].toStdString();
}
