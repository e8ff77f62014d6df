// The bulk price update window on a started main window, opened with
// Ctrl+G from the stock list and driven through its boxes and buttons: a
// raise seen in the list and the till's buttons, the rate bounds, the mode,
// refusals, a narrowed run, the search, the layout and the opener's
// conditions.

#include "app/MainWindowFixture.h"

#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/TFormTopluFiyatGuncelle.h"
#include "ui/DateBox.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The question asked before each run, and the message shown after a run succeeds.
const QString Confirmation = QStringLiteral("Fiyatlar Güncellenecek?");
const QString Done = QStringLiteral("İşlem Başarılı");
// The grid column that shows the sale price.
constexpr int ColSatisFiyati = 4;

// Starts a logged-in main window on a company file with three cards and till buttons for cards 1
// and 2, and leaves the stock list active so Ctrl+G reaches the bulk price opener.
class BulkPriceWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,Tarih,StokAdi,AlisFiyati,SatisFiyati,Birim) values "
                    "(1,'2026-01-10','ELMA',8,10,'KG'),(2,'2026-02-10','ARMUT',4,5,'KG'),"
                    "(3,'2026-03-10','ARMUT KURU',20,30,'Paket')");
            // The till buttons hold their own copy of the sale price, which a sale-price run must
            // update.
            db.exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi) values "
                    "(1,1,'ELMA',10,'MEYVE'),(2,2,'ARMUT',5,'MEYVE')");
        });
        // Keeps the installed stock lists so the tests can reach the stock list and its tool
        // button.
        installLists = [this](TForm1& m) { lists = InstallStockLists(m); };
        logIn("admin", "admin");
        main = start();
        // On failure, shows the messages gathered during start-up.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        main->showMainTab(TForm1::TabStok);
        // Ctrl+G opens the window only from the stock list, so that list must be the active one.
        ASSERT_EQ(lists->stock, main->ActiveList);
        // Start-up messages are dropped, so each test compares only the messages of its own steps.
        messages.clear();
    }

    // Opens the window with Ctrl+G on the stock list and does `act` in it.
    void inWindow(std::function<void(TFormTopluFiyatGuncelle&)> act)
    {
        // Reset before each opening, so the caller can assert that the window appeared and `act`
        // ran.
        shown = false;
        // The handler is set before the key press and runs while the window is shown. reject()
        // then closes the window so the key press can return.
        whenShownActive<TFormTopluFiyatGuncelle>([this, act](TFormTopluFiyatGuncelle& w) {
            shown = true;
            act(w);
            w.reject();
        });
        QTest::keyClick(main.get(), Qt::Key_G, Qt::ControlModifier);
    }

    // Types `value` into the value box and leaves it for the search box.
    static void enterValue(TFormTopluFiyatGuncelle& w, const char* value)
    {
        typeNumber(w.DBEdit1, value);
        // Leaving the value box runs its check of the bound and its formatting; processEvents lets
        // that run before the test reads the box.
        w.Edit4->setFocus();
        QApplication::processEvents();
    }

    QString price(qint64 id, const char* column = "SatisFiyati")
    {
        // The column name is pasted into the statement; the tests pass only fixed names.
        Query q = main->session().db()->query(QStringLiteral("select %1 from Stok where ID=:ID").arg(QLatin1String(column)));
        q.bind(":ID", id);
        q.next();
        return q.money(0).toGroupedText();
    }

    QString shortcut(qint64 stokNo)
    {
        Query q = main->session().db()->query("select SatisFiyati from HSKisayol where stokNo=:ID");
        q.bind(":ID", stokNo);
        q.next();
        return q.money(0).toGroupedText();
    }

    static QList<qint64> listed(TFormTopluFiyatGuncelle& w)
    {
        // Fetches every row first, so rowCount covers the whole list and not just the rows loaded
        // so far.
        w.model()->fetchAll();
        QList<qint64> ids;
        for (int row = 0; row < w.model()->rowCount(); ++row)
            ids << w.model()->idAt(row);
        return ids;
    }

    static QString shownPrice(TFormTopluFiyatGuncelle& w, qint64 id)
    {
        ListModel& m = *w.model();
        const int row = m.locateId(id);
        // locateId gives a negative row for an ID the model does not hold.
        return row < 0 ? QStringLiteral("no row") : m.data(m.index(row, ColSatisFiyati)).toString();
    }

    std::unique_ptr<TForm1> main;
    StockLists* lists = nullptr;
    bool shown = false;
};

