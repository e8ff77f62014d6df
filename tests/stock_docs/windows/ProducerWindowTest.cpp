// The producer window on a started main window with the document lists:
// the worked example entered by hand and stored, the rates dialog, the
// dispatch note turned into a receipt from its list, the payment window,
// change and delete from the list.

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/TFormMustahsil.h"
#include "store/Posting.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The stock row with ID 2 in the fixture's data. The change test picks it in the account picker,
// so its sale price is added to the receipt as a second line.
constexpr qint64 Seker = 2;   // 9,99
// Matches the Cari row inserted with ID 2. pickProducer locates this ID in the picker, and that
// fills the window's producer name with 'ÜRETİCİ A'.
constexpr qint64 Uretici = 2; // the producer's account

// The message the window gives when a line edit has not been applied. The worked test expects it
// once for the blocked stock entry and once more for the blocked save.
const QString Pending = QStringLiteral("Öncelikle Satırda Yapılan Değişikliği Uygulayınız.");

// The payment window: counts its calls and books nothing, or fails.
class PaymentWindow : public DocumentPayment {
public:
    explicit PaymentWindow(bool fail = false) : m_fail(fail) {}
    // Each request is kept, so a test can count the calls and check the caller, amount and name
    // that were passed. The result's first member is the fail flag. With true, the conversion test
    // expects the dispatch note to stay waiting and no invoice to be stored.
    DocumentPaymentResult OpenDocumentPaymentWindow(const DocumentPaymentRequest& request) override
    {
        requests.push_back(request);
        return {m_fail, QString()};
    }
    // Public so the tests can read the requests after the opener has returned.
    std::vector<DocumentPaymentRequest> requests;

private:
    bool m_fail;
};

class ProducerWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // Stock 1 has a sale price of 12,50 and an empty stock. Stock 2 already has 5 in and 5
            // left. Stock 3 carries KampanyaID 1, the campaign bundle the window refuses.
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,AlisFiyati,KdvOrani,Barkod,"
                    "KritikAdet,Giren,Cikan,Kalan,KampanyaID) values "
                    "(1,'ÇAY','Paket',12.5,'Hariç',10,18,'8690000000011',0,0,0,0,0),"
                    "(2,'ŞEKER','Kg',9.99,'Hariç',8,8,'0012AB',0,5,0,5,0),"
                    "(3,'ÇAY SETİ','Adet',30,'Hariç',0,18,'8690000000028',0,0,0,0,1)");
            db.exec("insert into Cari (ID,Unvan,Hesap) values (2,'ÜRETİCİ A','Aktif')");
        });
        // The document and account lists, with document windows that have empty services. Tests
        // that need a payment window give their own services to the openers instead.
        installLists = [](TForm1& m) {
            InstallDocumentLists(m);
            InstallAccountList(m);
            InstallDocumentWindows(m, DocumentWindowServices{});
        };
        logIn("admin", "admin");
        main = start();
        // The joined messages are printed, so a start that fails shows what it reported.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // Cleared so each test compares only the messages its own steps produce.
        messages.clear();
    }

    Database& db() { return *main->session().db(); }
    qint64 scalar(const char* sql) { return db().scalarInt(sql); }
    QString text(const char* sql) { return db().scalarText(sql); }
    Money amount(const char* sql)
    {
        Query q = db().query(sql);
        // With no row this returns -1,00 instead of zero, so a missing row fails a check for any
        // real amount.
        return q.next() ? q.money(0) : Money::fromParts(-1, 0);
    }

    // Focus, then the text, then Return: the window acts on Return in the box, not on the text
    // change alone.
    static void enter(QLineEdit* box, const QString& typed)
    {
        box->setFocus();
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // F6, and the producer chosen in the account picker.
    void pickProducer(TFormMustahsil& w)
    {
        // The handler is registered before F6, because the picker appears during the key click. It
        // selects the producer and confirms with BitBtn3.
        whenShownActive<TFormCariStokGoster>([](TFormCariStokGoster& picker) {
            ASSERT_TRUE(picker.locateId(Uretici));
            picker.BitBtn3->click();
        });
        QTest::keyClick(w.EditBarkod, Qt::Key_F6);
    }

    // The quantity and price of line `row`, applied.
    static void editLine(TFormMustahsil& w, int row, const char* quantity, const char* price)
    {
        // Selecting the row loads its values into the edit boxes. Without the closing
        // BitBtn5Click, the edit stays pending and blocks further entry and the save.
        w.DBGrid1->selectRow(row);
        typeNumber(w.DBEdit8, quantity);
        // A null price keeps the line at the card's own sale price.
        if (price)
            typeNumber(w.DBEdit6, price);
        w.BitBtn5Click();
    }

    // 10 × 12,50 and 3 × 291,666.
    void workedExample(TFormMustahsil& w)
    {
        // The barcode of stock 1 and then the stock number 2 each add one line, so there must be
        // exactly two before the rows are edited.
        pickProducer(w);
        enter(w.EditBarkod, QStringLiteral("8690000000011"));
        enter(w.EditStokNo, QStringLiteral("2"));
        ASSERT_EQ(2u, w.lines().size());
        editLine(w, 0, "10", nullptr);
        // 10 × 12,50 = 125 and 3 × 291,666 = 874,998, so the gross is 999,998, shown as 1.000,00.
        // The rates 2 %, 1 % and 0,1 % then take 20, 10 and 1, leaving 969.
        editLine(w, 1, "3", "291,666");
    }

    void pressCtrl(DocumentTable table, Qt::Key key)
    {
        const QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        // The key goes through the main window's dispatcher under the list's definition name, the
        // same path a shortcut pressed on that list takes.
        main->keys().dispatch(DocumentList(*main, table)->definition().name, press);
    }

    static QAction* action(ListTab* list, const QString& caption)
    {
        for (QAction* a : list->toolBar->actions())
            if (a->text() == caption)
                return a;
        // Null when no toolbar action has this caption, so the caller can assert on it.
        return nullptr;
    }

    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(ProducerWindow, TheWorkedExampleIsEnteredWithCtrlUAndStoredAt969)
{
    main->showMainTab(Shell::TabFatura);
    QMenu* menu = DocumentList(*main, DocumentTable::Fatura)->findChild<QMenu*>(QStringLiteral("PopFaturaMenu"));
    ASSERT_TRUE(menu);
    QStringList items;
    // One level of submenus is flattened, so both receipt entries are found whether they sit at
    // the top or inside a submenu.
    for (QAction* a : menu->actions()) {
        items << a->text();
        if (a->menu())
            for (QAction* sub : a->menu()->actions())
                items << sub->text();
    }
    EXPECT_TRUE(items.contains(QStringLiteral("&Müstahsil Makbuzu")));
    EXPECT_TRUE(items.contains(QStringLiteral("&Müstahsil İade Makbuzu")));

    // The window is expected to show the next code after the last one used. The end of the test
    // checks that Kontrol has moved on to it.
    const qint64 code = scalar("select SonEklenenFistKod from Kontrol") + 1;
    bool shown = false;
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        shown = true;
        EXPECT_EQ(QStringLiteral("Müstahsil Makbuzu Ekle"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("[ %1 Kodlu ] Fatura İşlemi").arg(code), w.Edit2->text());
        // Visible here on the invoice tab. On the dispatch tab the same checkbox is hidden.
        EXPECT_TRUE(w.CheckBoxVade->isVisibleTo(&w));
        EXPECT_EQ(QStringLiteral("2,0"), w.Button1->text());
        EXPECT_EQ(QStringLiteral("1,0"), w.Button2->text());
        EXPECT_EQ(QStringLiteral("0,10"), w.Button3->text());

        // Printing with no lines is refused with a message.
        w.BitBtn3Click();
        EXPECT_EQ(QStringList{QStringLiteral("Stok eklenmemiş.")}, messages) << "nothing to print";
        messages.clear();

        // A campaign bundle is refused.
        enter(w.EditBarkod, QStringLiteral("8690000000028"));
        EXPECT_EQ(QStringList{QStringLiteral("Bu Stok Bir Kampanya Kayıdı. Buraya Eklenemez.")}, messages);
        EXPECT_TRUE(w.lines().empty());

        workedExample(w);
        EXPECT_EQ(QStringLiteral("ÜRETİCİ A"), w.Edit1->text());
        EXPECT_EQ(Money::fromParts(12, 50), w.lines()[0].bif) << "the card's sale price";
        EXPECT_EQ(QStringLiteral("1.000,00 ₺"), w.DBEdit1->text());
        EXPECT_EQ(QStringLiteral("20,00 ₺"), w.DBEdit2->text());
        EXPECT_EQ(QStringLiteral("10,00 ₺"), w.DBEdit3->text());
        EXPECT_EQ(QStringLiteral("1,00 ₺"), w.DBEdit4->text());
        EXPECT_EQ(QStringLiteral("969,00 ₺"), w.DBEdit5->text());
        bool previewed = false;
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            previewed = true;
            // The print button stays disabled while the preview is open and is enabled again after
            // it closes.
            EXPECT_FALSE(w.BitBtn3->isEnabled());
            d.reject();
        });
        QTest::keyClick(w.DBGrid1, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(w.BitBtn3->isEnabled());

        // A pending edit stops entry and the save.
        w.DBGrid1->selectRow(0);
        // Typing 4 into row 0 without applying it leaves a pending edit. Both the entry by stock
        // number and the save are then refused.
        typeNumber(w.DBEdit8, "4");
        messages.clear();
        enter(w.EditStokNo, QStringLiteral("1"));
        w.BitBtn4Click();
        EXPECT_EQ(QStringList({Pending, Pending}), messages);
        // Restored to 10 and applied, so the stored total is still 969.
        typeNumber(w.DBEdit8, "10");
        w.BitBtn5Click();
        w.BitBtn4Click();
    });
    // The handler above runs inside this call, when Ctrl+U on the invoice list opens the window.
    pressCtrl(DocumentTable::Fatura, Qt::Key_U);
    ASSERT_TRUE(shown);

    EXPECT_FALSE(db().transaction().isActive()) << "the opener committed";
    EXPECT_EQ(Money::fromParts(969, 0), amount("select Tutar from Fatura"));
    EXPECT_EQ(Money::fromParts(969, 0), amount("select Alacak from Data where Tur='Alacak Dekontu'"));
    EXPECT_EQ(2, scalar("select count(*) from StokData where Tur='Stok Giriş'"));
    EXPECT_EQ(QStringLiteral("[ %1 Kodlu  ] Fatura İşlemi").arg(code), text("select Aciklama from StokData limit 1"));
    // One Mustahsil row for each of the two lines, each holding the three rates.
    EXPECT_EQ(2, scalar("select count(*) from Mustahsil where StopajOran=2 and SgkOran=1 and BorsaOran=0.1"));
    EXPECT_EQ(code, scalar("select SonEklenenFistKod from Kontrol"));
    // Stock 1 had 0 left. The receipt's 10 units come in as a 'Stok Giriş' movement.
    EXPECT_EQ(QStringLiteral("10"), text("select Kalan from Stok where ID=1"));
    EXPECT_EQ(scalar("select ID from Fatura"), DocumentList(*main, DocumentTable::Fatura)->currentId());
}

