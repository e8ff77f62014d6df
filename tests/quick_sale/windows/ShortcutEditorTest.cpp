// The shortcut editor "Stok Kısayol Ekle" and the group editor "Yeni Grup
// Ekle" over a started main window on the till tab.

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "quick_sale/ShortcutEditing.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/ShortcutEditor.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "session/SettingsIni.h"
#include "stock_docs/windows/TFormStok.h"
#include "ui/ListModel.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

class ShortcutEditorTest : public Startup {
protected:
    // Stocks 1 EKMEK, 2 SÜT, 3 TÜP; MANAV holds EKMEK and SÜT, KASAP nothing.
    void SetUp() override
    {
        Startup::SetUp();
        // The seeding lambda reads withGroups when it runs inside this call, so a subclass has to
        // set withGroups before calling SetUp, as NoGroupTest does.
        makeCompanyFile([this](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,KdvOrani,Barkod,KritikAdet,KampanyaID) "
                    "values (1,'EKMEK','Adet',5,'Dahil',1,'8690000000011',0,0),"
                    "(2,'SÜT','Adet',3.25,'Dahil',1,'8690000000028',0,0),"
                    "(3,'TÜP','Adet',100,'Dahil',1,'8690000000035',0,0)");
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'PERAKENDE MÜŞTERİ','Aktif',0,0,0)");
            if (withGroups) {
                db.exec("insert into StokGrup (GrupAdi,ZeminRenk,ButEbat) values ('MANAV',16777215,100),"
                        "('KASAP',255,200)");
                // MANAV gets SiraNo 1 and 2 while KASAP gets no shortcuts, so a test that starts
                // the editor on KASAP sees an empty grid and a new KASAP shortcut becomes number
                // 1.
                db.exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) values "
                        "(1,1,'EKMEK',5,'MANAV',''),(2,2,'SÜT',3.25,'MANAV','')");
            }
        });
        // The settings file is written after the company file and before logIn and start(), so the
        // window can read it while starting; the window geometry is fixed at 1366 by 768 at the
        // origin.
        QFile ini(QDir(m_home.path()).filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[HS]\r\nMEk=1\r\n[Frm1]\r\nWidth=1366\r\nHeight=768\r\nTop=0\r\nLeft=0\r\n");
        ini.close();
        // The till is installed after the account list, and its pointer is kept in `till`. The
        // same till is handed to the shortcut editors so they can rebuild it, and the tests
        // inspect it directly.
        installLists = [this](TForm1& m) {
            InstallAccountList(m);
            till = InstallQuickSaleTab(m);
            InstallShortcutEditors(m, *till);
        };
        logIn("admin", "admin");
        main = start();
        // When start() fails, the collected messages go into the assertion text to show why.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->show();
        main->showMainTab(Shell::TabHizliSatis);
        // Startup prompts are dropped so each test's message checks see only its own prompts.
        messages.clear();
    }

    // Opens the editor with Ctrl+K on the till and works it with `act`.
    void inEditor(std::function<void(TFormStokKisaYolEkle&)> act)
    {
        // The driver must be queued before the key press that opens the editor. If an entry is
        // still queued after the key returns, the editor never appeared.
        whenShownActive<TFormStokKisaYolEkle>(std::move(act));
        QTest::keyClick(main.get(), Qt::Key_K, Qt::ControlModifier);
        // An empty queue means the driver for the editor was taken and run.
        ASSERT_TRUE(drivers[typeid(TFormStokKisaYolEkle).name()].empty()) << "the editor did not open";
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
    static void typeInto(QLineEdit* box, const QString& text, Qt::Key end)
    {
        // Focus comes first so both the typed characters and the closing key reach this box; the
        // tests close with Space or Return.
        box->setFocus();
        typeKeys(box, text);
        key(box, end);
    }
    static QStringList rows(const TFormStokKisaYolEkle& w, const char* field = "StokAdi")
    {
        QStringList found;
        // The grid's model is assumed to be a ListModel; any other model type would make this cast
        // invalid.
        const auto* model = static_cast<const ListModel*>(w.DBGrid1->model());
        for (int r = 0; r < model->rowCount(); ++r)
            found << model->value(r, field).toString();
        return found;
    }
    // "NAME:SiraNo" of a group's shortcuts in their order.
    QStringList places(const char* group)
    {
        QStringList found;
        // Ordering by SiraNo and then ID keeps shortcuts that share a SiraNo in insertion order,
        // so the compared lists are stable.
        Query q = db().query("select StokAdi, SiraNo from HSKisayol where GrupAdi=:G Order By SiraNo, ID");
        q.bind(":G", QString::fromUtf8(group));
        while (q.next())
            found << q.text("StokAdi") + u':' + QString::number(q.integer("SiraNo"));
        return found;
    }
    QStringList tabs() const
    {
        QStringList found;
        // These are the till's group tabs, in display order.
        for (int i = 0; i < till->PageControl6->count(); ++i)
            found << till->PageControl6->tabText(i);
        return found;
    }
    int buttonsOn(int tab) const
    {
        int n = 0;
        // Only buttons named ShortcutButton are counted; other push buttons on the page are
        // ignored.
        for (QObject* b : till->PageControl6->widget(tab)->findChildren<QPushButton*>())
            n += b->objectName() == QLatin1String("ShortcutButton");
        return n;
    }
    QString picture(qint64 bytes)
    {
        // The size is part of the file name, so a file at the limit and one just over it can exist
        // side by side.
        const QString path = QDir(m_home.path()).filePath(QStringLiteral("r%1.png").arg(bytes));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is filled with 'x' bytes and has exactly the requested size; only its size
        // matters to the checks.
        file.write(QByteArray(int(bytes), 'x'));
        return path;
    }
    Database& db() { return *main->session().db(); }

    bool withGroups = true;
    std::unique_ptr<TForm1> main;
    QuickSaleTab* till = nullptr;
};

} // namespace