// A 15% raise takes card 1 from 10 to 11,50 and card 2's till button from 5 to 5,75, and leaves
// the purchase price at 8,00. The main window's stock list and the till-panel flag follow the run.
TEST_F(BulkPriceWindow, RaisesASalePriceByARateInTheListAndTheTillButtons)
{
    // Cleared first, so the true read after the run can only come from the run.
    main->session().ShortcutPanelStale = false;
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        EXPECT_EQ(QStringLiteral("Toplu Fiyat Güncelle"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("Satış Fiyatını Yükselt"), w.ComboBox1->currentText());
        EXPECT_EQ(QStringLiteral("Oran İle Güncelle"), w.ComboBox2->currentText());
        EXPECT_EQ(QStringLiteral("Oran % ="), w.Label1->text());
        EXPECT_EQ(QStringLiteral("Stok Adı"), w.ComboBox9->currentText());
        EXPECT_EQ(QStringLiteral("Başında"), w.ComboBox10->currentText());
        EXPECT_EQ((QList<qint64>{1, 2, 3}), listed(w));
        EXPECT_EQ(QStringLiteral("10,00 ₺"), shownPrice(w, 1));

        enterValue(w, "15");
        click(w.BitBtn1);
        // A successful run shows exactly the question and then the success message.
        EXPECT_EQ((QStringList{Confirmation, Done}), messages);
        EXPECT_EQ(QStringLiteral("11,50 ₺"), shownPrice(w, 1));
        // After a run the window stays open and its button can still be used.
        EXPECT_TRUE(w.DBGridStok->isVisible());
        EXPECT_TRUE(w.BitBtn1->isEnabled());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringLiteral("11,50"), price(1));
    EXPECT_EQ(QStringLiteral("11,50"), shortcut(1));
    EXPECT_EQ(QStringLiteral("5,75"), shortcut(2));
    EXPECT_EQ(QStringLiteral("8,00"), price(1, "AlisFiyati"));
    EXPECT_TRUE(main->session().ShortcutPanelStale);
    // The main window's stock list shows the new price too.
    lists->stock->model()->fetchAll();
    const int row = lists->stock->model()->locateId(1);
    EXPECT_EQ(11.5, lists->stock->model()->value(row, "SatisFiyati").toDouble());
}

TEST_F(BulkPriceWindow, RatesAreHeldToTheirBoundAndTheModeEmptiesTheBox)
{
    // ComboBox1 indexes 0 to 3 are raise sale, lower sale, raise purchase and lower purchase. A
    // lowering rate is capped at 99,8 and a raise at 1000. A value above the cap is replaced by
    // the cap with a message, while a value at the cap passes without one.
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        const struct {
            int action;
            const char* typed;
            const char* shown;
            QStringList said;
        } cases[] = {
            {1, "150", "99,8", {QStringLiteral("En Fazla \"99,8\" Olabilir.")}},
            {3, "99,8", "99,8", {}},
            {0, "1500", "1000", {QStringLiteral("En Fazla \"1.000\" Olabilir.")}},
            {2, "1000", "1000", {}},
            {0, "12,5", "12,5", {}},
        };
        for (const auto& c : cases) {
            messages.clear();
            w.ComboBox1->setCurrentIndex(c.action);
            enterValue(w, c.typed);
            EXPECT_EQ(c.said, messages) << c.typed;
            EXPECT_EQ(QString::fromUtf8(c.shown), w.DBEdit1->text()) << c.typed;
        }
        // A raise of 1000 turned into a lowering: the bound follows the
        // chosen action.
        messages.clear();
        enterValue(w, "1000");
        // setCurrentIndex does not emit activated, so the signal is sent by hand. That makes the
        // window recheck the value already in the box against the new action's cap.
        w.ComboBox1->setCurrentIndex(1);
        emit w.ComboBox1->activated(1);
        EXPECT_EQ(QStringList{QStringLiteral("En Fazla \"99,8\" Olabilir.")}, messages);
        EXPECT_EQ(QStringLiteral("99,8"), w.DBEdit1->text());

        // The amount mode: the box is emptied and shows an amount.
        w.ComboBox2->setCurrentIndex(1);
        EXPECT_EQ(QStringLiteral("Tutar   ="), w.Label1->text());
        EXPECT_EQ(QString(), w.DBEdit1->text());
        EXPECT_FALSE(w.DBEdit1->value());
        messages.clear();
        // An amount has no cap and shows as a currency value.
        enterValue(w, "1500");
        EXPECT_EQ(QStringList(), messages);
        EXPECT_EQ(QStringLiteral("1.500,00 ₺"), w.DBEdit1->text());
        // Letters and a second comma are not typed.
        typeNumber(w.DBEdit1, "1a2,5,3");
        EXPECT_EQ(QStringLiteral("12,53"), w.DBEdit1->text());
        w.ComboBox2->setCurrentIndex(0);
        EXPECT_EQ(QString(), w.DBEdit1->text());
        EXPECT_EQ(QStringLiteral("Oran % ="), w.Label1->text());
    });
    ASSERT_TRUE(shown);
}

