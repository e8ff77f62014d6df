// The stock voucher window on a started main window, driven through its
// boxes and buttons: new stock-ins and stock-outs, the change and delete of
// hand-made movements, the referral of document-made ones, the rights, the
// card the voucher names, the quantity box and the description templates.

#include "app/MainWindowFixture.h"

#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/TFormStokDekont.h"
#include "store/Posting.h"
#include "ui/DescriptionEditor.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// These IDs match the rows inserted into Stok in SetUp. Elma starts as Giren 2, Cikan NULL, Kalan
// 2, so a later stock-out of 3 leaves Kalan at -1,00.
constexpr qint64 Elma = 1;  // Giren 2, Kalan 2: holds 2
// Armut has Kalan 5 and KritikAdet 5, so a stock-out brings up the Critical message before the
// window opens, while a stock-in does not.
constexpr qint64 Armut = 2; // at its critical quantity
// Paket carries KampanyaID 1, so CheckStockVoucherAdd refuses it with the campaign message.
constexpr qint64 Paket = 3; // a campaign bundle

// Movements of Elma already in the file.
constexpr qint64 ManualIn = 1;    // hand-made stock-in of 2
// Its FistKod is 12, so a referral reports the pair (12, 3), kod first and then the id, as
// goToDocument takes them.
constexpr qint64 FromInvoice = 2; // stock-out of 1 made by an invoice (FistID 3)
// Its FistKod is 15, so a referral reports (15, 17).
constexpr qint64 FromDispatch = 3; // stock-in of 1 made by a dispatch note (FistID 17)

// The fixture collects shown texts into messages, and the tests compare them whole, so a change of
// wording in the window fails these tests.
const QString Critical = QStringLiteral("Bu Stok İçin Kritik Adet Uyarısı.");
const QString QuantityEmpty = QStringLiteral("\"Miktar\" Kısmı Doldurulmamış.");
const QString DeleteQuestion = QStringLiteral("Kayıt Silinecek ?");