TEST_F(ProducerWindow, TheRatesDialogSetsBothFlagsEitherWayAndWritesWithTheCommaWhateverTheLocale)
{
    // The C locale uses a decimal point. The buttons must still show a comma, and the stored rates
    // must still read as 5, 0 and 0.
    QLocale::setDefault(QLocale::c());
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        workedExample(w);
        // Cleared here, so the checks below show that the dialog sets both flags.
        w.ProducerHeaderChanged = w.ProducerLinesChanged = false;

        whenShown<TFormMustahsilOran>([](TFormMustahsilOran& d) {
            EXPECT_EQ(QStringLiteral("Müstahsil Oranları"), d.windowTitle());
            EXPECT_EQ(0.0, d.FloatSpinEdit1->minimum());
            EXPECT_DOUBLE_EQ(99.9, d.FloatSpinEdit1->maximum());
            EXPECT_DOUBLE_EQ(0.1, d.FloatSpinEdit3->singleStep());
            EXPECT_DOUBLE_EQ(0.1, d.FloatSpinEdit3->value());
            d.FloatSpinEdit1->setValue(5);
            d.BitBtn1->click(); // İptal
        });
        // Cancelling the dialog keeps the 2,0 rate but still sets both flags.
        w.Button2->click();
        EXPECT_EQ(QStringLiteral("2,0"), w.Button1->text());
        EXPECT_TRUE(w.ProducerHeaderChanged && w.ProducerLinesChanged);

        whenShown<TFormMustahsilOran>([](TFormMustahsilOran& d) {
            d.FloatSpinEdit1->setValue(5);
            d.FloatSpinEdit2->setValue(0);
            d.FloatSpinEdit3->setValue(0);
            d.BitBtn2->click(); // Tamam
        });
        w.Button1->click();
        // Only the 5 % withholding is left, so 1.000,00 less 50 gives 950,00.
        EXPECT_EQ(QStringLiteral("5,00"), w.Button1->text());
        EXPECT_EQ(QStringLiteral("950,00 ₺"), w.DBEdit5->text());
        w.BitBtn4Click();
    });
    OpenNewDocument(*main, DocumentWindowServices{}, 6);
    // The default locale is restored before the checks, so later tests run in the system locale.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(Money::fromParts(950, 0), amount("select Tutar from Fatura"));
    EXPECT_EQ(2, scalar("select count(*) from Mustahsil where StopajOran=5 and SgkOran=0 and BorsaOran=0"));
}

