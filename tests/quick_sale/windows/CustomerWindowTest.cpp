// The customer window: the till's basket and total on a screen of their own,
// following every change; made once; its place by the screens there are.

#include "quick_sale/windows/TillWindowFixture.h"

#include "quick_sale/windows/CustomerWindow.h"
#include "session/SettingsIni.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTableView>

using namespace ferlo;
using ferlo::test::TillWindowTest;

namespace {

class CustomerWindowTest : public TillWindowTest {
protected:
    // Ctrl+M on the till: the one customer window, shown.
    CustomerWindow& openByCtrlM()
    {
        // Ctrl+M goes to the barcode box so the shortcut is reached the way a cashier's keyboard
        // reaches it.
        QTest::keyClick(till->EditBarkod, Qt::Key_M, Qt::ControlModifier);
        // EXPECT rather than ASSERT here, because googletest's ASSERT macros can only be used in
        // functions returning void, and this helper returns a reference.
        const QList<CustomerWindow*> shown = windows<CustomerWindow>();
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.value(0) && shown.value(0)->isVisible());
        return *shown.value(0);
    }

    // What the customer sees: the total and the basket's names.
    static QString total(const CustomerWindow& w) { return w.DBEdit28->text(); }
    static QStringList names(const CustomerWindow& w)
    {
        QStringList found;
        // Column 1 of the basket model holds the item's name, which is how the test reads the
        // basket as names such as EKMEK and SÜT.
        for (int r = 0; r < w.DBGridHizliSatis->model()->rowCount(); ++r)
            found << w.DBGridHizliSatis->model()->index(r, 1).data().toString();
        return found;
    }
    static int shownRow(const CustomerWindow& w)
    {
        // Reads the first selected row. With no selection, value(0) gives a default QModelIndex,
        // whose row() is -1.
        return w.DBGridHizliSatis->selectionModel()->selectedRows().value(0).row();
    }

    QAction* customerItem(QMenu* menu)
    {
        // Matches the menu item by its exact caption. The same helper searches both PopHizliSatis
        // and PopHizliSatis2.
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Müşteri Ekranını Aç"))
                return a;
        ADD_FAILURE() << "no customer item";
        return nullptr;
    }

    QString ini(const char* section, const char* key)
    {
        // Reads the session's settings.ini. A key that was never written comes back as the empty
        // default passed here.
        return main->session().ini().ReadSettingStr(QString::fromLatin1(section), QString::fromLatin1(key), QString());
    }
};

} // namespace

TEST_F(CustomerWindowTest, FollowsTheBasketThroughAddHoldAndSale)
{
    CustomerWindow& w = openByCtrlM();
    EXPECT_EQ(total(w), QStringLiteral("0,00 ₺"));

    // The first scan makes the total 5,00.
    scan("8690000000011");
    EXPECT_EQ(total(w), QStringLiteral("5,00 ₺"));
    // Scanning the same barcode again raises the first line's quantity to 2,00 and adds no line.
    // The second item then brings 10,00 to 13,25, so it adds 3,25.
    scan("8690000000011");
    scan("8690000000028");
    EXPECT_EQ(total(w), QStringLiteral("13,25 ₺"));
    EXPECT_EQ(names(w), QStringList({"EKMEK", "SÜT"}));
    EXPECT_EQ(w.DBGridHizliSatis->model()->index(0, 2).data().toString(), QStringLiteral("2,00"));
    // The customer grid selects the same row as the till, which is the second line just scanned.
    EXPECT_EQ(shownRow(w), 1) << "the line just added, as on the till";
    // Moving the till's current line back makes the customer grid follow it to row 0.
    till->SpeedPriorClick();
    EXPECT_EQ(shownRow(w), 0) << "the till's current line";
    EXPECT_TRUE(w.DBGridHizliSatis->isColumnHidden(BasketModel::DeleteColumn)) << "the customer deletes nothing";

    // F5 holds the sale: nothing on the customer's screen; F5 brings it back.
    QTest::keyClick(till->EditBarkod, Qt::Key_F5);
    // A held sale leaves the customer grid empty and the total at zero until F5 recalls it.
    EXPECT_EQ(total(w), QStringLiteral("0,00 ₺"));
    EXPECT_TRUE(names(w).isEmpty());
    QTest::keyClick(till->EditBarkod, Qt::Key_F5);
    EXPECT_EQ(total(w), QStringLiteral("13,25 ₺"));
    EXPECT_EQ(names(w), QStringList({"EKMEK", "SÜT"}));

    // F1 sells: the customer's screen is empty again.
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    // The stored amount uses a point and no currency sign, unlike the window's 13,25 ₺. ASSERT
    // stops the test unless the sale was written.
    ASSERT_EQ(main->session().db()->scalarText("select Tutar from Fatura"), QStringLiteral("13.25"));
    EXPECT_EQ(total(w), QStringLiteral("0,00 ₺"));
    EXPECT_TRUE(names(w).isEmpty());
}