// Each test gets a fresh company file with three cards, three Elma movements and three description
// templates, logged in as admin, with the main window started on the stock tab.
class StockVoucherWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // The stored Stok totals are not the sum of the StokData rows: Elma holds 2 in, though its
        // rows add 1 more in and 1 out. The tests show which actions recompute from rows and which
        // adjust the stored figures.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Giren,Cikan,Kalan,KritikAdet,KampanyaID) values "
                    "(1,'ELMA',2,NULL,2,0,0),(2,'ARMUT',5,NULL,5,5,0),(3,'PAKET',NULL,NULL,NULL,0,1)");
            // The hand-made row has NULL FistID and FistKod. The invoice and dispatch rows carry
            // document keys, and those keys are what route a change or delete to a referral
            // question.
            db.exec("insert into StokData (ID,Tarih,Saat,Tur,Aciklama,Giren,Cikan,StokID,CariID,FistID,FistKod) values "
                    "(1,'2024-01-02','08:00:00','Stok Giriş','Açılış',2,NULL,1,NULL,NULL,NULL),"
                    "(2,'2024-01-03','09:00:00','Satış Faturası','Fatura',NULL,1,1,4,3,12),"
                    "(3,'2024-01-04','10:00:00','Alış İrsaliyesi','İrsaliye',1,NULL,1,4,17,15)");
            // With three templates, a fresh window lists three rows, and typing "Dep" narrows the
            // grid to the two that begin with it.
            db.exec("insert into TempStok (Aciklama) values ('Depoya giriş'),('Depodan çıkış'),('Fire')");
        });
        // This is assigned before start(). The assertion after start finds links.movements already
        // set, so the lists are installed while the window starts.
        installLists = [this](TForm1& m) {
            ListSpec definition;
            definition.name = QStringLiteral("StokHesabi");
            definition.gridSection = QStringLiteral("SHGrd");
            definition.columns = {{"ID", QStringLiteral("İşlem No"), ColumnFormat::Integer},
                            {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text},
                            {"Giren", QStringLiteral("Giren"), ColumnFormat::Quantity},
                            {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Quantity}};
            // The movement list is pinned to StokID=1, which is why the current-row checks are
            // only made for Elma.
            definition.base = [] { return BoundSql{QStringLiteral("select * from StokData where StokID=1"), {}}; };
            links.movements = m.addList(TForm1::TabStok, definition, QStringLiteral("Stok Hesabı"));
            // The stock list, away from the tab under test: it shows which
            // card a voucher narrowed it to.
            ListSpec stock;
            // It takes StockListName, the name the voucher code uses to find this list and narrow
            // it to one card.
            stock.name = QString::fromLatin1(StockListName);
            stock.gridSection = QStringLiteral("STGrd");
            stock.columns = {{"ID", QStringLiteral("Stok No"), ColumnFormat::Integer}};
            stock.base = [] { return BoundSql{QStringLiteral("select ID from Stok"), {}}; };
            stockList = m.addList(TForm1::TabCari, stock);
        };
        // This records (FistKod, FistID) instead of opening a document, so the referral tests can
        // check where OK would lead.
        links.goToDocument = [this](qint64 fistKod, qint64 fistId) { wentTo << QPair<qint64, qint64>(fistKod, fistId); };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        main->showMainTab(TForm1::TabStok);
        // The voucher functions reposition links.movements, so the tests need it to be the active
        // list on the stock tab.
        ASSERT_EQ(links.movements, main->ActiveList);
        // Messages from logging in and starting are dropped, so each test sees only its own.
        messages.clear();
    }

    // What the person does in the voucher window, shown and active as on
    // the screen.
    void inVoucher(std::function<void(TFormStokDekont&)> act)
    {
        // Reset so a test can tell whether the dialog appeared at all.
        shown = false;
        // The callback runs once the modal dialog is shown. Register it before the Open or Delete
        // call that opens the window. result is read after act, so it holds the dialog's outcome
        // when act has closed it.
        whenShownActive<TFormStokDekont>([this, act](TFormStokDekont& w) {
            shown = true;
            act(w);
            result = w.result();
        });
    }

    static QString orNull(const Query& q, const char* column)
    {
        // SQL NULL shows as the word NULL. Other values use the display form with a decimal comma,
        // e.g. 2 becomes "2,00".
        return q.isNull(column) ? QStringLiteral("NULL") : q.quantity(column).toDisplay();
    }

    // "Giren / Cikan / Kalan" of a card.
    QString totals(qint64 stokId)
    {
        Query q = main->session().db()->query("select Giren,Cikan,Kalan from Stok where ID=:ID");
        q.bind(":ID", stokId);
        // An unknown ID gives "no card" rather than failing, so a test can compare it.
        if (!q.next())
            return QStringLiteral("no card");
        return orNull(q, "Giren") + " / " + orNull(q, "Cikan") + " / " + orNull(q, "Kalan");
    }

    // "Tur|Aciklama|Giren|Cikan|StokID|FistKod" of a movement.
    QString row(qint64 id)
    {
        Query q = main->session().db()->query("select * from StokData where ID=:ID");
        q.bind(":ID", id);
        // A deleted movement reads as "no row", which the delete tests check for.
        if (!q.next())
            return QStringLiteral("no row");
        return QStringList{q.text("Tur"),
                           q.text("Aciklama"),
                           orNull(q, "Giren"),
                           orNull(q, "Cikan"),
                           QString::number(q.integer("StokID")),
                           q.isNull("FistKod") ? QStringLiteral("NULL") : QString::number(q.integer("FistKod"))}
            .join('|');
    }

    // The newest movement is taken to be the one with the highest ID.
    qint64 lastMovement() { return main->session().db()->scalarInt("select max(ID) from StokData"); }
    qint64 count(const char* sql) { return main->session().db()->scalarInt(sql); }

    std::unique_ptr<TForm1> main;
    StockVoucherLinks links;
    ListTab* stockList = nullptr;
    // The cards the stock list was narrowed to; none while it is whole.
    QList<qint64> shownCards() const
    {
        QList<qint64> ids;
        // An unnarrowed list returns an empty list, even though it has rows. A narrowed one
        // returns its row IDs in model order.
        if (stockList->narrowed())
            for (int row = 0; row < stockList->model()->rowCount(); ++row)
                ids << stockList->model()->idAt(row);
        return ids;
    }
    QList<QPair<qint64, qint64>> wentTo;
    bool shown = false;
    // Stays -1 until a voucher window ends and its result is read.
    int result = -1;
};

} // namespace

