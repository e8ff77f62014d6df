// The cash and bank voucher window on a started main window, driven through
// its boxes and buttons: the pages the menu items open, a collection typed
// and its receipt question, a transfer between two boxes, a document's row
// changed, a failed save, the receipt preview and Escape.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "accounts/windows/AccountList.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/PlaceTabs.h"
#include "cash_bank/windows/TFormPlaceDekont.h"
#include "session/Session.h"
#include "store/Posting.h"
#include "ui/AmountBox.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QPrintPreviewDialog>
#include <QStackedWidget>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Stands for the receipts the account statement prints.
class ReceiptsDouble : public VoucherReceipts {
public:
    // Stands in for the collection receipt by recording a line instead of printing. The line joins
    // the account id with the amount's grouped text, so account 1 and 250,50 give "Tahsilat 1
    // 250,50". Tests compare `printed` against such strings.
    void PrintCollectionReceipt(Shell&, qint64 cariId, Money amount) override
    {
        printed << QStringLiteral("Tahsilat %1 %2").arg(cariId).arg(amount.toGroupedText());
    }
    // Records a payment receipt the same way, with an "Ödeme" lead. In the payment case below the
    // receipt question is answered no, so nothing is expected here.
    void PrintPaymentReceipt(Shell&, qint64 cariId, Money amount) override
    {
        printed << QStringLiteral("Ödeme %1 %2").arg(cariId).arg(amount.toGroupedText());
    }
    // Holds the recorded lines in call order. Each case clears it before opening a voucher.
    QStringList printed;
};

// Starts each test on a company file with account 1 and a second cash box, logged in as admin,
// with the main window started and the receipt double installed.
class VoucherWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Account 1 starts with zero debit, credit and balance, so every expected balance below is
        // just the vouchers' own effect. Cash box 2 ("KASA2") sits beside KASA1, which the tests
        // expect as the default cash place, and gives transfers a target.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'ALİ VELİ','Aktif',0,0,0)");
            db.exec("insert into Kasa (ID,KasaAdi) values (2,'KASA2')");
        });
        logIn("admin", "admin");
        main = start();
        // Stops the test here if the main window did not start, showing the collected messages as
        // the reason.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        // Installs the double so vouchers record receipts in `receipts`. TearDown sets it back to
        // nullptr because the double is a member and dies with the fixture.
        SetVoucherReceipts(&receipts);
        // Drops anything reported during startup, so each test's message checks see only what the
        // voucher says.
        messages.clear();
    }
    void TearDown() override
    {
        SetVoucherReceipts(nullptr);
        Startup::TearDown();
    }

    // Reaches the database through the started window's session, so it is usable only after SetUp
    // has run `start()`.
    Database& db() { return *main->session().db(); }

    // What the person does in the voucher window, shown and active.
    void inVoucher(std::function<void(TFormPlaceDekont&)> act)
    {
        // `shown` is set before the actions run, so a test can tell the window appeared even if an
        // assertion inside stops early. `result` is read after them, so it reflects the closing
        // step, e.g. Accepted after a save and Rejected after Escape.
        whenShownActive<TFormPlaceDekont>([this, act](TFormPlaceDekont& w) {
            shown = true;
            act(w);
            result = w.result();
        });
    }

    // The picker (account, cash box or bank) answers with card `id`.
    void pickerChooses(qint64 id)
    {
        // The ASSERT leaves only this lambda when the card is not found. `BitBtn3Click` then
        // confirms the located card as the picker's answer. The handler is registered before the
        // click or key that opens the picker.
        whenShown<TFormCariStokGoster>([id](TFormCariStokGoster& w) {
            ASSERT_TRUE(w.locateId(id));
            w.BitBtn3Click();
        });
    }

    // Returns the first column of the first row as grouped money text, such as "250,50". It
    // returns "(none)" when the query yields no row, so a missing row shows up in the failure
    // text.
    QString money(const char* sql)
    {
        Query q = db().query(sql);
        return q.next() ? q.money(0).toGroupedText() : QStringLiteral("(none)");
    }

    std::unique_ptr<TForm1> main;
    ReceiptsDouble receipts;
    // Lets a test check whether a voucher window appeared at all. The first test resets it for
    // every case.
    bool shown = false;
    // Starts at -1, which matches neither QDialog::Accepted nor Rejected. A window that never
    // showed therefore leaves a value no expectation accepts.
    int result = -1;
};

// The message a save gets when no cash box is chosen as the place.
const QString CashBoxEmpty = QStringLiteral("\"Kasa\" Girişi Boş.");

} // namespace