TEST_F(CustomerWindowTest, EveryOpenerShowsTheOneWindowAndTheExitHidesIt)
{
    CustomerWindow& w = openByCtrlM();
    // Hiding the window between openers lets each trigger prove on its own that it shows the
    // window again.
    w.hide();
    customerItem(till->PopHizliSatis)->trigger();
    EXPECT_TRUE(w.isVisible());
    w.hide();
    customerItem(till->PopHizliSatis2)->trigger();
    EXPECT_TRUE(w.isVisible());
    w.hide();
    // The till's set-up opens it while [HS] MEk is 0 (the default).
    till->BuildQuickSaleShortcutPanel();
    // A second set-up run still leaves a single window, as the list check below proves.
    till->BuildQuickSaleShortcutPanel();
    EXPECT_TRUE(w.isVisible());
    openByCtrlM();
    // Comparing against &w shows that every opener reused the first object.
    EXPECT_EQ(windows<CustomerWindow>(), QList<CustomerWindow*>({&w})) << "made once, then shown";

    // The exit save hides the window but keeps the object, so the count stays at 1.
    main->SaveMainWindowLayout(); // the exit save
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(windows<CustomerWindow>().size(), 1) << "hidden, not freed";
}

class CustomerPanelTest : public CustomerWindowTest {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp so the settings are already in place when it runs.
        extraSettings = QStringLiteral("[HSPME]\r\nPn2=160\r\n");
        CustomerWindowTest::SetUp();
    }
};

// The font is half the panel height: 160 gives 80, and after the move 240 gives 120.
TEST_F(CustomerPanelTest, TheTotalsFontIsHalfItsPanelsHeight)
{
    CustomerWindow& w = openByCtrlM();
    EXPECT_EQ(w.Panel2->height(), 160) << "[HSPME] Pn2";
    EXPECT_EQ(w.DBEdit28->font().pointSize(), 80);
    // The second size takes the rest of the splitter's height, so only the top panel changes.
    w.Splitter1->setSizes({240, w.Splitter1->height() - 240});
    EXPECT_EQ(w.Panel2->height(), 240);
    EXPECT_EQ(w.DBEdit28->font().pointSize(), 120);
}

class CustomerLayoutTest : public CustomerWindowTest {
protected:
    void SetUp() override
    {
        extraSettings = QStringLiteral("[HSME]\r\nWidth=640\r\nHeight=480\r\nTop=20\r\nLeft=30\r\n");
        CustomerWindowTest::SetUp();
    }
};

TEST_F(CustomerLayoutTest, OnOneScreenItKeepsItsSavedLayoutWrittenWhenChanged)
{
    CustomerWindow& w = openByCtrlM();
    // With a single screen, CustomerScreenIndex gives -1, so the saved Width, Height, Top and Left
    // are used.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(w.pos(), QPoint(30, 20));
    EXPECT_EQ(w.Panel2->height(), 200) << "Pn2 defaults to 200";

    // Shown and hidden unchanged: nothing is written.
    w.close();
    // Closing an unchanged window writes neither the grid columns nor Pn2.
    EXPECT_EQ(ini("HSMEGrd", "1"), QString());
    EXPECT_EQ(ini("HSPME", "Pn2"), QString());

    // A new size and panel height are kept for the next time.
    openByCtrlM();
    w.resize(700, 500);
    w.Splitter1->setSizes({150, w.Splitter1->height() - 150});
    // setSizes does not emit splitterMoved, so the signal is emitted by hand, as a drag would emit
    // it.
    emit w.Splitter1->splitterMoved(150, 1);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ini("HSME", "Width"), QStringLiteral("700"));
    EXPECT_EQ(ini("HSPME", "Pn2"), QStringLiteral("150"));
    EXPECT_FALSE(ini("HSMEGrd", "1").isEmpty()) << "the grid's columns";
    openByCtrlM();
    EXPECT_EQ(w.size(), QSize(700, 500));
    EXPECT_EQ(w.Panel2->height(), 150);
}

// CustomerScreenIndex picks a screen other than the one holding the main window's centre, or -1
// with fewer than two screens. For example, a main window at x 800, width 800, has its centre at
// 1200, which is on the left screen, so the result is 1. At x 1000 the centre is 1400, which is on
// the right screen, so the result is 0.
TEST(CustomerScreenTest, AnotherScreenThanTheMainWindowsOrNone)
{
    const QRect left(0, 0, 1366, 768);
    const QRect right(1366, 0, 1920, 1080);
    const QRect below(0, 768, 1024, 768);
    const struct {
        std::vector<QRect> screens;
        QRect mainWindow;
        int expected;
        const char* why;
    } cases[] = {
        {{left}, QRect(0, 0, 1366, 768), -1, "one screen: the saved layout"},
        {{}, QRect(0, 0, 800, 600), -1, "no screen known"},
        {{left, right}, QRect(0, 0, 1366, 768), 1, "the main window on the first: the second"},
        {{left, right}, QRect(1400, 10, 800, 600), 0, "the main window on the second: the first"},
        {{left, right}, QRect(800, 0, 800, 600), 1, "across both: the screen of its centre counts"},
        {{left, right}, QRect(1000, 0, 800, 600), 0, ""},
        {{left, right, below}, QRect(100, 900, 600, 400), 0, "three screens, main on the third: the first"},
        {{left, right}, QRect(-5000, -5000, 100, 100), 1, "off every screen: taken as on the first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomerScreenIndex(c.screens, c.mainWindow), c.expected) << c.why;
}