// An empty value is refused before the question is asked. Answering no to the question writes
// nothing either.
TEST_F(BulkPriceWindow, AnEmptyValueOrACancelWritesNothing)
{
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        click(w.BitBtn1);
        EXPECT_EQ(QStringList{QStringLiteral("Tutar/Oran Kısmı Boş")}, messages);
        messages.clear();
        enterValue(w, "15");
        confirmAnswer = false;
        click(w.BitBtn1);
        EXPECT_EQ(QStringList{Confirmation}, messages);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringLiteral("10,00"), price(1));
    EXPECT_EQ(QStringLiteral("10,00"), shortcut(1));
}

// Lowering by the amount 6 would take card 2's sale price from 5 to -1. That refuses the whole
// run, so card 1 keeps 10,00 as well, and the grid moves to card 2. The purchase case does the
// same: 4 - 5 on card 2.
TEST_F(BulkPriceWindow, APriceBelowZeroRefusesTheRunOnItsCard)
{
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        w.ComboBox1->setCurrentIndex(1); // "Satış Fiyatını Düşür"
        w.ComboBox2->setCurrentIndex(1); // "Tutar İle Güncelle"
        enterValue(w, "6");
        // Row 2 is card 3, so the move to card 2 comes from the refusal and not from this
        // selection.
        w.DBGridStok->selectRow(2);
        click(w.BitBtn1);
        EXPECT_EQ((QStringList{Confirmation,
                               QStringLiteral("[2] Nolu Kaydın \"Satış Fiyati\" \"-\" ye Düşüyor! İşlem İptal Edildi.")}),
                  messages);
        EXPECT_EQ(2, w.model()->idAt(w.DBGridStok->currentIndex().row()));
        EXPECT_EQ(QStringLiteral("10,00 ₺"), shownPrice(w, 1));
        EXPECT_TRUE(w.DBGridStok->isVisible());
        EXPECT_TRUE(w.BitBtn1->isEnabled());

        // The purchase prices the same way, with their own text.
        messages.clear();
        w.ComboBox1->setCurrentIndex(3); // "Alış Fiyatını Düşür"
        enterValue(w, "5");
        click(w.BitBtn1);
        EXPECT_EQ((QStringList{Confirmation,
                               QStringLiteral("[2] Nolu Kaydın \"Alış Fiyatı\" \"-\" ye Düşüyor! İşlem İptal Edildi.")}),
                  messages);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringLiteral("10,00"), price(1));
    EXPECT_EQ(QStringLiteral("8,00"), price(1, "AlisFiyati"));
    EXPECT_EQ(QStringLiteral("10,00"), shortcut(1));
}