TEST_F(ProducerWindow, ADispatchNoteBecomesAReceiptFromItsListAndAFailedPaymentLeavesItWaiting)
{
    main->showMainTab(Shell::TabIrsaliye);
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        // From the dispatch tab the title has no 'Makbuzu', and the invoice-only fields are
        // hidden.
        EXPECT_EQ(QStringLiteral("Müstahsil Ekle"), w.windowTitle());
        EXPECT_FALSE(w.Edit2->isVisibleTo(&w));
        EXPECT_FALSE(w.CheckBoxVade->isVisibleTo(&w));
        EXPECT_FALSE(w.DateTimePicker3->isVisibleTo(&w));
        workedExample(w);
        w.BitBtn4Click();
    });
    pressCtrl(DocumentTable::Irsaliye, Qt::Key_U);
    const qint64 code = scalar("select Kod from Irsaliye");
    // A stored dispatch note waits as 'Bekliyor' and posts nothing to the account data.
    EXPECT_EQ(QStringLiteral("Bekliyor"), text("select Durum from Irsaliye"));
    EXPECT_EQ(0, scalar("select count(*) from Data"));
    // Kept so the test can show later that the conversion does not advance the code counter.
    const qint64 sequence = scalar("select SonEklenenFistKod from Kontrol");

    // The payment window fails its booking: nothing is stored.
    main->session().settings().OdemeOto = true;
    PaymentWindow failing(true);
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) { w.BitBtn4Click(); });
    // OdemeOto is on, so the conversion calls the payment window once. Its failure leaves no
    // invoice, the note still waiting and no open transaction.
    ConvertProducerDispatchToReceipt(*main, DocumentWindowServices{&failing});
    EXPECT_EQ(1u, failing.requests.size());
    EXPECT_EQ(QStringLiteral("Bekliyor"), text("select Durum from Irsaliye"));
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
    EXPECT_FALSE(db().transaction().isActive());

    // From the list's "Faturaya Aktar", the payment window left with İptal.
    main->session().settings().OdemeOto = false;
    // A different name is set first, so the check inside the window shows that the conversion
    // resets it to the note's producer.
    main->session().SelectedCariUnvan = QStringLiteral("BAŞKA CARİ");
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        EXPECT_EQ(QStringLiteral("Mustahsil Makbuzu Ekle ( AKTAR )"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("[%1 Kodlu İrsaliyeden Aktarıldı]").arg(code), w.Edit4->text());
        // In a conversion the producer, the rates and the stock entry are all locked. Only the
        // save is left.
        EXPECT_FALSE(w.Button1->isEnabled());
        EXPECT_FALSE(w.Edit1->isEnabled());
        EXPECT_FALSE(w.EditBarkod->isEnabled());
        EXPECT_EQ(QStringLiteral("969,00 ₺"), w.DBEdit5->text());
        EXPECT_EQ(QStringLiteral("ÜRETİCİ A"), main->session().SelectedCariUnvan);
        w.BitBtn4Click();
    });
    ListTab* notes = DocumentList(*main, DocumentTable::Irsaliye);
    ASSERT_GT(notes->currentId(), 0);
    QAction* convert = action(notes, QStringLiteral("Faturaya Aktar"));
    ASSERT_TRUE(convert);
    // The same path as the list's toolbar button, with the current note already selected.
    convert->trigger();

    // The invoice takes over the dispatch note's code.
    EXPECT_EQ(code, scalar("select Kod from Fatura where FistID=6"));
    EXPECT_EQ(Money::fromParts(969, 0), amount("select Alacak from Data"));
    EXPECT_EQ(QStringLiteral("Faturalı"), text("select Durum from Irsaliye"));
    EXPECT_EQ(QStringLiteral("[%1 Kodlu  Faturaya Aktarıldı]").arg(code), text("select Aciklama from Irsaliye"));
    // The note's two existing movement rows are relabelled. The total of two below shows that no
    // new movements are added.
    EXPECT_EQ(2, scalar("select count(*) from StokData where Aciklama like '%[Faturaya Aktarıldı]'"));
    EXPECT_EQ(2, scalar("select count(*) from Mustahsil"));
    EXPECT_EQ(2, scalar("select count(*) from StokData"));
    EXPECT_EQ(sequence, scalar("select SonEklenenFistKod from Kontrol"));
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(ProducerWindow, ANewReceiptWithoutADueDateGoesToThePaymentWindow)
{
    // With OdemeOto on and no due date, the save hands the net amount to the payment window.
    main->session().settings().OdemeOto = true;
    PaymentWindow payment;
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        workedExample(w);
        w.BitBtn4Click();
    });
    OpenNewProducerDocument(*main, DocumentWindowServices{&payment}, 6);
    ASSERT_EQ(1u, payment.requests.size());
    EXPECT_EQ(QStringLiteral("FormMustahsil"), payment.requests[0].caller);
    EXPECT_EQ(Money::fromParts(969, 0), payment.requests[0].amount);
    EXPECT_EQ(QStringLiteral("ÜRETİCİ A"), payment.requests[0].unvan);

    // With a due date: "Veresiye", no payment window.
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        workedExample(w);
        // Ticking the due date stores the invoice as 'Veresiye' with a due date. The request count
        // stays at one, so the payment window is not called again.
        w.CheckBoxVade->click();
        w.BitBtn4Click();
    });
    OpenNewProducerDocument(*main, DocumentWindowServices{&payment}, 6);
    EXPECT_EQ(1u, payment.requests.size());
    EXPECT_EQ(1, scalar("select count(*) from Fatura where Durum='Veresiye' and Vade is not null"));
}

