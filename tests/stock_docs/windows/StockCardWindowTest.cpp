// The stock card window on a started main window, with a stock list of the
// test's own on the "Stok" tab: typing and its limits, the name search, the
// barcode generator and the duplicate barcode, saving a new card and a
// changed one, the right of the user, and deleting a card from the list.

#include "app/MainWindowFixture.h"

#include "stock_docs/Barcode.h"
#include "stock_docs/StockCard.h"
#include "stock_docs/windows/TFormStok.h"
#include "store/Posting.h"
#include "ui/AmountBox.h"
#include "ui/DateBox.h"
#include "ui/ListTab.h"
#include "ui/TFormCariStokGoster.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The message a save without a name gives, whether started by Enter or by a button.
const QString kNameRequired = QStringLiteral("\"Stok Adı\" Kısmını Doldurmalısınız!");

// Shared by the test's stock list and by the picker in the search test, so both models have the
// same columns.
std::vector<ListColumn> stockColumns()
{
    return {{"ID", QStringLiteral("Stok No"), ColumnFormat::Integer},
            {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text},
            {"Barkod", QStringLiteral("Barkod"), ColumnFormat::Text}};
}

// An unfiltered list over every Stok row, with no bound values. Searches from the card narrow it.
ListSpec stockList()
{
    ListSpec definition;
    definition.name = QStringLiteral("Stok");
    definition.gridSection = QStringLiteral("TStokGrd");
    definition.columns = stockColumns();
    definition.base = [] { return BoundSql{QStringLiteral("select * from Stok"), {}}; };
    return definition;
}

class StockCardWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // Card 1 has a barcode, a note, movement totals 12/2/10, a shortcut and a campaign.
            // Card 2 has the barcode 00123 and a stock movement. Card 3 has no barcode and only a
            // shortcut.
            db.exec("insert into Stok (ID,Tarih,StokTuru,StokAdi,SatisFiyati,SatisKDV,AlisKDV,Birim,KdvOrani,Barkod,"
                    "KritikAdet,SNot,Giren,Cikan,Kalan) values "
                    "(1,'2026-01-10','Ürün','ÇAY 1000 GR',89.9,'Dahil','Hariç','Paket',10,'8690000000011',5,"
                    "'eski not',12,2,10),"
                    "(2,'2026-02-01','Hammadde','ŞEKER',45.5,'Hariç','Hariç','kg',8,'00123',0,NULL,NULL,NULL,NULL),"
                    "(3,'2026-03-01','Ürün','TUZ',10,'Hariç','Hariç','Adet',18,NULL,0,NULL,NULL,NULL,NULL)");
            db.exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi) values "
                    "(1,1,'ÇAY 1000 GR',89.9,'MANAV'),(2,3,'TUZ',10,'MANAV')");
            db.exec("insert into Kampanya (stokNo,StokAdi) values (1,'ÇAY 1000 GR')");
            db.exec("insert into KampanyaData (KampanyaID,stokNo,StokAdi,Miktar,SatisFiyati) values "
                    "(1,1,'ÇAY 1000 GR',2,80)");
            db.exec("insert into StokData (Tur,StokID,Giren) values ('Stok Giriş',2,5)");
        });
        // The lambda captures this, so the fixture's list pointer is set when the tab is added.
        installLists = [this](TForm1& m) {
            list = m.addList(TForm1::TabStok, stockList(), QStringLiteral("Stok"));
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        main->showMainTab(TForm1::TabStok);
        // The card's searches and duplicate checks act on the active list, so the stock tab's list
        // must be the active one.
        ASSERT_EQ(list, main->ActiveList);
        messages.clear();
        // Reset here so each test can show that a save or a delete sets it again.
        main->session().ShortcutPanelStale = false;
    }

    // What the person does in the card; the window is shown and active
    // first, as it is on the screen.
    void inCard(std::function<void(TFormStok&)> act)
    {
        whenShownActive<TFormStok>(act);
    }

    // Types `text` key by key; Turkish letters too, which QTest's ASCII
    // key table does not know.
    static void type(QWidget* box, const QString& text)
    {
        // ASCII characters go through QTest's key table. Any other character is sent as an unknown
        // key that carries the character as its text.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(box, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Leaving a box for the next control of the window.
    static void leave(QWidget* box)
    {
        // Sent straight to the box, so its checks for leaving run without any real focus change.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    QList<qint64> shownIds()
    {
        // Fetches every row first, so rows past the first fetched batch are counted too.
        list->model()->fetchAll();
        QList<qint64> ids;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            ids << list->model()->idAt(row);
        return ids;
    }

    // Falls back to an empty card when nothing is loaded, so the field checks fail instead of
    // dereferencing nothing.
    StockCard stored(qint64 id) { return LoadStockCard(*main->session().db(), id).value_or(StockCard()); }
    QString text(const char* sql) { return main->session().db()->scalarText(sql); }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

} // namespace

TEST_F(StockCardWindow, ANewCardIsTypedWithinItsRulesSavedAndTheWindowStaysForTheNext)
{
    // Money boxes show the amount followed by the currency set in the settings.
    const QString currency = main->session().settings().ParaBirimi;
    inCard([&](TFormStok& w) {
        EXPECT_EQ(QStringLiteral("YENİ STOK KART EKLE"), w.windowTitle());
        EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());
        EXPECT_EQ(QStringLiteral("Ürün"), w.ComboBox1->currentText());
        EXPECT_EQ(QStringLiteral("Hariç"), w.ComboBox2->currentText());
        EXPECT_EQ(QStringLiteral("Hariç"), w.ComboBox3->currentText());
        EXPECT_EQ(QStringLiteral("Adet"), w.ComboBox4->currentText());
        EXPECT_EQ(QStringLiteral("18"), w.Edit8->text());
        EXPECT_EQ(QStringLiteral("0"), w.Edit9->text());
        EXPECT_TRUE(w.DBEdit1->text().isEmpty());
        EXPECT_TRUE(w.ComboBox5->currentText().isEmpty());

        // Enter saves; without a name it is refused.
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(QStringList{kNameRequired}, messages);
        messages.clear();

        // The name in Turkish capitals, searched inside the names as typed.
        type(w.Edit1, QStringLiteral("ça"));
        EXPECT_EQ(QStringLiteral("ÇA"), w.Edit1->text());
        EXPECT_EQ(QList<qint64>({1}), shownIds());
        type(w.Edit1, QStringLiteral("y'! siyahi"));
        EXPECT_EQ(QStringLiteral("ÇAY SİYAHİ"), w.Edit1->text()) << "apostrophe and ! refused";
        EXPECT_TRUE(shownIds().isEmpty()) << "no twin yet";
        type(w.Edit2, QStringLiteral("ışık"));
        EXPECT_EQ(QStringLiteral("IŞIK"), w.Edit2->text());
        type(w.Edit4, QStringLiteral("0232a'5"));
        EXPECT_EQ(QStringLiteral("02325"), w.Edit4->text()) << "digits only";

        // The VAT rate stops at 100; the critical quantity left empty is 0.
        w.Edit8->clear();
        // The 'x' is refused, and the 150 that remains is capped at 100.
        type(w.Edit8, QStringLiteral("15x0"));
        EXPECT_EQ(QStringLiteral("100"), w.Edit8->text());
        w.Edit8->clear();
        type(w.Edit8, QStringLiteral("8"));
        w.Edit9->clear();
        // Leaving the empty critical-quantity box puts 0 into it.
        leave(w.Edit9);
        EXPECT_EQ(QStringLiteral("0"), w.Edit9->text());
        // The typed digits follow the 0 that is already there. With ten characters at most, only
        // 0123456789 fits.
        type(w.Edit9, QStringLiteral("12345678901"));
        EXPECT_EQ(QStringLiteral("0123456789"), w.Edit9->text()) << "ten characters at most";
        w.Edit9->setText(QStringLiteral("3"));

        // The sale price: digits and one decimal comma.
        w.DBEdit2->setFocus();
        // The letter and the second comma are refused.
        type(w.DBEdit2, QStringLiteral("12a,5,"));
        EXPECT_EQ(QStringLiteral("12,5"), w.DBEdit2->text());
        w.Edit1->setFocus();
        // Losing focus reformats the price as money with two decimals and the currency.
        EXPECT_EQ(QStringLiteral("12,50 ") + currency, w.DBEdit2->text());

        // A generated EAN-13 code.
        w.ComboBox5DropDown();
        ASSERT_EQ(2, w.ComboBox5->count());
        EXPECT_EQ(QStringLiteral("Ean8 Kod Üret"), w.ComboBox5->itemText(0));
        EXPECT_EQ(QStringLiteral("Ean13 Kod Üret"), w.ComboBox5->itemText(1));
        w.ComboBox5->setCurrentIndex(1);
        // Choosing the EAN-13 entry produces a valid 13-digit code starting with 392. The code is
        // added as a third item and becomes the current text.
        w.ComboBox5CloseUp(1);
        const QString code = w.ComboBox5->currentText();
        EXPECT_EQ(13, code.size());
        EXPECT_TRUE(code.startsWith(QLatin1String("392")));
        EXPECT_TRUE(isValidEan(code));
        EXPECT_EQ(3, w.ComboBox5->count());

        // The spaces around the note are trimmed when it is stored.
        w.Memo1->setPlainText(QStringLiteral(" not "));
        // F1 saves as well. On the stock tab the window stays open with its fields back at their
        // defaults.
        QTest::keyClick(w.Edit1, Qt::Key_F1);
        ASSERT_TRUE(w.savedId());
        EXPECT_TRUE(w.isVisible()) << "on the stock tab a new card stays open for the next";
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        EXPECT_TRUE(w.ComboBox5->currentText().isEmpty());
        EXPECT_TRUE(w.DBEdit2->text().isEmpty());
        EXPECT_EQ(QStringLiteral("18"), w.Edit8->text());
        EXPECT_EQ(QStringLiteral("0"), w.Edit9->text());
        EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(w.BitBtn3->isEnabled());
        // Clearing the name clears the search, so the list shows every card, now including the new
        // card 4.
        EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shownIds()) << "the empty name shows every card again";
        EXPECT_EQ(*w.savedId(), list->currentId());

        // Escape closes once the key is let go.
        QTest::keyClick(w.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // The return value is the ID of the saved card, even though the window stayed open and was
    // closed with Escape afterwards.
    const std::optional<qint64> id = OpenStockCard(*main, 0, 1);
    ASSERT_EQ(std::optional<qint64>(4), id);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(main->session().ShortcutPanelStale);

    const StockCard c = stored(4);
    EXPECT_EQ(QStringLiteral("ÇAY SİYAHİ"), c.StokAdi);
    EXPECT_EQ(QStringLiteral("IŞIK"), c.Tedarikci);
    EXPECT_EQ(QStringLiteral("02325"), c.TedarikciTel);
    // A purchase price left empty is stored as no value, not as zero.
    EXPECT_EQ(std::nullopt, c.AlisFiyati);
    EXPECT_EQ(std::optional<Money>(Money::fromParts(12, 50)), c.SatisFiyati);
    EXPECT_EQ(QStringLiteral("8"), c.KdvOrani);
    EXPECT_EQ(QStringLiteral("3"), c.KritikAdet);
    EXPECT_EQ(13, c.Barkod.size());
    EXPECT_EQ(QStringLiteral("not"), c.SNot);
    EXPECT_EQ(QDate::currentDate(), c.Tarih);
    // A new card leaves all three movement totals null.
    EXPECT_EQ(1, main->session().db()->scalarInt("select Giren is null and Cikan is null and Kalan is null from Stok where ID=4"));
}

TEST_F(StockCardWindow, ABarcodeOfAnotherCardIsRefusedWhenLeavingTheBoxButACardKeepsItsOwn)
{
    const QString taken = QStringLiteral("Bu Barkod Zaten \" 1 \" Stok Nolu Kayıda Eklenmiş.");
    // Card 3 is selected, and the card opened below is a new one.
    list->selectId(3);
    inCard([&](TFormStok& w) {
        type(w.ComboBox5, QStringLiteral("8690000000011"));
        leave(w.ComboBox5);
        // The barcode belongs to card 1, so leaving the box gives the message, empties the box and
        // moves the list to card 1.
        EXPECT_EQ(QStringList{taken}, messages);
        EXPECT_TRUE(w.ComboBox5->currentText().isEmpty());
        EXPECT_EQ(1, list->currentId()) << "the list shows the card that has it";
        w.BitBtn1->click();
    });
    // Closed with BitBtn1, so nothing is saved and no ID is returned.
    EXPECT_EQ(std::nullopt, OpenStockCard(*main, 0, 1));
    messages.clear();

    // The card's own barcode stays through leaving the box and the save.
    inCard([&](TFormStok& w) {
        EXPECT_EQ(QStringLiteral("8690000000011"), w.ComboBox5->currentText());
        // Card 1 is open now, and a card's own barcode passes the check for leaving.
        leave(w.ComboBox5);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(QStringLiteral("8690000000011"), w.ComboBox5->currentText());
        // Another card's barcode is still refused.
        w.ComboBox5->setEditText(QStringLiteral(" 00123 "));
        leave(w.ComboBox5);
        EXPECT_EQ(QStringList{QStringLiteral("Bu Barkod Zaten \" 2 \" Stok Nolu Kayıda Eklenmiş.")}, messages);
        EXPECT_TRUE(w.ComboBox5->currentText().isEmpty());
        // The card's own barcode is put back before the save, so the stored barcode is unchanged.
        w.ComboBox5->setEditText(QStringLiteral("8690000000011"));
        w.BitBtn3->click();
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    EXPECT_EQ(std::optional<qint64>(1), OpenStockCard(*main, 1, 2));
    EXPECT_EQ(QStringLiteral("8690000000011"), stored(1).Barkod);
}

TEST_F(StockCardWindow, AChangedCardIsCarriedIntoShortcutsAndCampaignsAndShownInTheList)
{
    list->selectId(3);
    inCard([&](TFormStok& w) {
        EXPECT_EQ(QStringLiteral("STOK KART BİLGİLERİNİ DEĞİŞTİR"), w.windowTitle());
        EXPECT_EQ(QDate(2026, 1, 10), w.DateTimePicker1->date());
        EXPECT_EQ(QStringLiteral("ÇAY 1000 GR"), w.Edit1->text());
        EXPECT_EQ(QStringLiteral("Paket"), w.ComboBox4->currentText());
        EXPECT_EQ(QStringLiteral("Dahil"), w.ComboBox3->currentText());
        EXPECT_EQ(QStringLiteral("10"), w.Edit8->text());
        EXPECT_EQ(QStringLiteral("5"), w.Edit9->text());
        EXPECT_EQ(QStringLiteral("89,90 ") + main->session().settings().ParaBirimi, w.DBEdit2->text());
        EXPECT_TRUE(w.BitBtn2->property("hasNote").toBool());
        // Card 1's data fills the window, and opening it for a change does not narrow the list.
        EXPECT_EQ(QList<qint64>({1, 2, 3}), shownIds()) << "a change does not search";

        // "Not" flips between the fields and the note.
        w.BitBtn2->click();
        EXPECT_TRUE(w.Memo1->isVisible());
        EXPECT_FALSE(w.Edit1->isVisible());
        w.BitBtn2->click();
        EXPECT_TRUE(w.Edit1->isVisible());

        w.Edit1->clear();
        type(w.Edit1, QStringLiteral("yeşil çay"));
        // Set straight on the amount box, without typing.
        w.DBEdit2->setValue(Money::fromParts(95, 0));
        w.BitBtn3->click();
        EXPECT_EQ(QDialog::Accepted, w.result()) << "a changed card closes";
    });
    EXPECT_EQ(std::optional<qint64>(1), OpenStockCard(*main, 1, 2));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(main->session().ShortcutPanelStale);
    // After a changed card is saved, the list narrows to that card.
    EXPECT_TRUE(list->narrowed());
    EXPECT_EQ(QList<qint64>({1}), shownIds()) << "the list narrowed to the changed card";

    EXPECT_EQ(QStringLiteral("YEŞİL ÇAY"), stored(1).StokAdi);
    // The note is kept, because the change did not touch it.
    EXPECT_EQ(QStringLiteral("eski not"), stored(1).SNot);
    // The save carries the new name and price into card 1's shortcut. Card 3's shortcut is left as
    // it was.
    EXPECT_EQ(QStringLiteral("YEŞİL ÇAY|95"), text("select StokAdi||'|'||SatisFiyati from HSKisayol where stokNo=1"));
    EXPECT_EQ(QStringLiteral("TUZ"), text("select StokAdi from HSKisayol where stokNo=3"));
    // Both campaign tables take the new name.
    EXPECT_EQ(QStringLiteral("YEŞİL ÇAY"), text("select StokAdi from Kampanya"));
    EXPECT_EQ(QStringLiteral("YEŞİL ÇAY"), text("select StokAdi from KampanyaData"));
    // Saving the card leaves its movement totals alone.
    EXPECT_EQ(QStringLiteral("12|2|10"), text("select Giren||'|'||Cikan||'|'||Kalan from Stok where ID=1"));
}

TEST_F(StockCardWindow, AwayFromTheStockTabANewCardClosesAfterItsSave)
{
    // Opened from the account tab, the card closes after its save and does not narrow the stock
    // list.
    main->showMainTab(TForm1::TabCari);
    inCard([&](TFormStok& w) {
        // The fourth argument of the opener below fills the barcode box.
        EXPECT_EQ(QStringLiteral("4006381333931"), w.ComboBox5->currentText()) << "the scanned barcode";
        type(w.Edit1, QStringLiteral("kalem"));
        w.BitBtn3->click();
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    EXPECT_EQ(std::optional<qint64>(4), OpenStockCard(*main, 0, 1, QStringLiteral("4006381333931")));
    EXPECT_EQ(QStringLiteral("4006381333931"), stored(4).Barkod);
    EXPECT_FALSE(list->narrowed()) << "the stock list is not narrowed away from its tab";

    // Closed without a save, nothing is saved; a card not there opens nothing.
    inCard([](TFormStok& w) { QTest::keyClick(w.Edit1, Qt::Key_F2); });
    EXPECT_EQ(std::nullopt, OpenStockCard(*main, 2, 2));
    // No row has ID 99, so no window is shown and no handler is needed.
    EXPECT_EQ(std::nullopt, OpenStockCard(*main, 99, 2));
    EXPECT_EQ(4, main->session().db()->scalarInt("select count(*) from Stok"));
}

TEST_F(StockCardWindow, AUserWithoutTheStockRightOpensNothing)
{
    // A window shown here would fail the test: none is expected.
    main->session().currentUser().Stok = QStringLiteral("0");
    EXPECT_EQ(std::nullopt, OpenStockCard(*main, 0, 1));
    EXPECT_EQ(std::nullopt, OpenStockCard(*main, 1, 2));

    // Right '1' opens the window, which is closed unsaved with BitBtn1, so no ID is returned.
    main->session().currentUser().Stok = QStringLiteral("1");
    inCard([](TFormStok& w) { w.BitBtn1->click(); });
    EXPECT_EQ(std::nullopt, OpenStockCard(*main, 1, 2)) << "right 1 opens the card";
}

TEST_F(StockCardWindow, TheNameSearchAndTheDuplicateBarcodeAlsoMoveTheOpenPicker)
{
    PickerMode mode;
    mode.caption = QStringLiteral("STOK SEÇİM");
    mode.windowSection = QStringLiteral("CSGS");
    mode.gridSection = QStringLiteral("CSGGrdS");
    mode.columns = stockColumns();
    mode.base = [] { return BoundSql{QStringLiteral("select * from stok"), {}}; };
    // A picker of the test's own, a child of the main window. The card's name search and duplicate
    // check move it as well as the list.
    TFormCariStokGoster picker(*main, mode, main.get());
    picker.openList();
    auto pickerIds = [&picker] {
        picker.model()->fetchAll();
        QList<qint64> ids;
        for (int row = 0; row < picker.model()->rowCount(); ++row)
            ids << picker.model()->idAt(row);
        return ids;
    };

    inCard([&](TFormStok& w) {
        // 'TU' narrows the picker to card 3 alone.
        type(w.Edit1, QStringLiteral("tu"));
        EXPECT_EQ(QList<qint64>({3}), pickerIds());
        w.Edit1->clear();
        type(w.ComboBox5, QStringLiteral("00123"));
        leave(w.ComboBox5);
        // The duplicate barcode moves the picker to card 2, the card that holds it.
        EXPECT_EQ(2, picker.currentId());
        type(w.Edit1, QStringLiteral("silgi"));
        // The save adds card 4. The picker then shows every card again, with the new card as its
        // current one.
        w.BitBtn3->click();
        EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), pickerIds()) << "the whole list again after the save";
        EXPECT_EQ(4, picker.currentId());
        QTest::keyClick(w.Edit1, Qt::Key_Escape);
    });
    // The save inside the window counts, even though the window was later closed with Escape.
    EXPECT_EQ(std::optional<qint64>(4), OpenStockCard(*main, 0, 1));
}

TEST_F(StockCardWindow, DeletingFromTheListRefusesCardsWithMovementsAndTakesShortcutsAlong)
{
    // Card 2 has a stock movement.
    ASSERT_TRUE(list->selectId(2));
    // Card 2 has a StokData movement, so its delete is refused before any question.
    DeleteCurrentStockCard(*main, *list);
    EXPECT_EQ(QStringList{QStringLiteral("Bu Stok Kart Hareket Görmüş Silinemez.")}, messages);
    messages.clear();

    // Cancelled at the question: nothing deleted.
    ASSERT_TRUE(list->selectId(3));
    // Answering no to the question leaves all three cards in place.
    confirmAnswer = false;
    DeleteCurrentStockCard(*main, *list);
    EXPECT_EQ(QStringList{QStringLiteral("Stok Kart Silinecek ?")}, messages);
    EXPECT_EQ(3, main->session().db()->scalarInt("select count(*) from Stok"));

    // A user who may not delete is not even asked.
    messages.clear();
    confirmAnswer = true;
    // Right '1' does not allow deleting, so the question is never asked. Right '2' does.
    main->session().currentUser().Stok = QStringLiteral("1");
    DeleteCurrentStockCard(*main, *list);
    EXPECT_TRUE(messages.isEmpty());
    main->session().currentUser().Stok = QStringLiteral("2");

    DeleteCurrentStockCard(*main, *list);
    EXPECT_EQ(QStringList{QStringLiteral("Stok Kart Silinecek ?")}, messages);
    EXPECT_EQ(0, main->session().db()->scalarInt("select count(*) from Stok where ID=3"));
    // Card 3's shortcut goes with it, and card 1's shortcut stays.
    EXPECT_EQ(0, main->session().db()->scalarInt("select count(*) from HSKisayol where stokNo=3"));
    EXPECT_EQ(1, main->session().db()->scalarInt("select count(*) from HSKisayol where stokNo=1"));
    EXPECT_TRUE(main->session().ShortcutPanelStale);
    // The list is refreshed without card 3.
    EXPECT_EQ(QList<qint64>({1, 2}), shownIds());
    EXPECT_EQ(2, list->currentId()) << "the nearest earlier card";
}