// Card 3's price is set so that adding 1 goes over the price limit. The run is refused, nothing is
// written (card 2 keeps 5,00), and the search is cleared back to the whole table.
TEST_F(BulkPriceWindow, APriceAboveTheLimitRefusesTheRunAndResetsTheSearch)
{
    main->session().db()->exec("update Stok set SatisFiyati=549755813887 where ID=3");
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        // Setting the text narrows the list without typing.
        w.Edit4->setText(QStringLiteral("ARMUT"));
        EXPECT_EQ((QList<qint64>{2, 3}), listed(w));
        w.ComboBox2->setCurrentIndex(1);
        enterValue(w, "1");
        click(w.BitBtn1);
        EXPECT_EQ((QStringList{Confirmation, QStringLiteral("\"3\" Stok Nolu \"ARMUT KURU\" Stok Adlı Kaydın Fiyatı "
                                                            "Sınırı Aşıyor. İşlem İptal Edildi.")}),
                  messages);
        EXPECT_FALSE(w.BulkPriceFilterActive);
        EXPECT_EQ(QString(), w.Edit4->text());
        EXPECT_EQ((QList<qint64>{1, 2, 3}), listed(w));
        EXPECT_EQ(QStringLiteral("select * from Stok"), w.model()->query().sql);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringLiteral("5,00"), price(2));
    EXPECT_EQ(QStringLiteral("5,00"), shortcut(2));
}

// Only the listed cards are raised: by the amount 2,5 on purchase prices, card 2 goes from 4 to
// 6,50 and card 3 from 20 to 22,50, while card 1 keeps 8,00. The search box and the narrowed list
// stay after the run.
TEST_F(BulkPriceWindow, ANarrowedRunUpdatesTheListedCardsAndStaysNarrowed)
{
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        const QColor base = w.DBGridStok->palette().color(QPalette::Base);
        // Typing narrows the list, sets the filter flag and tints the grid.
        typeKeys(w.Edit4, QStringLiteral("ARMUT"));
        EXPECT_EQ(QStringLiteral("ARMUT"), w.Edit4->text());
        EXPECT_TRUE(w.BulkPriceFilterActive);
        EXPECT_EQ(QColor(0xC0, 0xDC, 0xC0), w.DBGridStok->palette().color(QPalette::Base));
        EXPECT_EQ((QList<qint64>{2, 3}), listed(w));

        w.ComboBox1->setCurrentIndex(2); // "Alış Fiyatını Yükselt"
        w.ComboBox2->setCurrentIndex(1);
        enterValue(w, "2,5");
        click(w.BitBtn1);
        EXPECT_EQ((QStringList{Confirmation, Done}), messages);
        EXPECT_EQ(QStringLiteral("ARMUT"), w.Edit4->text());
        EXPECT_EQ((QList<qint64>{2, 3}), listed(w));

        // The reload: the whole table, the bar and the colour back.
        w.ComboBox10->setCurrentIndex(1);
        // Button10 reloads the whole table and resets the position box, the flag and the grid
        // colour.
        w.Button10->click();
        EXPECT_FALSE(w.BulkPriceFilterActive);
        EXPECT_EQ(QStringLiteral("Başında"), w.ComboBox10->currentText());
        EXPECT_EQ(base, w.DBGridStok->palette().color(QPalette::Base));
        EXPECT_EQ((QList<qint64>{1, 2, 3}), listed(w));
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringLiteral("8,00"), price(1, "AlisFiyati"));
    EXPECT_EQ(QStringLiteral("6,50"), price(2, "AlisFiyati"));
    EXPECT_EQ(QStringLiteral("22,50"), price(3, "AlisFiyati"));
    // Purchase prices leave the till's buttons alone.
    EXPECT_EQ(QStringLiteral("5,00"), shortcut(2));
}