TEST_F(StockVoucherWindow, NewStockInAndStockOutPostFromTheWindow)
{
    struct Case {
        const char* name;
        qint64 card;
        bool stockIn;
        const char* keys;
        QString caption;
        QString label; // naming the card
        QStringList messagesBefore; // shown before the window opens
        const char* wantRow;
        const char* wantTotals;
    };
    // The cases share one database and run in order, so totals build up. Elma goes 2/NULL/2, then
    // out 3 gives 2/3/-1, in 4,5 gives 6,5/3/3,5, and out 1,255 gives 6,5/4,255/2,245. Armut goes
    // 5/NULL/5, then 5/1/4, then 7/1/6.
    const Case cases[] = {
        {"stock-out of 3 on a card holding 2", Elma, false, "3", QStringLiteral("STOK ÇIKIŞ DEKONTU"),
         QStringLiteral("Stok: 1 - ELMA"), {}, "Stok Çıkış|Sayım|NULL|3,00|1|NULL", "2,00 / 3,00 / -1,00"},
        {"stock-in of 4,5", Elma, true, "4,5", QStringLiteral("STOK GİRİŞ DEKONTU"), QStringLiteral("Stok: 1 - ELMA"),
         {}, "Stok Giriş|Sayım|4,50|NULL|1|NULL", "6,50 / 3,00 / 3,50"},
        {"a weighed stock-out of 1,255", Elma, false, "1,255", QStringLiteral("STOK ÇIKIŞ DEKONTU"),
         QStringLiteral("Stok: 1 - ELMA"), {}, "Stok Çıkış|Sayım|NULL|1,255|1|NULL", "6,50 / 4,255 / 2,245"},
        {"stock-out at the critical quantity still opens", Armut, false, "1", QStringLiteral("STOK ÇIKIŞ DEKONTU"),
         QStringLiteral("Stok: 2 - ARMUT"), {Critical}, "Stok Çıkış|Sayım|NULL|1,00|2|NULL", "5,00 / 1,00 / 4,00"},
        {"stock-in at the critical quantity is not warned", Armut, true, "2", QStringLiteral("STOK GİRİŞ DEKONTU"),
         QStringLiteral("Stok: 2 - ARMUT"), {}, "Stok Giriş|Sayım|2,00|NULL|2|NULL", "7,00 / 1,00 / 6,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        inVoucher([&](TFormStokDekont& w) {
            // Checked inside the window: the critical warning must already have been shown before
            // the window opened.
            EXPECT_EQ(c.messagesBefore, messages);
            EXPECT_EQ(c.caption, w.windowTitle());
            EXPECT_EQ(c.label, w.StockLabel->text());
            EXPECT_TRUE(w.StockLabel->isVisible());
            EXPECT_LT(w.StockLabel->mapTo(&w, QPoint()).y(), w.DateTimePicker1->mapTo(&w, QPoint()).y())
                << "above the boxes";
            EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());
            EXPECT_EQ(std::nullopt, w.DBEdit1->value());
            EXPECT_TRUE(w.DBEdit1->text().isEmpty());
            EXPECT_EQ(3, w.DBGrid1->rowCount()) << "every template is listed";
            // The padded text is stored trimmed, as "Sayım" in wantRow.
            w.Edit1->setText(QStringLiteral("  Sayım "));
            typeNumber(w.DBEdit1, c.keys);
            click(w.BitBtn4);
        });
        // The callback registered above drives the modal window that this call opens.
        OpenStockVoucher(*main, c.card, c.stockIn, links);
        ASSERT_TRUE(shown);
        EXPECT_EQ(QDialog::Accepted, result);
        EXPECT_EQ(c.messagesBefore, messages);
        const qint64 id = lastMovement();
        EXPECT_EQ(QString::fromUtf8(c.wantRow), row(id));
        EXPECT_EQ(QString::fromUtf8(c.wantTotals), totals(c.card));
        // The date box starts at today, and that date is what gets stored in Tarih.
        EXPECT_EQ(QDate::currentDate().toString(Qt::ISODate),
                  main->session().db()->scalarText("select Tarih from StokData order by ID desc limit 1"));
        // Only Elma, because the movement list shows StokID=1 alone.
        if (c.card == Elma) {
            EXPECT_EQ(id, links.movements->currentId()) << "the list stands on the new movement";
        }
    }
    // CheckBox2 is never ticked here, so no case adds a template.
    EXPECT_EQ(3, count("select count(*) from TempStok")) << "no template unless ticked";
}