TEST_F(ShortcutEditorTest, AShortcutAddedByItsNumberIsOnTheTillAfterTheEditorCloses)
{
    ASSERT_EQ((QStringList{"MANAV", "KASAP"}), tabs());
    // Index 1 is KASAP, so the editor should open on that group.
    till->PageControl6->setCurrentIndex(1);
    inEditor([&](TFormStokKisaYolEkle& w) {
        EXPECT_EQ(QStringLiteral("KASAP"), w.ComboBox2->currentText()) << "the till's current group";
        // The group list for a shortcut starts with a placeholder item, so KASAP is at index 2 in
        // it, which is why index 2 is chosen below.
        EXPECT_EQ((QStringList{ShortcutText::GroupPlaceholder, "MANAV", "KASAP"}),
                  [&] {
                      QStringList items;
                      for (int i = 0; i < w.ComboBox1->count(); ++i)
                          items << w.ComboBox1->itemText(i);
                      return items;
                  }());
        EXPECT_FALSE(w.Panel1->isEnabled()) << "browsing";
        EXPECT_TRUE(rows(w).isEmpty());

        // Ctrl+Y starts a new record. Only the entry panel is enabled then, so the grid side and
        // the group filter cannot change mid-edit.
        key(&w, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(QStringLiteral("Yeni Kayıt"), w.ShortcutEditMode);
        EXPECT_TRUE(w.Panel1->isEnabled());
        EXPECT_FALSE(w.Panel3->isEnabled());
        EXPECT_FALSE(w.ComboBox2->isEnabled());
        // "3" followed by Space is looked up as stock number 3, which was seeded as TÜP.
        typeInto(w.EditBarkod, QStringLiteral("3"), Qt::Key_Space);
        EXPECT_EQ(QStringLiteral("TÜP"), w.Edit1->text());
        EXPECT_TRUE(w.EditBarkod->text().isEmpty()) << "the space is taken, the box emptied";
        w.ComboBox1->setCurrentIndex(2);
        // Ctrl+Return saves the record and clears the edit mode.
        key(w.EditBarkod, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(w.ShortcutEditMode.isEmpty());
        EXPECT_EQ((QStringList{"TÜP"}), rows(w));
        // Until the editor closes, the till still shows no button for the new KASAP shortcut.
        EXPECT_EQ(0, buttonsOn(1)) << "the till waits for the editor to close";
        key(&w, Qt::Key_Escape);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // KASAP had no shortcuts, so the new one gets SiraNo 1.
    EXPECT_EQ((QStringList{"TÜP:1"}), places("KASAP"));
    EXPECT_EQ(QStringLiteral("SIRALAMA"), main->notification()->title());
    EXPECT_EQ(QStringLiteral("Lütfen bekleyiniz sıralama güncelleniyor."), main->notification()->text());
    // The notification that was shown while the till rebuilt is hidden once the rebuild is done.
    EXPECT_FALSE(main->notification()->isVisible()) << "hidden once the till is built again";
    EXPECT_EQ(1, buttonsOn(1));
    // MANAV keeps its two buttons.
    EXPECT_EQ(2, buttonsOn(0));
}

TEST_F(ShortcutEditorTest, TheStockComesFromThePickerOrTheBarcodeAndNeverReachesTheBasket)
{
    inEditor([&](TFormStokKisaYolEkle& w) {
        w.BitBtn4Click();
        // The picker: its choice shows, the basket stays empty.
        whenShown<TFormCariStokGoster>([](TFormCariStokGoster& p) {
            // Stock 3, TÜP, is located in the picker and chosen; the editor then shows its name
            // and records it as the session's selected stock.
            ASSERT_TRUE(p.locateId(3));
            p.BitBtn3Click();
        });
        click(w.Edit1);
        EXPECT_EQ(QStringLiteral("TÜP"), w.Edit1->text());
        EXPECT_EQ(3, main->session().SelectedStockID);
        // Closed without a choice: the placeholder again.
        whenShown<TFormCariStokGoster>([](TFormCariStokGoster& p) { p.reject(); });
        click(w.Edit1);
        EXPECT_EQ(ShortcutText::StockPlaceholder, w.Edit1->text());

        // A full barcode with Return finds SÜT through its seeded barcode, and the box empties
        // afterwards.
        typeInto(w.EditBarkod, QStringLiteral("8690000000028"), Qt::Key_Return);
        EXPECT_EQ(QStringLiteral("SÜT"), w.Edit1->text());
        EXPECT_TRUE(w.EditBarkod->text().isEmpty());

        // A number that is no card flashes the box red for a second.
        typeInto(w.EditBarkod, QStringLiteral("99"), Qt::Key_Space);
        EXPECT_TRUE(w.EditBarkod->styleSheet().contains(QStringLiteral("red")));
        EXPECT_EQ(QStringLiteral("SÜT"), w.Edit1->text());
        ASSERT_TRUE(w.Timer1->isActive());
        // The red style clears when Timer1 stops, within the three seconds allowed here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Timer1->isActive(); }, 3000));
        EXPECT_TRUE(w.EditBarkod->styleSheet().isEmpty());
        w.BitBtn7Click();
        w.reject();
    });
    // Choosing stock in the editor adds nothing to the till's sale grid.
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(ShortcutEditorTest, AnUnknownBarcodeOpensANewStockCardAndItsSaveReloadsTheList)
{
    inEditor([&](TFormStokKisaYolEkle& w) {
        ASSERT_EQ((QStringList{"EKMEK", "SÜT"}), rows(w));
        // Row 1 is SÜT; Ctrl+D opens it for changing, and its row ID is remembered so the grid can
        // return to it after a reload.
        w.DBGrid1->selectRow(1);
        key(w.DBGrid1, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(QStringLiteral("Kayıt Değiştir"), w.ShortcutEditMode);
        const qint64 changed = w.currentId();
        EXPECT_EQ(changed, w.RememberedRowID);
        QString preset;
        // An unknown barcode opens a new stock card with the typed barcode filled in.
        whenShown<TFormStok>([&](TFormStok& card) {
            preset = card.ComboBox5->currentText();
            // Meanwhile another program renames the shortcut.
            auto other = Database::open(companyFile());
            other->exec("update HSKisayol set StokAdi='SÜT 1 LT' where stokNo=2");
            other->close();
            card.Edit1->setText(QStringLiteral("ÇAY"));
            card.BitBtn3->click();
        });
        typeInto(w.EditBarkod, QStringLiteral("8690000000099"), Qt::Key_Return);
        EXPECT_EQ(QStringLiteral("8690000000099"), preset);
        // Saving the card stores exactly one stock with the new barcode.
        EXPECT_EQ(QStringLiteral("1"), db().scalarText("select count(*) from Stok where Barkod='8690000000099'"));
        EXPECT_EQ((QStringList{"EKMEK", "SÜT 1 LT"}), rows(w)) << "read again";
        // After the reload the grid is back on the remembered row, and the shortcut being changed
        // keeps its loaded stock name.
        EXPECT_EQ(changed, w.currentId()) << "on the remembered row";
        EXPECT_EQ(QStringLiteral("SÜT"), w.Edit1->text()) << "the shortcut being changed stays loaded";
        w.BitBtn7Click();
        w.reject();
    });
}

TEST_F(ShortcutEditorTest, TheSaveChecksThePictureTheStockTheGroupAndASecondShortcut)
{
    // A file one byte over MaxShortcutPictureBytes is refused, while one exactly at the limit is
    // accepted and stored later in this test.
    const QString large = picture(MaxShortcutPictureBytes + 1);
    const QString small = picture(MaxShortcutPictureBytes);
    inEditor([&](TFormStokKisaYolEkle& w) {
        w.BitBtn4Click();
        w.BitBtn2Click();
        // The stock is checked before the group: with neither set, only NoStock is reported.
        EXPECT_EQ((QStringList{ShortcutText::NoStock}), messages);
        typeInto(w.EditBarkod, QStringLiteral("1"), Qt::Key_Space);
        messages.clear();
        w.BitBtn2Click();
        EXPECT_EQ((QStringList{ShortcutText::NoGroup}), messages);
        w.ComboBox1->setCurrentIndex(2);

        messages.clear();
        w.FileNameEdit1->setText(large);
        // Setting the path checks the size at once; saving checks again and adds a second,
        // different message.
        EXPECT_EQ((QStringList{ShortcutText::PictureTooLargeOnChoice}), messages);
        w.BitBtn2Click();
        EXPECT_EQ((QStringList{ShortcutText::PictureTooLargeOnChoice, ShortcutText::PictureTooLargeOnSave}), messages);

        // EKMEK has a shortcut in MANAV: Cancel stays, OK adds a second.
        messages.clear();
        // EKMEK already has a shortcut in MANAV, so saving it to KASAP asks first. Cancel keeps
        // the edit mode, and OK saves a second shortcut.
        w.FileNameEdit1->setText(small);
        confirmAnswer = false;
        w.BitBtn2Click();
        EXPECT_EQ(QStringLiteral("Yeni Kayıt"), w.ShortcutEditMode) << "still editing";
        confirmAnswer = true;
        w.BitBtn2Click();
        const QString question =
            QStringLiteral("Bu Stok Zaten \" MANAV \" Grubuna Eklenmiş Durumda. Yine de Eklensin mi?");
        EXPECT_EQ((QStringList{question, question}), messages);
        EXPECT_TRUE(w.ShortcutEditMode.isEmpty());

        // Değiştir and Sil while a mode is set.
        messages.clear();
        // Three clicks while a mode is set produce two FinishPending messages, from Değiştir and
        // Sil; the repeated Yeni adds none.
        w.BitBtn4Click();
        w.BitBtn5Click();
        w.BitBtn6Click();
        EXPECT_EQ((QStringList{ShortcutText::FinishPending, ShortcutText::FinishPending}), messages);
        key(w.EditBarkod, Qt::Key_Escape);
        EXPECT_TRUE(w.ShortcutEditMode.isEmpty()) << "Esc is İptal while editing";
        w.reject();
    });
    EXPECT_EQ((QStringList{"EKMEK:1"}), places("KASAP"));
    // The picture at exactly the limit is stored with its path.
    EXPECT_EQ(small, db().scalarText("select ResimYolu from HSKisayol where GrupAdi='KASAP'"));
    EXPECT_EQ((QStringList{"EKMEK:1", "SÜT:2"}), places("MANAV"));
}

TEST_F(ShortcutEditorTest, DeleteRenumbersAndUpAndDownCommitAtOnce)
{
    // TÜP is given SiraNo 4, which leaves SiraNo 3 unused in MANAV.
    runPosting(db(), [&] {
        db().exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) values "
                  "(4,3,'TÜP',100,'MANAV','')"); // after a gap
    });
    inEditor([&](TFormStokKisaYolEkle& w) {
        ASSERT_EQ((QStringList{"EKMEK", "SÜT", "TÜP"}), rows(w));
        w.DBGrid1->selectRow(2);
        // Moving up swaps SiraNo values with the row above. TÜP 4 and SÜT 2 become TÜP 2 and SÜT
        // 4, so the gap moves but is not closed.
        key(w.DBGrid1, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ((QStringList{"EKMEK", "TÜP", "SÜT"}), rows(w)) << "over the gap";
        EXPECT_EQ(1, w.DBGrid1->currentIndex().row()) << "the moved row stays current";
        EXPECT_FALSE(db().transaction().isActive()) << "committed";
        key(w.DBGrid1, Qt::Key_U, Qt::ControlModifier);
        key(w.DBGrid1, Qt::Key_U, Qt::ControlModifier); // at the top: nothing
        // The second move up swaps TÜP 2 with EKMEK 1; the third, at the top row, changes nothing.
        EXPECT_EQ((QStringList{"TÜP:1", "EKMEK:2", "SÜT:4"}), places("MANAV"));
        w.DBGrid1->selectRow(2);
        key(w.DBGrid1, Qt::Key_A, Qt::ControlModifier); // at the bottom: nothing
        EXPECT_EQ((QStringList{"TÜP:1", "EKMEK:2", "SÜT:4"}), places("MANAV"));

        w.DBGrid1->selectRow(0);
        confirmAnswer = false;
        // Ctrl+S asks before deleting; with Cancel the three rows stay.
        key(w.DBGrid1, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(3, rows(w).size()) << "Cancel keeps it";
        confirmAnswer = true;
        key(w.DBGrid1, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ((QStringList{ShortcutText::DeleteShortcut, ShortcutText::DeleteShortcut}), messages);
        EXPECT_EQ((QStringList{"EKMEK", "SÜT"}), rows(w));
        // Deleting TÜP at SiraNo 1 lowers every later SiraNo by one: EKMEK 2 becomes 1 and SÜT 4
        // becomes 3, so the gap remains.
        EXPECT_EQ((QStringList{"EKMEK:1", "SÜT:3"}), places("MANAV"));
        key(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(2, buttonsOn(0));
}

TEST_F(ShortcutEditorTest, AShortcutMovedToAnotherGroupGoesToItsEnd)
{
    runPosting(db(), [&] {
        // KASAP is given one shortcut at SiraNo 1, so a shortcut moved into KASAP has to land
        // after it.
        db().exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) values "
                  "(1,3,'TÜP',100,'KASAP','')");
    });
    inEditor([&](TFormStokKisaYolEkle& w) {
        w.DBGrid1->selectRow(0);
        w.BitBtn5Click();
        EXPECT_EQ(QStringLiteral("MANAV"), w.ComboBox1->currentText());
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(QStringLiteral("KASAP")));
        // Saving EKMEK under KASAP removes it from MANAV's grid.
        w.BitBtn2Click();
        EXPECT_EQ((QStringList{"SÜT"}), rows(w));
        w.reject();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // MANAV is renumbered, with SÜT going from 2 to 1, and in KASAP EKMEK follows TÜP as number 2.
    EXPECT_EQ((QStringList{"SÜT:1"}), places("MANAV"));
    EXPECT_EQ((QStringList{"TÜP:1", "EKMEK:2"}), places("KASAP"));
}

TEST_F(ShortcutEditorTest, GroupsAreAddedRenamedAndDeletedWithTheirShortcuts)
{
    inEditor([&](TFormStokKisaYolEkle& w) {
        // This driver is only queued here; it runs when Ctrl+G below opens the group editor, after
        // TÜP has been added to KASAP.
        whenShownActive<TFormStokGrup>([&](TFormStokGrup& g) {
            EXPECT_EQ(50, g.SpinEdit1->value()) << "[SGRPBut] 0";
            EXPECT_EQ(300, g.DBGrid1->columnWidth(0));
            // A new group: typed in small letters, with an apostrophe and a 2.
            key(&g, Qt::Key_Y, Qt::ControlModifier);
            // The name is upper-cased with Turkish letters, so i becomes İ and ş becomes Ş, and
            // the apostrophe is dropped, giving ŞARKÜTERİ2.
            typeKeys(g.Edit1, QStringLiteral("şarküteri'2"));
            EXPECT_EQ(QStringLiteral("ŞARKÜTERİ2"), g.Edit1->text());
            g.ComboBox1->setCurrentIndex(g.ComboBox1->findText(QStringLiteral("150 x 150")));
            whenShown<QColorDialog>([](QColorDialog& d) {
                d.setCurrentColor(QColor(0x11, 0x22, 0x33));
                d.accept();
            });
            g.ColorButton1Click();
            key(g.Edit1, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(g.GroupEditMode.isEmpty());
            // The colour 0x11, 0x22, 0x33 is stored as 0x332211 = 3351057, with red in the lowest
            // byte, and the "150 x 150" size choice is stored as 150.
            EXPECT_EQ(QStringLiteral("150|3351057"),
                      db().scalarText("select ButEbat||'|'||ZeminRenk from StokGrup where GrupAdi='ŞARKÜTERİ2'"));
            EXPECT_NE(-1, w.ComboBox2->findText(QStringLiteral("ŞARKÜTERİ2"))) << "the editor's lists follow";

            // Refusals.
            g.BitBtn2Click();
            // A name of spaces is trimmed to empty and refused; KASAP is refused because the name
            // already exists.
            g.Edit1->setText(QStringLiteral("   "));
            g.BitBtn1Click();
            EXPECT_TRUE(g.Edit1->text().isEmpty());
            g.Edit1->setText(QStringLiteral("KASAP"));
            g.BitBtn1Click();
            EXPECT_EQ((QStringList{ShortcutText::GroupNameEmpty, ShortcutText::GroupNameUsed}), messages);
            key(g.Edit1, Qt::Key_Escape);
            EXPECT_TRUE(g.GroupEditMode.isEmpty());

            // MANAV renamed: its shortcuts follow; the list the editor shows too.
            g.DBGrid1->selectRow(0);
            g.BitBtn3Click();
            // Changing a group loads its name and shows its stored size as "100 x 100".
            EXPECT_EQ(QStringLiteral("MANAV"), g.Edit1->text());
            EXPECT_EQ(QStringLiteral("100 x 100"), g.ComboBox1->currentText());
            g.Edit1->setText(QStringLiteral("SEBZE"));
            g.BitBtn1Click();
            // The renamed group carries its shortcuts with it, and the shortcut editor's group
            // filter follows the new name.
            EXPECT_EQ(QStringLiteral("SEBZE"), w.ComboBox2->currentText());
            EXPECT_EQ((QStringList{"EKMEK", "SÜT"}), rows(w));

            // KASAP deleted with its shortcut.
            messages.clear();
            g.DBGrid1->selectRow(1);
            key(g.DBGrid1, Qt::Key_S, Qt::ControlModifier);
            // Deleting asks once, and KASAP's TÜP shortcut goes with the group, as the final
            // checks expect.
            EXPECT_EQ((QStringList{ShortcutText::DeleteGroup}), messages);

            // The till's tab height at once.
            g.SpinEdit1->setValue(60);
            // The spin value becomes the till's tab height at once, without closing the editor.
            EXPECT_EQ(60, till->PageControl6->tabBar()->tabRect(0).height());
            key(&g, Qt::Key_Escape);
        });
        runPosting(db(), [&] {
            // KASAP gets one shortcut before the group editor opens, so the group deletion has one
            // to remove.
            db().exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) values "
                      "(1,3,'TÜP',100,'KASAP','')");
        });
        // Ctrl+G opens the group editor, and the driver queued above runs while it is shown.
        key(&w, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ((QStringList{"SEBZE", "ŞARKÜTERİ2"}), [&] {
            QStringList items;
            for (int i = 0; i < w.ComboBox2->count(); ++i)
                items << w.ComboBox2->itemText(i);
            return items;
        }());
        // The till's tabs stay as they were until the shortcut editor closes.
        EXPECT_EQ((QStringList{"MANAV", "KASAP"}), tabs()) << "the till waits for the shortcut editor";
        w.reject();
    });
    EXPECT_EQ((QStringList{"EKMEK:1", "SÜT:2"}), places("SEBZE"));
    EXPECT_TRUE(places("KASAP").isEmpty());
    EXPECT_EQ((QStringList{"SEBZE", "ŞARKÜTERİ2"}), tabs());
    // The tab height set in the group editor is saved as SGRPBut.
    EXPECT_EQ(60, main->session().ini().ReadSettingInt(QStringLiteral("SGRPBut"), QStringLiteral("0"), 0));
}

namespace {
class NoGroupTest : public ShortcutEditorTest {
protected:
    void SetUp() override
    {
        // This flag must be set before the base SetUp because the seeding reads it. The driver is
        // also queued first because the till shows the group editor during start().
        withGroups = false;
        // The till offers the group editor when it is first shown.
        whenShown<TFormStokGrup>([this](TFormStokGrup& g) {
            g.BitBtn2Click();
            typeKeys(g.Edit1, QStringLiteral("manav"));
            g.BitBtn1Click();
            g.reject();
        });
        ShortcutEditorTest::SetUp();
    }
};
} // namespace

TEST_F(NoGroupTest, TheTillsOfferOpensTheGroupEditorAndTheTillShowsTheNewGroup)
{
    // An empty queue shows the group editor opened during startup and its driver ran.
    EXPECT_TRUE(drivers[typeid(TFormStokGrup).name()].empty()) << "the group editor opened";
    EXPECT_EQ((QStringList{"MANAV"}), tabs());
}