TEST_F(BulkPriceWindow, TheSearchBarNarrowsByFieldPositionAndDates)
{
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        const struct {
            const char* field;
            const char* position;
            const char* text;
            QDate first;
            QList<qint64> ids;
        } cases[] = {
            {"Stok Adı", "Başında", "ARMUT", {}, {2, 3}},
            {"Stok Adı", "Sonunda", "KURU", {}, {3}},
            {"Birim", "İçinde", "G", {}, {1, 2}},
            {"Stok Adı", "İçinde", "", QDate(2026, 2, 1), {2, 3}},
        };
        for (const auto& c : cases) {
            // Each case starts from the reloaded whole table.
            w.Button10->click();
            w.ComboBox9->setCurrentText(QString::fromUtf8(c.field));
            w.ComboBox10->setCurrentText(QString::fromUtf8(c.position));
            // The date is set before the text, so the narrowing run that the text starts already
            // sees the date.
            w.DateEdit1->setDate(c.first);
            w.Edit4->setText(QString::fromUtf8(c.text));
            EXPECT_EQ(c.ids, listed(w)) << c.field << " " << c.text;
        }
        // An apostrophe is refused and empties the box.
        messages.clear();
        // An apostrophe is refused with a message and empties the box.
        w.Edit4->setText(QStringLiteral("A'B"));
        EXPECT_EQ(QStringList{QStringLiteral("Uyumsuz.")}, messages);
        EXPECT_EQ(QString(), w.Edit4->text());
    });
    ASSERT_TRUE(shown);
}

TEST_F(BulkPriceWindow, TheLayoutIsWrittenOnlyWhenChangedAndEscapeCloses)
{
    // Width under "TFGU" and F under "TFGUGrd" count as written only when neither reads back as
    // the default -1.
    auto written = [this] {
        return main->session().ini().ReadSettingInt(QStringLiteral("TFGU"), QStringLiteral("Width"), -1) != -1 &&
               main->session().ini().ReadSettingInt(QStringLiteral("TFGUGrd"), QStringLiteral("F"), -1) != -1;
    };

    // An opening with no change writes no layout.
    inWindow([](TFormTopluFiyatGuncelle& w) { EXPECT_FALSE(w.layoutChanged()); });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(written());

    bool closedByEscape = false;
    // The second opening changes the size and closes with Escape. The layout is then saved.
    whenShownActive<TFormTopluFiyatGuncelle>([&](TFormTopluFiyatGuncelle& w) {
        EXPECT_GE(w.minimumWidth(), 810);
        EXPECT_GE(w.minimumHeight(), 400);
        w.resize(w.width() + 40, w.height() + 20);
        EXPECT_TRUE(w.layoutChanged());
        QTest::keyPress(w.Edit4, Qt::Key_Escape);
        // Pressing Escape alone does not close the window.
        EXPECT_TRUE(w.isVisible()) << "closes when the key is released";
        QTest::keyRelease(w.Edit4, Qt::Key_Escape);
        closedByEscape = !w.isVisible();
    });
    // Opened with the key directly, since inWindow would close the window itself with reject.
    QTest::keyClick(main.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(written());
}

TEST_F(BulkPriceWindow, CtrlSpaceCountsTheListedCards)
{
    inWindow([this](TFormTopluFiyatGuncelle& w) {
        w.Edit4->setText(QStringLiteral("ARMUT"));
        messages.clear();
        // Ctrl+Space reports how many cards are listed: the two ARMUT cards.
        QTest::keyClick(w.Edit4, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(QStringList{QStringLiteral("2")}, messages);
    });
    ASSERT_TRUE(shown);
}

TEST_F(BulkPriceWindow, TheOpenerNeedsCardsAndTheStockRight)
{
    // Without the stock-card right nothing opens (no window is expected).
    main->session().currentUser().Stok = QStringLiteral("0");
    QTest::keyClick(main.get(), Qt::Key_G, Qt::ControlModifier);
    // Neither the key nor the tool button may open the window while the stock-card right is "0".
    lists->ToolButton102->trigger();
    main->session().currentUser().Stok = QStringLiteral("1");

    // An empty stock list opens nothing either.
    lists->stock->narrow(BoundSql{QStringLiteral("select * from Stok where ID=0"), {}});
    QTest::keyClick(main.get(), Qt::Key_G, Qt::ControlModifier);
    lists->stock->reload();

    // The tool button's hint, and the window with the right given back.
    EXPECT_EQ(QStringLiteral("Toplu Fiyat Güncelle   Ctrl + G"), lists->ToolButton102->toolTip());
    // With the right and the cards back, the window opens.
    inWindow([](TFormTopluFiyatGuncelle&) {});
    EXPECT_TRUE(shown);
}

} // namespace