TEST_F(StockVoucherWindow, TheCardIsReadInsideThePostingNotFromWhatTheWindowSaw)
{
    inVoucher([&](TFormStokDekont& w) {
        typeNumber(w.DBEdit1, "3");
        // Another window changes the card after this one opened.
        runPosting(*main->session().db(), [&] { main->session().db()->exec("update Stok set Giren=10,Cikan=1,Kalan=9 where ID=1"); });
        click(w.BitBtn4);
    });
    OpenStockVoucher(*main, Elma, false, links);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QStringLiteral("10,00 / 4,00 / 6,00"), totals(Elma));
}

TEST_F(StockVoucherWindow, AnEmptyQuantityIsRefusedAndAFailedSaveWritesNothing)
{
    inVoucher([&](TFormStokDekont& w) {
        // With an empty quantity, the click is refused with a message, and the window stays open
        // with its button live.
        click(w.BitBtn4);
        EXPECT_EQ(QStringList{QuantityEmpty}, messages);
        EXPECT_FALSE(w.isHidden());
        EXPECT_TRUE(w.BitBtn4->isEnabled());

        messages.clear();
        runPosting(*main->session().db(), [&] {
            // The trigger aborts every insert into StokData, so the next save fails.
            main->session().db()->exec("create trigger Engel before insert on StokData begin select raise(abort,'engel'); end");
        });
        typeNumber(w.DBEdit1, "2");
        w.CheckBox2->setChecked(true);
        w.Edit1->setText(QStringLiteral("Yeni şablon"));
        click(w.BitBtn4);
        ASSERT_EQ(1, messages.size()) << "one message, though the report shows its texts too";
        // The single failure message starts with Shell's failure lead followed by a code beginning
        // "tfsdk_".
        EXPECT_TRUE(messages[0].startsWith(Shell::FailureLead + QStringLiteral("tfsdk_"))) << messages[0].toStdString();
        EXPECT_FALSE(w.isHidden()) << "the window stays open";
        EXPECT_TRUE(w.BitBtn4->isEnabled()) << "for another try";
        EXPECT_EQ(std::optional<Quantity>(Quantity::fromInt(2)), w.DBEdit1->value());
        EXPECT_EQ(QStringLiteral("Yeni şablon"), w.Edit1->text());
        // Neither the movement nor the ticked template was written, so the template is saved only
        // together with the movement.
        EXPECT_EQ(3, count("select count(*) from StokData"));
        EXPECT_EQ(3, count("select count(*) from TempStok"));

        // Once the cause is gone the same button saves, once.
        runPosting(*main->session().db(), [&] { main->session().db()->exec("drop trigger Engel"); });
        messages.clear();
        click(w.BitBtn4);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    });
    OpenStockVoucher(*main, Elma, true, links);
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_FALSE(main->session().db()->transaction().isActive());
    // A new stock-in adds to the stored totals: Giren 2+2 = 4, and Cikan stays NULL rather than
    // being recomputed from the rows.
    EXPECT_EQ(QStringLiteral("4,00 / NULL / 4,00"), totals(Elma));
    EXPECT_EQ(4, count("select count(*) from StokData"));
    // After the successful save, the ticked template "Yeni şablon" is added as the fourth.
    EXPECT_EQ(4, count("select count(*) from TempStok"));
}