// Opens each slip kind from its ledger as a new voucher and cancels it. It checks the title, the
// page shown, today's date, the prefilled place and partner, that only the current page is
// enabled, that focus starts on the amount, and that nothing is written.
TEST_F(VoucherWindow, EachMenuItemOpensItsPageWithItsPlaces)
{
    struct Case {
        Ledger ledger;
        SlipOperation operation;
        const char* column;
        const char* kind;
        const char* page;
        const char* place;
        const char* partner;
    };
    // In these cases a null partner means the page has no partner box, and "" means the box exists
    // but starts empty. BankayaYatirilan appears twice and mirrors: from cash it is a Cikan on the
    // bank page with KASA1 as place, and from the bank it is a Giren on the cash page with the
    // bank as place.
    const Case cases[] = {
        {Ledger::Cash, SlipOperation::Giris, "Giren", "Giriş", "TabSheetKasa", "KASA1", nullptr},
        {Ledger::Cash, SlipOperation::GelenHavaleEft, "Giren", "Nakit Tahsilat", "TabSheetCari", "KASA1", ""},
        {Ledger::Cash, SlipOperation::BankayaYatirilan, "Cikan", "Bankaya Yatırılan", "TabSheetBanka", "KASA1",
         "ZİRAAT BANKASI"},
        {Ledger::Cash, SlipOperation::VirmanCikisi, "Cikan", "Virman Çıkışı", "TabSheetVirman", "", ""},
        {Ledger::Bank, SlipOperation::AcilisAlacak, "Giren", "Açılış Alacak Girişi", "TabSheetBanka",
         "ZİRAAT BANKASI", nullptr},
        {Ledger::Bank, SlipOperation::KKartiIleOdeme, "Cikan", "K.Karti İle Odeme", "TabSheetCari", "ZİRAAT BANKASI",
         ""},
        {Ledger::Bank, SlipOperation::BankayaYatirilan, "Giren", "Bankaya Yatırılan", "TabSheetKasa",
         "ZİRAAT BANKASI", "KASA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        shown = false;
        inVoucher([&](TFormPlaceDekont& w) {
            EXPECT_EQ(QString::fromUtf8(c.kind), w.windowTitle());
            EXPECT_EQ(QString::fromUtf8(c.page), w.PageControl1->currentWidget()->objectName());
            const VoucherPageControls& p = w.current();
            EXPECT_TRUE(p.panel->isEnabled());
            EXPECT_EQ(QDate::currentDate(), p.date->date());
            EXPECT_EQ(QString::fromUtf8(c.place), p.place->text());
            if (c.partner) {
                EXPECT_EQ(QString::fromUtf8(c.partner), p.partner->text());
            } else {
                EXPECT_EQ(nullptr, p.partner);
            }
            for (VoucherPage other : {VoucherPage::Account, VoucherPage::OtherPlace, VoucherPage::OwnPlace,
                                      VoucherPage::Transfer}) {
                // Skips the page on show by comparing widgets, then requires every other page's
                // panel to be disabled.
                if (w.page(other).page != w.PageControl1->currentWidget()) {
                    EXPECT_FALSE(w.page(other).panel->isEnabled());
                }
            }
            // Lets queued focus changes settle before the focus widget is read.
            QApplication::processEvents();
            EXPECT_EQ(p.amount, QApplication::focusWidget()) << "the amount is typed first";
            // Cancel closes without saving, which is what keeps KasaData empty for the final
            // count.
            p.cancel->click();
        });
        (c.ledger == Ledger::Cash ? OpenCashSlip : OpenBankSlip)(*main, QString::fromUtf8(c.column),
                                                                 QString::fromUtf8(c.kind), SlipMode::New,
                                                                 c.operation, 0);
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(0, db().scalarInt("select count(*) from KasaData"));
}

// Runs a collection and a payment through the keyboard under both MakbuzYaz settings. With 0 the
// printer question is asked and a receipt is recorded only on yes. With 1 nothing is asked or
// printed. The account ends at -250,50 after a collection and +250,50 after a payment.
TEST_F(VoucherWindow, ACashCollectionTypedThroughItsBoxesAndTheReceiptQuestion)
{
    struct Case {
        const char* kind;
        const char* column;
        int makbuzYaz;
        bool answer;
        QStringList questions;
        QStringList printed;
        const char* account;
    };
    const Case cases[] = {
        {"Nakit Tahsilat", "Giren", 0, true, {"Yazıcı Hazır Mı ?"}, {"Tahsilat 1 250,50"}, "-250,50"},
        {"Nakit Ödeme", "Cikan", 0, false, {"Yazıcı Hazır Mı ?"}, {}, "250,50"},
        {"Nakit Tahsilat", "Giren", 1, true, {}, {}, "-250,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The setting is written inside a posting and then reloaded into the session, so the
        // voucher reads this case's MakbuzYaz and not the previous case's value.
        runPosting(db(), [&] {
            Query q = db().query("update Ayarlar set MakbuzYaz=:MakbuzYaz");
            q.bind(":MakbuzYaz", c.makbuzYaz);
            q.exec();
        });
        main->session().LoadSettingsRecord();
        messages.clear();
        receipts.printed.clear();
        // This becomes the answer to the printer question when one is asked.
        confirmAnswer = c.answer;
        inVoucher([&](TFormPlaceDekont& w) {
            const VoucherPageControls& p = w.current();
            typeNumber(p.amount, "250,50");
            p.description->setFocus();
            // The quote and exclamation keys do not reach the stored text: the expected
            // description holds only "Peşinat".
            typeKeys(p.description, QStringLiteral("Peşinat'!"));
            pickerChooses(1);
            // F6 in the description box opens the partner picker, which answers with account 1
            // through the handler registered just above.
            QTest::keyClick(p.description, Qt::Key_F6);
            EXPECT_EQ(QStringLiteral("ALİ VELİ"), p.partner->text());
            click(p.save);
        });
        OpenCashSlip(*main, QString::fromUtf8(c.column), QString::fromUtf8(c.kind), SlipMode::New,
                     SlipOperation::GelenHavaleEft);
        EXPECT_EQ(QDialog::Accepted, result);
        EXPECT_EQ(c.questions, messages);
        EXPECT_EQ(c.printed, receipts.printed);
        // The cash row names the account after its description, while the account's Data row names
        // the cash box instead, e.g. "Peşinat ( KASA1 ) ".
        EXPECT_EQ(QString::fromUtf8(c.kind) + "|Peşinat ( ALİ VELİ ) ",
                  db().scalarText("select Tur||'|'||Aciklama from KasaData order by ID desc limit 1"));
        EXPECT_EQ(QStringLiteral("Peşinat ( KASA1 ) "),
                  db().scalarText("select Aciklama from Data order by ID desc limit 1"));
        EXPECT_EQ(QString::fromUtf8(c.account), money("select Bakiye from Cari where ID=1"));
        // Removes this case's rows and recomputes both balances, so the next case starts again
        // from zero.
        runPosting(db(), [&] {
            db().exec("delete from KasaData");
            db().exec("delete from Data");
            RecomputeCashBoxBalance(db(), 1);
            RecomputeAccountBalance(db(), 1);
        });
    }
}

// Collects 250,50 into KASA1, then moves 100 to KASA2. KASA1 ends at 250,50 - 100 = 150,50 and
// KASA2 at 100,00.
TEST_F(VoucherWindow, ACollectionOf25050IntoKasa1AndATransferOf100ToKasa2)
{
    inVoucher([&](TFormPlaceDekont& w) {
        const VoucherPageControls& p = w.current();
        pickerChooses(1);
        click(p.partner);
        typeNumber(p.amount, "250,50");
        click(p.save);
    });
    OpenCashSlip(*main, "Giren", "Nakit Tahsilat", SlipMode::New, SlipOperation::GelenHavaleEft);
    EXPECT_EQ(QStringLiteral("250,50"), money("select Kalan from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("-250,50"), money("select Bakiye from Cari where ID=1"));

    messages.clear();
    inVoucher([&](TFormPlaceDekont& w) {
        const VoucherPageControls& p = w.current();
        typeNumber(p.amount, "100");
        // The transfer page opens with an empty place, so the first save only reports the empty
        // cash box message.
        click(p.save);
        EXPECT_EQ(QStringList{CashBoxEmpty}, messages);
        pickerChooses(1);
        click(p.place);
        pickerChooses(1);
        click(p.partner);
        // KASA1 on both sides is refused with "Seçilenler Aynı Kasa.", and the window stays open
        // for a new choice.
        click(p.save);
        EXPECT_EQ(QStringLiteral("Seçilenler Aynı Kasa."), messages.last());
        EXPECT_FALSE(w.isHidden());
        pickerChooses(2);
        click(p.partner);
        EXPECT_EQ(QStringLiteral("KASA2"), p.partner->text());
        click(p.save);
    });
    OpenCashSlip(*main, "Cikan", "Virman Çıkışı", SlipMode::New, SlipOperation::VirmanCikisi);
    EXPECT_EQ(QDialog::Accepted, result);
    // One transfer writes two rows: an exit on box 1 pointing to box 2 with Cikan 100, and an
    // entry on box 2 pointing back with Giren 100. coalesce prints "-" for the empty side.
    EXPECT_EQ(QStringLiteral("Virman Çıkışı|1|2|-|100 ; Virman Girişi|2|1|100|-"),
              db().scalarText("select group_concat(Tur||'|'||KasaID||'|'||VirKasaID||'|'||coalesce(Giren,'-')||'|'||"
                              "coalesce(Cikan,'-'),' ; ') from (select * from KasaData where Tur like 'Virman%' "
                              "order by ID)"));
    EXPECT_EQ(QStringLiteral("150,50"), money("select Kalan from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("100,00"), money("select Kalan from Kasa where ID=2"));
    // Kontrol's SonEklenenKasaKod reads 2 after these saves. After the failed save below it stays
    // 0.
    EXPECT_EQ(2, db().scalarInt("select SonEklenenKasaKod from Kontrol"));
}

// A bank card payment tied to document 7 opens for change with the account and amount locked.
// Moving the row to bank 2 with a new description carries the 300 over, so bank 1 goes from
// -300,00 to 0,00 and bank 2 to -300,00.
TEST_F(VoucherWindow, ADocumentsBankRowIsChangedWithItsAccountAndAmountLocked)
{
    runPosting(db(), [&] {
        db().exec("insert into BankaData (Tarih,Saat,Tur,Aciklama,Cikan,BankaID,CariID,FistKod) values "
                  "('2026-03-01','09:00:00','K.Kartı İle Ödeme','Alış',300,1,1,7)");
        db().exec("insert into Data (Tarih,Saat,Tur,Aciklama,Borc,CariID,FistKod,BankaKod) values "
                  "('2026-03-01','09:00:00','Ödeme Dekontu','Alış ( ZİRAAT BANKASI )',300,1,7,0)");
        RecomputeBankBalance(db(), 1);
    });
    inVoucher([&](TFormPlaceDekont& w) {
        EXPECT_EQ(QStringLiteral("K.Kartı İle Ödeme Değiştir (Fatura İşlemi)"), w.windowTitle());
        const VoucherPageControls& p = w.current();
        EXPECT_EQ(QStringLiteral("TabSheetCari"), p.page->objectName());
        EXPECT_FALSE(p.partner->isEnabled());
        EXPECT_FALSE(p.amount->isEnabled());
        EXPECT_EQ(QStringLiteral("ALİ VELİ"), p.partner->text());
        EXPECT_EQ(std::optional<Money>(Money::fromParts(300, 0)), p.amount->value());
        EXPECT_EQ(QStringLiteral("Alış"), p.description->text());
        pickerChooses(2);
        click(p.place);
        p.description->setText(QStringLiteral("Kart"));
        click(p.save);
    });
    const qint64 row = db().scalarInt("select ID from BankaData");
    // Opens the existing row in change mode. The page comes from the row's kind, here the account
    // page, even though Giris is passed as the operation.
    OpenBankSlip(*main, QString(), QStringLiteral("K.Kartı İle Ödeme"), SlipMode::Change, SlipOperation::Giris, row);
    ASSERT_TRUE(shown);
    // The second bank's name is read from the table, because the Data description names the newly
    // chosen bank.
    const QString second = db().scalarText("select BankaAdi from Banka where ID=2");
    EXPECT_EQ("2|1|Kart ( ALİ VELİ ) ", db().scalarText("select BankaID||'|'||CariID||'|'||Aciklama from BankaData"));
    EXPECT_EQ(QStringLiteral("300,00"), money("select Cikan from BankaData"));
    EXPECT_EQ("1|Kart ( " + second + " ) ", db().scalarText("select CariID||'|'||Aciklama from Data"));
    EXPECT_EQ(QStringLiteral("300,00"), money("select Borc from Data"));
    EXPECT_EQ(QStringLiteral("0,00"), money("select Kalan from Banka where ID=1"));
    EXPECT_EQ(QStringLiteral("-300,00"), money("select Kalan from Banka where ID=2"));
}

// A trigger aborts every insert into KasaData, so the save fails inside the posting. The message
// must start with Shell::FailureLead and carry the trigger's text, and all typed values must
// survive.
TEST_F(VoucherWindow, AFailedSaveKeepsTheWindowAndWritesNothing)
{
    runPosting(db(), [&] {
        db().exec("create trigger Refuse before insert on KasaData begin select raise(abort,'Kayıt reddedildi'); end");
    });
    inVoucher([&](TFormPlaceDekont& w) {
        const VoucherPageControls& p = w.current();
        pickerChooses(1);
        click(p.partner);
        typeNumber(p.amount, "75");
        p.description->setText(QStringLiteral("Kira"));
        click(p.save);
        ASSERT_EQ(1, messages.size());
        EXPECT_TRUE(messages[0].startsWith(Shell::FailureLead)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("Kayıt reddedildi")));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(p.save->isEnabled());
        EXPECT_EQ(std::optional<Money>(Money::fromParts(75, 0)), p.amount->value());
        EXPECT_EQ(QStringLiteral("Kira"), p.description->text());
        EXPECT_EQ(QStringLiteral("ALİ VELİ"), p.partner->text());

        // Escape closes the window only when the key is released. The press alone leaves it shown.
        QTest::keyPress(p.description, Qt::Key_Escape);
        EXPECT_FALSE(w.isHidden()) << "not before the key is released";
        QTest::keyRelease(p.description, Qt::Key_Escape);
        EXPECT_TRUE(w.isHidden());
    });
    OpenCashSlip(*main, "Giren", "Nakit Tahsilat", SlipMode::New, SlipOperation::GelenHavaleEft);
    // Closing by Escape gives Rejected. No Data row, counter change or balance change remains.
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_EQ(0, db().scalarInt("select count(*) from Data"));
    EXPECT_EQ(0, db().scalarInt("select SonEklenenKasaKod from Kontrol"));
    EXPECT_EQ(QStringLiteral("0,00"), money("select coalesce(Bakiye,0) from Cari where ID=1"));
}

// A cash row whose kind has no voucher page opens no window and reports a single message.
TEST_F(VoucherWindow, ARowOfNoPageOpensNothingAndIsReported)
{
    runPosting(db(), [&] { db().exec("insert into KasaData (Tur,Giren,KasaID) values ('Taksit Tahsilat',5,1)"); });
    OpenCashSlip(*main, QString(), QStringLiteral("Taksit Tahsilat"), SlipMode::Change, SlipOperation::Giris,
                 db().scalarInt("select ID from KasaData"));
    EXPECT_FALSE(shown);
    EXPECT_EQ(QStringList{"1oks_Taksit Tahsilat_"}, messages);
}

// Builds the receipt report for a bank transfer without saving it. 1234,5 is shown as "1.234,50"
// followed by the settings' currency. The thermal preview disables its own button while the
// preview is shown.
TEST_F(VoucherWindow, TheReceiptButtonsPreviewUnderThePrintingRight)
{
    runPosting(db(), [&] { db().exec("update Sirket set Unvan='DÜKKAN'"); });
    inVoucher([&](TFormPlaceDekont& w) {
        const VoucherPageControls& p = w.current();
        pickerChooses(1);
        click(p.partner);
        click(w.ReceiptButton);
        // With no amount the receipt button reports only the empty amount message.
        EXPECT_EQ(QStringList{"Tutar Kısmı Boş!"}, messages) << "the amount is checked first";
        typeNumber(p.amount, "1234,5");
        p.description->setText(QStringLiteral("Kira"));
        // Reads the report's info lines as label plus value, in order.
        const ListReport r = w.receiptReport(false);
        EXPECT_EQ(QStringLiteral("Makbuz"), r.title);
        EXPECT_EQ(QStringLiteral("Gelen Havale/Eft"), r.heading);
        QStringList lines;
        for (const ReportInfoLine& l : r.infoLines)
            lines << l.label + l.value;
        EXPECT_EQ((QStringList{"DÜKKAN", "Tarih : " + p.date->date().toString("dd.MM.yyyy"),
                               "Saat: " + p.time->time().toString("HH:mm:ss"), "Cari No: 1", "Cari Ünvan: ALİ VELİ",
                               "Açıklama: Kira", "Tutar: 1.234,50 " + main->session().settings().ParaBirimi,
                               "Düzenleyen: Yönetici"}),
                  lines);

        bool previewed = false;
        // The preview is rejected from inside the handler, and the button must be enabled again
        // once the click returns.
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            previewed = true;
            EXPECT_FALSE(w.ThermalReceiptButton->isEnabled());
            d.reject();
        });
        click(w.ThermalReceiptButton);
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(w.ThermalReceiptButton->isEnabled());

        main->session().currentUser().Rapor = QStringLiteral("0");
        click(w.ReceiptButton); // no printing right: nothing happens
        p.cancel->click();
    });
    OpenBankSlip(*main, "Giren", "Gelen Havale/Eft", SlipMode::New, SlipOperation::GelenHavaleEft);
    EXPECT_TRUE(shown);
    // The voucher was cancelled, so previewing receipts has written no bank row.
    EXPECT_EQ(0, db().scalarInt("select count(*) from BankaData")) << "a receipt writes nothing";
}

namespace {

// The same, the cash tab installed: vouchers opened from its menu and rows
// deleted from its list.
class VoucherOnTheTab : public VoucherWindow {
protected:
    // Sets installLists in the constructor, which runs before SetUp, so the account list and cash
    // and bank tabs are added when SetUp starts the window. `tabs` stays null until that runs.
    VoucherOnTheTab()
    {
        installLists = [this](TForm1& m) {
            InstallAccountList(m);
            tabs = InstallCashBankTabs(m);
        };
    }
    PlaceTabs* tabs = nullptr;
};

} // namespace

// Opens vouchers from the cash tab's menu and checks that the list moves to the new row. It then
// deletes the transfer's entry from KASA2's list, which removes both rows and restores KASA1 to
// 250,50 and KASA2 to 0,00.
TEST_F(VoucherOnTheTab, ACollectionStandsOnItsNewRowAndDeletingATransfersEntryTakesBothRows)
{
    // An earlier row of KASA1 is the current one when the voucher opens.
    runPosting(db(), [&] {
        db().exec("insert into KasaData (Tarih,Saat,Tur,Giren,KasaID) values ('2026-01-02','09:00:00','Giriş',0,1)");
    });
    main->showMainTab(Shell::TabKasa);
    ListTab* list = tabs->cash.place;
    // An earlier KASA1 row is selected first, so standing on the new row afterwards shows a real
    // move.
    ASSERT_TRUE(list->selectId(db().scalarInt("select max(ID) from KasaData")));
    confirmAnswer = false; // "Yazıcı Hazır Mı ?": no receipt
    inVoucher([&](TFormPlaceDekont& w) {
        pickerChooses(1);
        click(w.current().partner);
        typeNumber(w.current().amount, "250,50");
        click(w.current().save);
    });
    // Triggers the tab's collection entry. The window handler above was registered before it.
    tabs->cash.newEntry.at(SlipOperation::GelenHavaleEft)->trigger();
    EXPECT_EQ(QStringLiteral("250,50"), money("select Kalan from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("-250,50"), money("select Bakiye from Cari where ID=1"));
    EXPECT_EQ(db().scalarInt("select max(ID) from KasaData"), list->currentId()) << "the list stands on the voucher";

    inVoucher([&](TFormPlaceDekont& w) {
        pickerChooses(1);
        click(w.current().place);
        pickerChooses(2);
        click(w.current().partner);
        typeNumber(w.current().amount, "100");
        click(w.current().save);
    });
    tabs->cash.newEntry.at(SlipOperation::VirmanCikisi)->trigger();
    EXPECT_EQ(QStringLiteral("150,50"), money("select Kalan from Kasa where ID=1"));

    // KASA2's list: its "Virman Girişi" deleted takes KASA1's row with it.
    pickerChooses(2);
    // The tab's picker switches the list to KASA2, answered by the handler just registered.
    tabs->cash.picker->trigger();
    ASSERT_TRUE(list->selectId(db().scalarInt("select ID from KasaData where Tur='Virman Girişi'")));
    confirmAnswer = true;
    messages.clear();
    // Deleting asks "Kayıt Ve Bağlantılı Kayıtlar Silinecek ?", and confirmAnswer set to true lets
    // the deletion go ahead.
    tabs->cash.remove->trigger();
    EXPECT_EQ(QStringList{QStringLiteral("Kayıt Ve Bağlantılı Kayıtlar Silinecek ?")}, messages);
    EXPECT_EQ(0, db().scalarInt("select count(*) from KasaData where Tur like 'Virman%'"));
    EXPECT_EQ(QStringLiteral("250,50"), money("select Kalan from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("0,00"), money("select Kalan from Kasa where ID=2"));
    // No transaction may be left open after the deletion.
    EXPECT_FALSE(db().transaction().isActive());
}
