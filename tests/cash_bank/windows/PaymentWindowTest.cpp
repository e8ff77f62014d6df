// The payment window on a started main window: opened by the save of an
// invoice and by the invoice list's payment key, booking inside their
// posting.

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "cash_bank/windows/TFormOdeme.h"
#include "stock_docs/windows/DocumentLists.h"
#include "ui/TFormCariStokGoster.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/TForm11.h"
#include "store/Posting.h"
#include "ui/AmountBox.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

constexpr qint64 Customer = 2;

class PaymentWindowTest : public Startup {
protected:
    void SetUp() override
    {
        // The base setup runs first; the company file, the list installer and the login below are
        // all set before start() builds the main window.
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // Stock 1 sells at 100 with 18 KdvOrani; every invoice saved in these tests takes one
            // of it, which is where the 100,00 total the payment window shows comes from.
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,AlisFiyati,AlisKDV,KdvOrani,Barkod,"
                    "KritikAdet,KampanyaID) values (1,'ÇAY','Paket',100,'Dahil',80,'Dahil',18,'8690000000011',0,0)");
            // Account 2 is the one `Customer` names: the invoice's account and the cariId of every
            // request built by hand below.
            db.exec("insert into Cari (ID,Unvan,Hesap) values (2,'ALİ VELİ','Aktif')");
        });
        // The PaymentWindows object is made here, against the main window being started, and the
        // fixture owns it; the same pointer goes to the document windows and to OpenNewDocument in
        // saveInvoice, so both paths open payments through one object.
        installLists = [this](TForm1& m) {
            InstallDocumentLists(m);
            InstallAccountList(m);
            payments = std::make_unique<PaymentWindows>(m);
            InstallDocumentWindows(m, DocumentWindowServices{payments.get(), nullptr});
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // Start-up messages are dropped so each test compares only the messages its own steps
        // raise.
        messages.clear();
    }

    // Valid only once start() has returned a main window; SetUp's ASSERT ends the test before any
    // use otherwise.
    Database& db() { return *main->session().db(); }
    qint64 scalar(const char* sql) { return db().scalarInt(sql); }
    QString text(const char* sql) { return db().scalarText(sql); }

    // A wholesale invoice of one tea (100,00) to ALİ VELİ, saved; the
    // payment window that opens is driven by `pay`.
    void saveInvoice(std::function<void(TFormOdeme&)> pay, int kind = 2)
    {
        // Both drivers are registered before OpenNewDocument opens the invoice window; the payment
        // window only appears during that window's save in BitBtn4Click.
        whenShown<TFormOdeme>(std::move(pay));
        whenShown<TForm11>([](TForm11& w) {
            w.setAccount(Customer, QStringLiteral("ALİ VELİ"));
            w.EditStokNo->setText(QStringLiteral("1"));
            // Return in the stock number box is what takes stock 1 onto the invoice before the
            // save.
            QTest::keyClick(w.EditStokNo, Qt::Key_Return);
            w.BitBtn4Click();
        });
        // `kind` 2 is the default the comment above calls a wholesale invoice; the same services
        // value as in installLists is passed, so this opener reaches the same payment windows.
        OpenNewDocument(*main, DocumentWindowServices{payments.get(), nullptr}, kind);
    }

    // BitBtn1 is the pay-later button; the tests show that clicking it leaves the status empty and
    // books nothing.
    static void leave(TFormOdeme& w) { w.BitBtn1->click(); }

    std::unique_ptr<PaymentWindows> payments;
    // Declared after `payments`, so it is destroyed first, before the PaymentWindows built against
    // it.
    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(PaymentWindowTest, ASavedSaleIsCollectedSplitBetweenTheCashBoxAndTheBank)
{
    saveInvoice([](TFormOdeme& w) {
        EXPECT_EQ(QStringLiteral("TAHSİLAT YÖNTEMİ SEÇİM"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("Daha Sonra Tahsil Et"), w.BitBtn1->text());
        EXPECT_EQ(QStringLiteral("Tahsil Et"), w.BitBtn2->text());
        EXPECT_EQ(QStringLiteral("ALİ VELİ"), w.LabelCari->text());
        // BitBtn3 is the instalment button; on this path no plan callback is given and it stays
        // off, unlike the instalment test below.
        EXPECT_FALSE(w.BitBtn3->isEnabled());
        // The split page shows the default cash box and bank, and the invoice total in display
        // form.
        w.PageControl1->setCurrentIndex(TFormOdeme::PageParcali);
        EXPECT_EQ(QStringLiteral("KASA1"), w.Edit8->text());
        EXPECT_EQ(QStringLiteral("ZİRAAT BANKASI"), w.Edit12->text());
        EXPECT_EQ(QStringLiteral("100,00 ₺"), w.EditFaturaTutari->text());
        w.EditKasaTutar->setFocus();
        // Typing into the cash part fills the bank part with the rest: 100,00 − 40 = 60,00.
        QTest::keyClicks(w.EditKasaTutar, QStringLiteral("40"));
        EXPECT_EQ(Money::fromParts(60, 0), w.EditBankaTutar->value());
        w.BitBtn2->click();
    });
    EXPECT_EQ(QStringLiteral("Nakit-K.Kartı"), text("select Durum from Fatura"));
    EXPECT_EQ(QStringLiteral("40"), text("select Giren from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("60"), text("select Giren from Banka where ID=1"));
    // The account is even: the 100 invoice is met by 40 in cash and 60 in the bank.
    EXPECT_EQ(QStringLiteral("0"), text("select Bakiye from Cari where ID=2"));
    // Both movement rows carry the split's kind in their Tur.
    EXPECT_EQ(QStringLiteral("Nakit-K.Kartı İle Tahsilat|Nakit-K.Kartı İle Tahsilat"),
              text("select (select Tur from KasaData)||'|'||(select Tur from BankaData)"));
    // The window books inside the opener's posting; by the time the opener returns, that
    // transaction has ended.
    EXPECT_FALSE(db().transaction().isActive()) << "the document's opener committed";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(PaymentWindowTest, ThePagesShareTheirBoxesAndAPurchasePaysWithTheShopsOwnPapers)
{
    DocumentPaymentRequest purchase;
    purchase.caller = QStringLiteral("FormMustahsil");
    purchase.state = NewDocumentState(1, 7);
    purchase.code = 7;
    purchase.amount = Money::fromParts(100, 0);
    purchase.cariId = Customer;
    purchase.unvan = QStringLiteral("ALİ VELİ");
    // A FormMustahsil caller makes this a purchase: the title and buttons change to paying words
    // and the paper boxes name the shop's own cheque and note.
    TFormOdeme w(*main, purchase);
    EXPECT_EQ(QStringLiteral("ÖDEME YÖNTEMİ SEÇİM"), w.windowTitle());
    EXPECT_EQ(QStringLiteral("Daha Sonra Öde"), w.BitBtn1->text());
    EXPECT_EQ(QStringLiteral("Ödemeyi Yap"), w.BitBtn2->text());
    EXPECT_EQ(QStringLiteral("Kendi Çekimiz"), w.EditBorcluCek->text());
    EXPECT_EQ(QStringLiteral("Kendi Senedimiz"), w.EditBorcluSenet->text());
    // The description is built from the request's code and unvan.
    EXPECT_EQ(QStringLiteral("[7 Kodlu] Fatura İşlemi ( ALİ VELİ )"), w.EditAciklama->text());
    // The first page is cash, so the status starts as Nakit before any page is chosen.
    EXPECT_EQ(TPaymentKind::Nakit, w.status());

    // The split: what is typed in one part leaves the rest in the other; an
    // emptied box empties both.
    w.PageControl1->setCurrentIndex(TFormOdeme::PageParcali);
    EXPECT_EQ(TPaymentKind::NakitKKarti, w.status());
    w.EditKasaTutar->setFocus();
    QTest::keyClicks(w.EditKasaTutar, QStringLiteral("30"));
    // 100 − 30 = 70 goes to the bank part.
    EXPECT_EQ(Money::fromParts(70, 0), w.EditBankaTutar->value());
    QTest::keyClick(w.EditKasaTutar, Qt::Key_Backspace);
    QTest::keyClick(w.EditKasaTutar, Qt::Key_Backspace);
    // Two backspaces empty "30"; neither part then holds a value, rather than 0 and 100.
    EXPECT_FALSE(w.EditKasaTutar->value().has_value());
    EXPECT_FALSE(w.EditBankaTutar->value().has_value());
    QTest::keyClicks(w.EditKasaTutar, QStringLiteral("1a,2,3"));
    // "1a,2,3": the letter is dropped and so is the second comma, leaving "1,23".
    EXPECT_EQ(QStringLiteral("1,23"), w.EditKasaTutar->text()) << "digits and one comma";

    // A cheque's due date is the note's too, with its day count; the paper
    // kind follows the direction.
    w.PageControl1->setCurrentIndex(TFormOdeme::PageCek);
    EXPECT_TRUE(w.GunCek->text().isEmpty());
    w.VadeCek->setDate(main->session().today().addDays(30));
    // Setting the cheque's due date moves the note's date as well, and both day counts become 30.
    EXPECT_EQ(main->session().today().addDays(30), w.VadeSenet->date());
    EXPECT_EQ(QStringLiteral("30"), w.GunCek->text());
    EXPECT_EQ(QStringLiteral("30"), w.GunSenet->text());
    // A purchase books the cheque as going out; the sale in the invoice-list test books it as
    // coming in.
    EXPECT_EQ(QStringLiteral("Çek Çıkışı"), w.booking().chequeKind);
    w.VadeSenet->setDate(main->session().today());
    // The link runs both ways: the note's date set back to today brings the cheque's day count to
    // 0.
    EXPECT_EQ(QStringLiteral("0"), w.GunCek->text()) << "today is 0 days away at any hour";

    // Leaving empties the kind; so does a close request.
    w.BitBtn1->click();
    EXPECT_TRUE(w.status().isEmpty());
}

TEST_F(PaymentWindowTest, ARefusalWritesNothingAndTheBookingCanBeTriedAgain)
{
    // Each refusal is checked inside the same window, and the last try, on the cash page, is the
    // one that books.
    saveInvoice([this](TFormOdeme& w) {
        w.PageControl1->setCurrentIndex(TFormOdeme::PageParcali);
        // The split page with both parts empty is refused with PartsBelowTotal, and the book
        // button stays usable.
        w.BitBtn2->click();
        EXPECT_EQ(QStringList{PaymentText::PartsBelowTotal}, messages);
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        // Either still shown or not closed with a result: the refusal leaves the window open.
        EXPECT_TRUE(w.isVisible() || w.result() == 0) << "the window stays";
        w.PageControl1->setCurrentIndex(TFormOdeme::PageCek);
        w.BitBtn2->click();
        // The cheque page without a due date adds NoDueDate as the second message.
        EXPECT_EQ(PaymentText::NoDueDate, messages.value(1));
        // The three tables are summed so one check shows that no refusal wrote to any of them.
        EXPECT_EQ(0, scalar("select count(*) from KasaData") + scalar("select count(*) from BankaData")
                         + scalar("select count(*) from CekSenet"));
        w.PageControl1->setCurrentIndex(TFormOdeme::PageNakit);
        w.BitBtn2->click();
    });
    EXPECT_EQ(QStringLiteral("Nakit"), text("select Durum from Fatura"));
    EXPECT_EQ(QStringLiteral("100"), text("select Giren from Kasa where ID=1"));
    // The ifnull yields the unvan only when BankaKod is null, so this line also proves the
    // collection row has no bank code, with KasaKod 0 and Alacak 100.
    EXPECT_EQ(QStringLiteral("Tahsilat Dekontu|100|0|ALİ VELİ"),
              text("select Tur||'|'||Alacak||'|'||KasaKod||'|'||ifnull(BankaKod,'ALİ VELİ') from Data "
                   "where Tur='Tahsilat Dekontu'"));
}

TEST_F(PaymentWindowTest, AFailedBookingDiscardsTheWholeDocumentAndTheNextWindowStandsAlone)
{
    // The voucher sequence is read first so the failed save can be shown not to have moved it.
    const qint64 sequence = scalar("select SonEklenenFistKod from Kontrol");
    // An SQLite trigger that aborts every insert into BankaData, so the split's bank part fails
    // after its cash part is tried.
    db().exec("create trigger bankFails before insert on BankaData begin select raise(abort, 'disk full'); end");
    saveInvoice([this](TFormOdeme& w) {
        w.PageControl1->setCurrentIndex(TFormOdeme::PageParcali);
        w.EditKasaTutar->setFocus();
        QTest::keyClicks(w.EditKasaTutar, QStringLiteral("40"));
        w.BitBtn2->click();
        // After the failure the window offers only leaving: the book button is off and exactly one
        // message was shown.
        EXPECT_TRUE(w.bookingFailed());
        EXPECT_FALSE(w.BitBtn2->isEnabled()) << "only leaving is left";
        EXPECT_EQ(1, messages.size());
        leave(w);
    });
    // The invoice, the cash row and the Data rows are all gone, and the sequence is back where it
    // was: the whole posting was discarded.
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
    EXPECT_EQ(0, scalar("select count(*) from KasaData"));
    EXPECT_EQ(0, scalar("select count(*) from Data"));
    EXPECT_EQ(sequence, scalar("select SonEklenenFistKod from Kontrol"));
    EXPECT_FALSE(db().transaction().isActive());

    // The next window, left at once: the invoice stays, unpaid.
    db().exec("drop trigger bankFails");
    // With the trigger gone, a second invoice whose payment window is left at once is kept, with
    // one row and an empty Durum.
    saveInvoice(&PaymentWindowTest::leave);
    EXPECT_EQ(QStringLiteral("1|"), text("select count(*)||'|'||ifnull(Durum,'') from Fatura"));
    EXPECT_EQ(0, scalar("select count(*) from KasaData"));
}

TEST_F(PaymentWindowTest, AChequeFromTheInvoiceListKeepsItsDueDateAndLeavingLeavesNothingOpen)
{
    // The invoice is saved unpaid first; the payment window is then reached again from the invoice
    // list.
    saveInvoice(&PaymentWindowTest::leave);
    main->showMainTab(Shell::TabFatura);
    ListTab* invoices = DocumentList(*main, DocumentTable::Fatura);
    ASSERT_TRUE(invoices->selectId(scalar("select ID from Fatura")));
    // The key goes through the main window's key dispatcher under the list's definition name, not
    // to a widget.
    const auto payKey = [&] {
        const QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier);
        main->keys().dispatch(invoices->definition().name, press);
    };
    whenShown<TFormOdeme>(&PaymentWindowTest::leave);
    payKey();
    EXPECT_FALSE(db().transaction().isActive());
    // Leaving from the list path books nothing and leaves no transaction open.
    EXPECT_EQ(QString(), text("select ifnull(Durum,'') from Fatura"));

    const QDate due = main->session().today().addDays(45);
    whenShown<TFormOdeme>([due](TFormOdeme& w) {
        w.PageControl1->setCurrentIndex(TFormOdeme::PageCek);
        w.VadeCek->setDate(due);
        w.BitBtn2->click();
    });
    payKey();
    // The cheque's kind and due date are written onto the invoice itself.
    EXPECT_EQ(QStringLiteral("Çek|") + due.toString(Qt::ISODate), text("select Durum||'|'||Vade from Fatura"));
    // One CekSenet row: incoming for a sale, waiting, with the unvan as debtor and a day count of
    // 45, the due date's distance from today.
    EXPECT_EQ(QStringLiteral("0|Çek Girişi|Bekliyor|ALİ VELİ|45"),
              text("select Kod||'|'||Tur||'|'||Durum||'|'||Borclu||'|'||GunSayisi from CekSenet"));
    EXPECT_EQ(0, scalar("select count(*) from KasaData") + scalar("select count(*) from BankaData"));
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(PaymentWindowTest, TheInstalmentButtonTakesThePlanOnceThePlanWindowIsGiven)
{
    DocumentPaymentRequest sale;
    sale.caller = QStringLiteral("Form11");
    sale.state = NewDocumentState(2, 9);
    sale.code = 9;
    sale.amount = Money::fromParts(100, 0);
    sale.cariId = Customer;
    sale.unvan = QStringLiteral("ALİ VELİ");
    QStringList sides;
    bool planSaved = false;
    // The third argument is the plan callback; it receives the request and the side, and its
    // return tells whether a plan was saved. With it given, BitBtn3 is enabled.
    TFormOdeme w(*main, sale, [&](const DocumentPaymentRequest& request, const QString& side) {
        EXPECT_EQ(9, request.code);
        sides << side;
        return planSaved;
    });
    ASSERT_TRUE(w.BitBtn3->isEnabled());
    w.BitBtn3->click();
    // A false return keeps the window and the current page's kind.
    EXPECT_EQ(TPaymentKind::Nakit, w.status()) << "no plan saved: the window stays with its page's kind";
    planSaved = true;
    w.BitBtn3->click();
    EXPECT_EQ(TPaymentKind::Taksit, w.status());
    // The callback was asked both times, each with the debit side for this sale.
    EXPECT_EQ((QStringList{"Borc", "Borc"}), sides) << "a sale's plan is on the debit side";
}

TEST_F(PaymentWindowTest, APlaceChosenShowsOnEveryPageAndACardDeletedMeanwhileIsNoPlace)
{
    // A second cash box is added inside a posting, so it exists as a card before the window opens.
    runPosting(db(), [this] { db().exec("insert into Kasa (ID,KasaAdi) values (2,'ARKA KASA')"); });
    DocumentPaymentRequest sale;
    sale.caller = QStringLiteral("Form11");
    sale.state = NewDocumentState(2, 9);
    sale.code = 9;
    sale.amount = Money::fromParts(100, 0);
    sale.cariId = Customer;
    sale.unvan = QStringLiteral("ALİ VELİ");
    TFormOdeme w(*main, sale);

    // The second bank chosen on the card page is the transfer's and the
    // split's bank too, and the session's choice.
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& picker) {
        EXPECT_EQ(QStringLiteral("KAYITLI BANKALAR"), picker.windowTitle());
        // locateId(2) then BitBtn3 chooses row 2 in the picker.
        ASSERT_TRUE(picker.locateId(2));
        picker.BitBtn3->click();
    });
    w.PageControl1->setCurrentIndex(TFormOdeme::PageKKarti);
    // A click in Edit4 on the card page opens the bank picker registered above.
    QTest::mouseClick(w.Edit4, Qt::LeftButton);
    const QString second = text("select BankaAdi from Banka where ID=2");
    // The chosen bank shows in the card, transfer and split boxes alike.
    for (QLineEdit* box : {w.Edit4, w.Edit6, w.Edit12})
        EXPECT_EQ(second, box->text());
    EXPECT_EQ(2, main->session().places.SelectedBankID);
    EXPECT_EQ(2, w.booking().bank.id);

    // The cash box chosen, then deleted in a later picker: its boxes empty
    // and the booking refuses rather than write to no card.
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& picker) {
        ASSERT_TRUE(picker.locateId(2));
        picker.BitBtn3->click();
    });
    // Return in Edit2 opens the cash picker, which chooses ARKA KASA.
    QTest::keyClick(w.Edit2, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("ARKA KASA"), w.Edit8->text());
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& picker) {
        ASSERT_TRUE(picker.locateId(2));
        // The confirm answer of the fixture is OK, so BitBtn2 deletes card 2; reject then closes
        // the picker without a choice.
        picker.BitBtn2->click(); // "Sil", answered OK
        picker.reject();
    });
    QTest::mouseClick(w.Edit8, Qt::LeftButton);
    EXPECT_EQ(0, scalar("select count(*) from Kasa where ID=2"));
    // With the chosen card gone, the window's boxes for it are emptied.
    EXPECT_TRUE(w.Edit2->text().isEmpty());
    EXPECT_TRUE(w.Edit8->text().isEmpty());
    messages.clear();
    w.PageControl1->setCurrentIndex(TFormOdeme::PageNakit);
    // The click runs inside a posting, as booking does when a document's save opens the window.
    runPosting(db(), [&] { w.BitBtn2->click(); });
    // The cash page refuses with NoCashBox and writes no cash row.
    EXPECT_EQ(QStringList{PaymentText::NoCashBox}, messages);
    EXPECT_EQ(0, scalar("select count(*) from KasaData"));
}

TEST_F(PaymentWindowTest, AProducerNetIsBookedAsItsSaveRoundsIt)
{
    DocumentPaymentRequest producer;
    producer.caller = QStringLiteral("FormMustahsil");
    producer.state = NewDocumentState(1, 11);
    producer.code = 11;
    // 1000250 units is 100,025 by the comment, so one unit is a ten-thousandth.
    producer.amount = Money::fromUnits(1000250); // 100,025
    producer.cariId = Customer;
    producer.unvan = QStringLiteral("ALİ VELİ");
    Money booked;
    whenShown<TFormOdeme>([&booked](TFormOdeme& w) {
        // The booking is read before BitBtn1 leaves the window.
        booked = w.booking().amount;
        w.BitBtn1->click();
    });
    const DocumentPaymentResult result = payments->OpenDocumentPaymentWindow(producer);
    // 100,025 rounds half to even: the kept digit 2 is even, so 100,02 is booked, not 100,03.
    EXPECT_EQ(Money::fromParts(100, 2), booked) << "half to even";
    EXPECT_FALSE(result.bookingFailed);
    // Leaving gives an empty status without a failed booking.
    EXPECT_TRUE(result.status.isEmpty());
}