TEST_F(StockVoucherWindow, AHandMadeMovementIsChangedInItsOwnColumnAndTheCardRecomputed)
{
    inVoucher([&](TFormStokDekont& w) {
        EXPECT_EQ(QStringLiteral("DEKONT DEĞİŞTİR"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("Stok: 1 - ELMA"), w.StockLabel->text()) << "the card of the movement";
        // The boxes are loaded from movement 1: its date, time, description and quantity.
        EXPECT_EQ(QDate(2024, 1, 2), w.DateTimePicker1->date());
        EXPECT_EQ(QTime(8, 0), w.DateTimePicker2->time());
        EXPECT_EQ(QStringLiteral("Açılış"), w.Edit1->text());
        EXPECT_EQ(std::optional<Quantity>(Quantity::fromInt(2)), w.DBEdit1->value());
        EXPECT_EQ(3, w.DBGrid1->rowCount()) << "every template is listed";
        w.Edit1->setText(QStringLiteral(" Düzeltme "));
        w.CheckBox2->setChecked(true);
        typeNumber(w.DBEdit1, "7");
        click(w.BitBtn4);
    });
    OpenStockVoucherChange(*main, ManualIn, links);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // Tur keeps "Stok Giriş", and the new quantity goes into Giren because the movement was a
    // stock-in. The description is stored trimmed.
    EXPECT_EQ(QStringLiteral("Stok Giriş|Düzeltme|7,00|NULL|1|NULL"), row(ManualIn));
    // Recomputed from every row: 7 in + 1 in (dispatch note) - 1 out (invoice).
    EXPECT_EQ(QStringLiteral("8,00 / 1,00 / 7,00"), totals(Elma));
    // After the change, the stock list is narrowed to the movement's card.
    EXPECT_EQ(QList<qint64>{Elma}, shownCards());
    EXPECT_EQ(ManualIn, links.movements->currentId());
    // The ticked template is stored trimmed, as the description is.
    EXPECT_EQ(1, count("select count(*) from TempStok where Aciklama='Düzeltme'"));
}

TEST_F(StockVoucherWindow, ADocumentMadeMovementIsReferredNeverChangedOrDeleted)
{
    struct Case {
        const char* name;
        qint64 movement;
        bool forDelete;
        bool answer;
        QString question;
        QList<QPair<qint64, qint64>> wantWent;
    };
    const QString invoiceChange =
        QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?");
    const QString invoiceDelete = QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Silmek İçin Fatura Kaydına Gidilsin Mi?");
    const QString dispatchChange =
        QStringLiteral("Bu Kayıt İrsaliyeden Oluşturulmuş. Değişim İçin İrsaliye Kaydına Gidilsin Mi?");
    const QString dispatchDelete =
        QStringLiteral("Bu Kayıt İrsaliyeden Oluşturulmuş. Silmek İçin İrsaliye Kaydına Gidilsin Mi?");
    // The expected pairs repeat each row's (FistKod, FistID). A Cancel answer leads nowhere.
    const Case cases[] = {
        {"invoice, change, OK", FromInvoice, false, true, invoiceChange, {{12, 3}}},
        {"invoice, delete, OK", FromInvoice, true, true, invoiceDelete, {{12, 3}}},
        {"invoice, delete, Cancel", FromInvoice, true, false, invoiceDelete, {}},
        {"dispatch note, change, Cancel", FromDispatch, false, false, dispatchChange, {}},
        {"dispatch note, delete, OK", FromDispatch, true, true, dispatchDelete, {{15, 17}}},
    };
    // A snapshot of both document rows and Elma's totals: no referral, whatever the answer, may
    // change them.
    const QString before = row(FromInvoice) + row(FromDispatch) + totals(Elma);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        wentTo.clear();
        // confirmAnswer is the reply the fixture gives to the question.
        confirmAnswer = c.answer;
        shown = false; // no window may open: the fixture fails an unexpected one
        if (c.forDelete)
            DeleteStockMovement(*main, c.movement, links);
        else
            OpenStockVoucherChange(*main, c.movement, links);
        EXPECT_EQ(QStringList{c.question}, messages);
        EXPECT_EQ(c.wantWent, wentTo);
        EXPECT_EQ(before, row(FromInvoice) + row(FromDispatch) + totals(Elma));
    }
    // Without a go-to routine OK goes nowhere and still deletes nothing.
    confirmAnswer = true;
    messages.clear();
    // The empty StockVoucherLinks has no goToDocument, yet the same question is still asked.
    DeleteStockMovement(*main, FromInvoice, StockVoucherLinks{});
    EXPECT_EQ(QStringList{invoiceDelete}, messages);
    EXPECT_EQ(before, row(FromInvoice) + row(FromDispatch) + totals(Elma));
}