TEST_F(ProducerWindow, AReceiptIsChangedAndDeletedFromItsListAndAFailingDeleteStoresNothing)
{
    main->showMainTab(Shell::TabFatura);
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        pickProducer(w);
        enter(w.EditStokNo, QStringLiteral("1"));
        // 2,5 units of stock 1 at 12,50 make 31,25.
        editLine(w, 0, "2,5", nullptr);
        w.BitBtn4Click();
    });
    OpenNewDocument(*main, DocumentWindowServices{}, 6);
    // Kalan is stored with a decimal point, whatever the window shows.
    EXPECT_EQ(QStringLiteral("2.5"), text("select Kalan from Stok where ID=1"));

    // A line added by the picker: both flags, lines and amounts rewritten.
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        EXPECT_EQ(QStringLiteral("Müstahsil Makbuzu Değiştir"), w.windowTitle());
        ASSERT_EQ(1u, w.lines().size());
        EXPECT_FALSE(w.ProducerHeaderChanged || w.ProducerLinesChanged);
        whenShownActive<TFormCariStokGoster>([](TFormCariStokGoster& picker) {
            ASSERT_TRUE(picker.locateId(Seker));
            picker.BitBtn3->click();
        });
        // The picker handler above runs inside this click and adds stock 2 as a second line. The
        // added line also marks the header and the lines as changed.
        w.BitBtn2Click();
        ASSERT_EQ(2u, w.lines().size());
        EXPECT_TRUE(w.ProducerHeaderChanged && w.ProducerLinesChanged);
        w.BitBtn4Click();
    });
    OpenExistingDocument(*main, DocumentWindowServices{}, DocumentTable::Fatura, DocumentWindowMode::Change);
    EXPECT_EQ(2, scalar("select count(*) from Mustahsil"));
    // Stock 2 had 5 left. The picker's line brings in one more.
    EXPECT_EQ(QStringLiteral("6"), text("select Kalan from Stok where ID=2"));
    // 31,25 + 9,99 = 41,24 less 3,1 %: 39,96 (39,9616).
    EXPECT_EQ(Money::fromParts(39, 96), amount("select Tutar from Fatura"));
    EXPECT_EQ(Money::fromParts(39, 96), amount("select Alacak from Data"));

    // The header row goes meanwhile: the delete fails and stores nothing.
    const qint64 dataRows = scalar("select count(*) from Data");
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        EXPECT_EQ(QStringLiteral("SİL"), w.BitBtn4->text());
        EXPECT_FALSE(w.EditBarkod->isEnabled());
        EXPECT_FALSE(w.Button1->isEnabled());
        // The header row is removed inside a posting of the test's own while the window is still
        // open, so the window's delete finds no header row.
        runPosting(db(), [&] { db().exec("delete from Fatura"); });
        w.BitBtn4Click();
        EXPECT_TRUE(w.BitBtn4->isEnabled()) << "the window stays";
        // Closes the window, which has stayed open after the failed delete.
        w.BitBtn1Click();
    });
    OpenExistingDocument(*main, DocumentWindowServices{}, DocumentTable::Fatura, DocumentWindowMode::Delete);
    EXPECT_EQ(dataRows, scalar("select count(*) from Data"));
    EXPECT_EQ(2, scalar("select count(*) from Mustahsil"));
    // The delete was rolled back, so stock 1 still has its 2,5.
    EXPECT_EQ(QStringLiteral("2.5"), text("select Kalan from Stok where ID=1"));
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(ProducerWindow, DeletingAReceiptTakesExactlyItsQuantityBack)
{
    main->showMainTab(Shell::TabFatura);
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        pickProducer(w);
        enter(w.EditStokNo, QStringLiteral("1"));
        editLine(w, 0, "2,5", nullptr);
        w.BitBtn4Click();
    });
    OpenNewDocument(*main, DocumentWindowServices{}, 6);
    ASSERT_GT(DocumentList(*main, DocumentTable::Fatura)->currentId(), 0);
    whenShown<TFormMustahsil>([&](TFormMustahsil& w) {
        messages.clear();
        w.BitBtn4Click();
        // The delete asks first. confirmAnswer keeps its default here, and the delete below goes
        // ahead.
        EXPECT_EQ(QStringList{QStringLiteral("Kayıt Ve Bağlantılı Kayıtlar Silinecek ?")}, messages);
    });
    OpenExistingDocument(*main, DocumentWindowServices{}, DocumentTable::Fatura, DocumentWindowMode::Delete);
    // 2,5 in and 2,5 back leave exactly 0, not a rounded remainder.
    EXPECT_EQ(QStringLiteral("0"), text("select Kalan from Stok where ID=1"));
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
    EXPECT_EQ(0, scalar("select count(*) from Mustahsil"));
    EXPECT_EQ(0, scalar("select count(*) from Data"));
}
