// The "Çek - Senet" tab on a started main window: the due warning for each
// warning index, the go-to from every caller and for a deleted paper,
// colours, totals, the report and the blank note's preview.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementOperations.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/PlaceMovementActions.h"
#include "cash_bank/windows/PlaceTabs.h"
#include "cheques_instalments/windows/BlankPromissoryNote.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "cheques_instalments/windows/ChequeTab.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "ui/ListTab.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// With Today at 20.05.2026, paper 1 is one day overdue, and papers 2, 4 and 5 fall due in 7, 12
// and 18 days. Paper 3 is paid.
const QDate Today(2026, 5, 20);

// Papers: 1 open, due yesterday; 2 open, due in 7 days; 3 paid, due long
// ago; 4 and 5 taken for documents 41 and 42 (code 0), open, due in 12 and
// 18 days.
class ChequeTabTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into CekSenet (ID,Kod,Tarih,Tur,Unvan,Tutar,Durum,Vade,FistKod,KasaID) values "
                    "(1,1,'2026-05-01','Çek Girişi','ALİ VELİ',1500,'Bekliyor','2026-05-19',NULL,NULL),"
                    "(2,2,'2026-05-02','Senet Girişi','ALİ VELİ',250.5,'Bekliyor','2026-05-27',NULL,NULL),"
                    "(3,3,'2026-05-03','Çek Çıkışı','VELİ',99,'Ödeme Yapıldı','2026-01-01',NULL,1),"
                    "(4,0,'2026-05-04','Çek Girişi','AYŞE',10,'Bekliyor','2026-06-01',41,NULL),"
                    "(5,0,'2026-05-05','Senet Girişi','AYŞE',20,'Bekliyor','2026-06-07',42,NULL)");
            // Starts the warning index at 9; the first test rewrites it for each case.
            db.exec("update CekSenetAyarlar set UyariKalanGun=9");
        });
        // The session reports the fixed date as today before the document lists, account list,
        // cash and bank tabs and cheque tab are installed.
        installLists = [this](TForm1& m) {
            m.session().today = [] { return Today; };
            InstallDocumentLists(m);
            InstallAccountList(m);
            InstallCashBankTabs(m);
            InstallChequeTab(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true;
        messages.clear();
        list = ChequeTab()->list;
    }

    void TearDown() override
    {
        // Both shared link objects are emptied after the window is gone, so the next test starts
        // without links installed by this one.
        main.reset();
        CashBankPaperLinks() = PaperLinks{};
        AccountStatementLinks() = StatementLinks{};
        Startup::TearDown();
    }

    QList<qint64> shown()
    {
        // Fetches every row before reading IDs, and sorts them so comparisons do not depend on the
        // list's order.
        list->model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found << list->model()->idAt(row);
        std::sort(found.begin(), found.end());
        return found;
    }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

TEST_F(ChequeTabTest, DuePapersAreToldAndShownByTheWarningIndex)
{
    struct Case {
        int index;
        QList<qint64> expected; // empty: no warning
    };
    // Index 0 finds only the overdue paper 1, index 6 adds paper 2 (7 days), 7 adds paper 4 (12
    // days) and 8 adds paper 5 (18 days). Index 9 gives no warning although paper 1 is overdue,
    // and the paid paper 3 is never found.
    const Case cases[] = {{0, {1}}, {6, {1, 2}}, {7, {1, 2, 4}}, {8, {1, 2, 4, 5}}, {9, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        runPosting(*main->session().db(), [&] {
            Query q = main->session().db()->query("update CekSenetAyarlar set UyariKalanGun=:n");
            q.bind(":n", c.index);
            q.exec();
        });
        // Starting on the invoice tab makes the switch to the cheque tab visible; with no warning
        // the tab must stay put.
        main->showMainTab(Shell::TabFatura);
        messages.clear();
        WarnDueCheques(*main);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(Shell::TabFatura, main->currentTab());
            continue;
        }
        EXPECT_EQ(QStringList({"Vade Tarihi Gelmiş Çek-Senet Hesabı Var."}), messages);
        EXPECT_EQ(Shell::TabCekSenet, main->currentTab());
        EXPECT_EQ(c.expected, shown()) << "the tab switch left the papers found";
        // The list holds only the due papers, so Show All is enabled.
        EXPECT_TRUE(list->showAllAction->isEnabled());
    }
}

TEST_F(ChequeTabTest, EveryCallerReachesThePaperAndADeletedOneIsTold)
{
    struct Case {
        const char* caller;
        std::function<void()> go;
        QList<qint64> expected;
    };
    // The by-document routes go through FistKod: document 41 leads to paper 4 and document 42 to
    // paper 5. A code of 0 also goes by the document given.
    const Case cases[] = {
        {"cash and bank lists by code", [] { CashBankPaperLinks().goToCheque(2); }, {2}},
        {"cash and bank lists by document", [] { CashBankPaperLinks().goToDocumentCheque(42); }, {5}},
        {"account statement by code", [] { AccountStatementLinks().goToCheque(3); }, {3}},
        {"account statement by document", [] { AccountStatementLinks().goToDocumentCheque(41); }, {4}},
        {"code 0 goes by its document", [this] { GoToCheque(*main, 0, 42); }, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        // Each case starts from the cash tab and must end on the cheque tab with exactly one paper
        // found and no message.
        main->showMainTab(Shell::TabKasa);
        messages.clear();
        c.go();
        EXPECT_EQ(Shell::TabCekSenet, main->currentTab());
        EXPECT_EQ(c.expected, shown());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
    // No paper has ID 77, so the go-to returns false and says the paper was deleted.
    EXPECT_FALSE(GoToCheque(*main, 77));
    EXPECT_EQ(QStringList({"Bu Çek-Senet Kaydı Silinmiş."}), messages);
}

TEST_F(ChequeTabTest, TheInvoiceListLeadsToThePaperOfItsDocument)
{
    // The invoice links are made after the tab is installed (as at start).
    InvoiceListLinks links;
    // The links are made on a local InvoiceListLinks; both the cheque and the note payment kind of
    // document 41 must lead to paper 4.
    LinkCashBankToInvoices(*main, links);
    for (InvoicePaymentKind kind : {InvoicePaymentKind::Cheque, InvoicePaymentKind::Note}) {
        const auto& go = links.goToPayment[std::size_t(kind)];
        ASSERT_TRUE(bool(go));
        main->showMainTab(Shell::TabFatura);
        go(41, 0);
        EXPECT_EQ(Shell::TabCekSenet, main->currentTab());
        EXPECT_EQ(QList<qint64>({4}), shown());
    }
}

TEST_F(ChequeTabTest, ColoursTotalsAndTheReport)
{
    main->showMainTab(Shell::TabCekSenet);
    ASSERT_EQ(QList<qint64>({1, 2, 3, 4, 5}), shown());
    // Looks up the row holding the ID and reads that cell's background colour; an invalid QColor
    // means no colour was set.
    auto colour = [&](qint64 id, int column) {
        const int row = list->model()->heldRow(id);
        return list->model()->data(list->model()->index(row, column), Qt::BackgroundRole).value<QColor>();
    };
    // Column 1 takes the due colour only for an open, overdue paper. Column 0 of a Kod 0 paper
    // takes the document colour.
    const QColor due(255, 132, 193), document(255, 255, 191);
    EXPECT_EQ(due, colour(1, 1)) << "open and due yesterday";
    EXPECT_FALSE(colour(2, 1).isValid()) << "not due yet";
    EXPECT_FALSE(colour(3, 1).isValid()) << "paid";
    EXPECT_EQ(document, colour(4, 0));
    EXPECT_FALSE(colour(4, 1).isValid());

    list->totalsAction->trigger();
    // The total covers all five papers, paid one included: 1500 + 250,50 + 99 + 10 + 20 =
    // 1.879,50.
    EXPECT_EQ(QStringList({"1.879,50 ₺"}), list->totalsTexts());

    const ListReport report = list->buildReport();
    EXPECT_EQ(QStringLiteral("ÇEK - SENET"), report.heading);
    ASSERT_EQ(5u, report.rows.size());
    EXPECT_EQ(QStringList({"1", "01.05.2026", "Çek Girişi", "ALİ VELİ", "", "", "1.500,00 ₺", "Bekliyor",
                           "19.05.2026"}),
              report.rows[0]);
    ASSERT_EQ(1u, report.footer.size());
    EXPECT_EQ(QStringLiteral("Toplam Tutar ="), report.footer[0].caption);
    EXPECT_EQ(QStringLiteral("1.879,50 ₺"), report.footer[0].text);
}

TEST_F(ChequeTabTest, TheBlankNoteFillsTheTopLeftOfItsPage)
{
    // An A4 page at 96 dpi: ink inside the 740 × 462 area only.
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PaintBlankNotePage(painter, 96);
    }
    auto inkIn = [&](QRect r) {
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        return ink;
    };
    EXPECT_GT(inkIn(QRect(2, 2, 736, 458)), 2000) << "the note's lines";
    EXPECT_EQ(0, inkIn(QRect(0, 470, 794, 653)));
    EXPECT_EQ(0, inkIn(QRect(745, 0, 49, 470)));

    main->showMainTab(Shell::TabCekSenet);
    int previews = 0;
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
        ++previews;
        d.reject();
    });
    // Ctrl+6 opens exactly one print preview, which is rejected at once.
    QTest::keyClick(main.get(), Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(1, previews);

    // Ctrl+5 asks first; Cancel prints nothing.
    int printed = 0;
    // The setup hook counts prints and sends the output to a PDF in the test home.
    SetBlankNotePrinterSetup([&](QPrinter& p) {
        ++printed;
        p.setOutputFileName(m_home.filePath(QStringLiteral("senet.pdf")));
    });
    // Answering Cancel to the "Yazıcı Hazır Mı ?" question prints nothing.
    confirmAnswer = false;
    messages.clear();
    QTest::keyClick(main.get(), Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(QStringList({"Yazıcı Hazır Mı ?"}), messages);
    EXPECT_EQ(0, printed);
    confirmAnswer = true;
    QTest::keyClick(main.get(), Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(1, printed);
    // A PDF of over 1000 bytes shows a page was really written; the hook is cleared afterwards.
    EXPECT_TRUE(QFileInfo(m_home.filePath(QStringLiteral("senet.pdf"))).size() > 1000);
    SetBlankNotePrinterSetup(nullptr);
}

} // namespace

TEST_F(ChequeTabTest, AfterADeleteTheListStandsOnTheNearestEarlierPaper)
{
    main->showMainTab(Shell::TabCekSenet);
    list->reload();
    ASSERT_TRUE(list->selectId(2));
    // OK answers the delete census, so paper 2 is removed and the list moves to paper 1 just
    // before it.
    confirmAnswer = true; // the census: delete
    ChequeTab()->remove->trigger();
    EXPECT_FALSE(shown().contains(2));
    EXPECT_EQ(1, list->currentId());
}