TEST_F(StockVoucherWindow, AHandMadeMovementIsDeletedAfterTheQuestion)
{
    // A later hand-made stock-out of 3 on Elma.
    inVoucher([&](TFormStokDekont& w) {
        typeNumber(w.DBEdit1, "3");
        click(w.BitBtn4);
    });
    OpenStockVoucher(*main, Elma, false, links);
    const qint64 out = lastMovement();
    // Elma's figures after the new stock-out, before any delete.
    ASSERT_EQ(QStringLiteral("2,00 / 3,00 / -1,00"), totals(Elma));
    messages.clear();
    stockList->reload();

    // With Cancel, the question is still shown, but the row is kept.
    confirmAnswer = false;
    DeleteStockMovement(*main, out, links);
    EXPECT_EQ(QStringList{DeleteQuestion}, messages);
    EXPECT_NE(QStringLiteral("no row"), row(out)) << "Cancel deletes nothing";

    confirmAnswer = true;
    messages.clear();
    DeleteStockMovement(*main, out, links);
    EXPECT_EQ(QStringList{DeleteQuestion}, messages);
    EXPECT_EQ(QStringLiteral("no row"), row(out));
    // Deleting takes the row's quantity off the stored totals: 2/3/-1 minus an out of 3 gives
    // 2/0/2, with Cikan now 0 rather than NULL.
    EXPECT_EQ(QStringLiteral("2,00 / 0,00 / 2,00"), totals(Elma));
    EXPECT_EQ(QList<qint64>{Elma}, shownCards());
    // ID 3 is the highest remaining below the deleted ID 4.
    EXPECT_EQ(FromDispatch, links.movements->currentId()) << "the nearest earlier movement";

    messages.clear();
    // confirmAnswer is still true, so this delete goes through. Removing an in of 2 takes Elma
    // from 2/0/2 to 0/0/0.
    DeleteStockMovement(*main, ManualIn, links);
    EXPECT_EQ(QStringLiteral("no row"), row(ManualIn));
    EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(Elma));
}

TEST_F(StockVoucherWindow, TheStockMovementRightDecidesWhatOpens)
{
    // Right 1: add and change, no delete.
    main->session().currentUser().StokHesap = QStringLiteral("1");
    DeleteStockMovement(*main, ManualIn, links);
    EXPECT_TRUE(messages.isEmpty()) << "the delete does nothing";
    EXPECT_NE(QStringLiteral("no row"), row(ManualIn));
    EXPECT_TRUE(CheckStockVoucherAdd(*main, Elma));
    // BitBtn1 closes the window without saving, as the Rejected results elsewhere show.
    inVoucher([](TFormStokDekont& w) { w.BitBtn1->click(); });
    OpenStockVoucher(*main, Elma, true, links);
    EXPECT_TRUE(shown);
    inVoucher([](TFormStokDekont& w) { w.BitBtn1->click(); });
    OpenStockVoucherChange(*main, ManualIn, links);
    EXPECT_TRUE(shown);

    // A campaign bundle is refused before the stock menu opens.
    messages.clear();
    // The campaign refusal comes from the card's KampanyaID, whatever right the user holds.
    EXPECT_FALSE(CheckStockVoucherAdd(*main, Paket));
    EXPECT_EQ(QStringList{QStringLiteral("Bu bir kampanya kaydıdır, buradan işlem yapılamaz. Sadece \"Kampanyalar\" "
                                         "sayfasından işlem yapılabilir.")},
              messages);

    // Right 0: nothing at all.
    main->session().currentUser().StokHesap = QStringLiteral("0");
    messages.clear();
    EXPECT_FALSE(CheckStockVoucherAdd(*main, Elma));
    OpenStockVoucher(*main, Elma, true, links);
    OpenStockVoucherChange(*main, ManualIn, links);
    OpenStockVoucherChange(*main, FromInvoice, links);
    DeleteStockMovement(*main, ManualIn, links);
    EXPECT_TRUE(messages.isEmpty());
    // The totals are the ones from SetUp: no action under right 0 wrote anything.
    EXPECT_EQ(QStringLiteral("2,00 / NULL / 2,00"), totals(Elma));
}

TEST_F(StockVoucherWindow, TheQuantityBoxTakesDigitsAndOneCommaWithThreeDecimalsUpToTenCharacters)
{
    inVoucher([&](TFormStokDekont& w) {
        // Letters, the minus sign, the dot and a second comma are dropped, leaving "12,56".
        typeNumber(w.DBEdit1, "1a2,-5,6.");
        EXPECT_EQ(QStringLiteral("12,56"), w.DBEdit1->text());
        // Input stops at ten characters.
        typeNumber(w.DBEdit1, "123456789012");
        EXPECT_EQ(QStringLiteral("1234567890"), w.DBEdit1->text());

        // A weighed quantity: three decimals, a fourth is not typed; a digit
        // before the comma still is.
        typeNumber(w.DBEdit1, "1,2555");
        EXPECT_EQ(QStringLiteral("1,255"), w.DBEdit1->text());
        w.DBEdit1->setCursorPosition(0);
        QTest::keyClicks(w.DBEdit1, "3");
        EXPECT_EQ(std::optional<Quantity>(Quantity::fromThousandths(31255)), w.DBEdit1->value());

        // Unfocused as every window shows a quantity, focused without the
        // grouping dots.
        struct Case {
            const char* keys;
            std::int64_t thousandths;
            const char* shown;
            const char* editing;
        };
        // thousandths is the quantity times 1000. Unfocused, the box adds a grouping dot and pads
        // to at least two decimals, so 0,5 shows as 0,50. Focused, only the dots are removed.
        const Case cases[] = {
            {"1234,5", 1234500, "1.234,50", "1234,50"},
            {"1234,567", 1234567, "1.234,567", "1234,567"},
            {"0,5", 500, "0,50", "0,50"},
            {"5", 5000, "5,00", "5,00"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            typeNumber(w.DBEdit1, c.keys);
            EXPECT_EQ(std::optional<Quantity>(Quantity::fromThousandths(c.thousandths)), w.DBEdit1->value());
            w.Edit1->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(QString::fromUtf8(c.shown), w.DBEdit1->text());
            w.DBEdit1->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(QString::fromUtf8(c.editing), w.DBEdit1->text());
        }
        // A lone comma is no number, so the box is emptied and holds no value.
        typeNumber(w.DBEdit1, ",");
        EXPECT_TRUE(w.DBEdit1->text().isEmpty()) << "no number: the amount guard empties the box";
        EXPECT_EQ(std::nullopt, w.DBEdit1->value());
        w.BitBtn1->click();
    });
    OpenStockVoucher(*main, Elma, true, links);
    EXPECT_EQ(QDialog::Rejected, result);
}

TEST_F(StockVoucherWindow, DescriptionKeysTemplatesEditorAndEscape)
{
    inVoucher([&](TFormStokDekont& w) {
        EXPECT_TRUE(w.CheckBox2->isEnabled());
        w.Edit1->setFocus();
        // An apostrophe or an exclamation mark typed into the description becomes a double quote.
        QTest::keyClicks(w.Edit1, "a'b!");
        EXPECT_EQ(QStringLiteral("a\"b\""), w.Edit1->text());
        const QDate date = w.DateTimePicker1->date();
        w.DateTimePicker1->setFocus();
        // Typed digits leave the date unchanged.
        QTest::keyClicks(w.DateTimePicker1, "11");
        EXPECT_EQ(date, w.DateTimePicker1->date()) << "dates are picked, not typed";

        w.Edit1->clear();
        // "Dep" keeps the two Depo templates and hides "Fire". Return copies the selected one into
        // the box.
        QTest::keyClicks(w.Edit1, "Dep");
        ASSERT_EQ(2, w.DBGrid1->rowCount());
        w.DBGrid1->setCurrentCell(1, 0);
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(QStringLiteral("Depodan çıkış"), w.Edit1->text());

        // MenuHepsiniSirala brings back all three templates, with Fire in the third row.
        w.MenuHepsiniSirala->trigger();
        ASSERT_EQ(3, w.DBGrid1->rowCount());
        w.DBGrid1->setCurrentCell(2, 0);
        // BitBtn6 removes the selected template from TempStok itself, not only from the grid.
        click(w.BitBtn6);
        EXPECT_EQ(2, w.DBGrid1->rowCount());
        EXPECT_EQ(0, count("select count(*) from TempStok where Aciklama='Fire'"));
        EXPECT_EQ(QList<qint64>{Elma}, shownCards()) << "the stock list is narrowed to the voucher's card";

        w.Edit1->setText(QStringLiteral("  Kısa  "));
        // The editor opens with the description trimmed. Its BitBtn3 sends the edited text back
        // into Edit1.
        whenShown<DescriptionEditor>([](DescriptionEditor& e) {
            EXPECT_EQ(QStringLiteral("Kısa"), e.Memo7->toPlainText());
            e.Memo7->setPlainText(QStringLiteral("Uzun açıklama"));
            e.BitBtn3->click();
        });
        click(w.BitBtn5);
        EXPECT_EQ(QStringLiteral("Uzun açıklama"), w.Edit1->text());

        // Escape closes the window on key release, not on press.
        QTest::keyPress(w.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isHidden()) << "not before the key is released";
        QTest::keyRelease(w.Edit1, Qt::Key_Escape);
        EXPECT_TRUE(w.isHidden());
    });
    OpenStockVoucher(*main, Elma, true, links);
    EXPECT_EQ(QDialog::Rejected, result);
    // Nothing was saved, so there are still three movements.
    EXPECT_EQ(3, count("select count(*) from StokData"));
}

TEST_F(StockVoucherWindow, OpensWithTheFocusInTheQuantity)
{
    inVoucher([&](TFormStokDekont& w) {
        QApplication::processEvents();
        // The quantity box has the focus as soon as the window is shown and its events are
        // handled.
        EXPECT_EQ(w.DBEdit1, QApplication::focusWidget());
        w.BitBtn1->click();
    });
    OpenStockVoucher(*main, Elma, true, links);
    EXPECT_TRUE(shown);
}
