// The document window on a started main window with the document lists:
// lines by barcode and stock number, the pending line edit, the discount
// and purchase prices, saving through the opener (risk question, vouchers
// without an account, the title-bar close), change, delete and conversion.

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/TFormStok.h"
#include "store/Posting.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Seeded as stock ID 1 with barcode 8690000000011; the window takes 12,50 with the sale VAT for
// sale documents and 10 with the purchase VAT for a purchase invoice.
constexpr qint64 Cay = 1;   // 12,50; bought at 10,00 ("Dahil")
constexpr qint64 Seker = 2; // 9,99; critical at 5 with 5 left
constexpr qint64 Musteri = 2; // the account with a risk limit of 30

const QString Pending = QStringLiteral("Öncelikle Satırda Yapılan Değişikliği Uygulayınız.");
const QString RiskQuestion =
    QStringLiteral("Bu Cari İçin Öngörülen Maximum Alışveriş Risk Limiti Aşılıyor Devam Edilsin Mi?");

// The fixture opens each test on a started, logged-in main window whose company file holds three
// stock cards and one account. The document lists, the account list and the document windows are
// installed on it.
class DocumentWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Card 2's barcode has leading zeros and letters, so it tests lookup by the exact text.
        // Card 2 has Kalan 5 against KritikAdet 5, so adding it raises the critical warning. Card
        // 3 has a non-zero KampanyaID and is the bundle in the campaign tests.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,AlisFiyati,AlisKDV,KdvOrani,Barkod,"
                    "KritikAdet,Giren,Cikan,Kalan,KampanyaID) values "
                    "(1,'ÇAY','Paket',12.5,'Hariç',10,'Dahil',18,'8690000000011',0,NULL,NULL,NULL,0),"
                    "(2,'ŞEKER','Kg',9.99,'Hariç',8,'Hariç',8,'0012AB',5,5,0,5,0),"
                    "(3,'ÇAY SETİ','Adet',30,'Hariç',0,'Hariç',18,'8690000000028',0,NULL,NULL,NULL,1)");
            db.exec("insert into Cari (ID,Unvan,CLimit,Hesap) values (2,'MÜŞTERİ A',30,'Aktif')");
        });
        // Installed by the fixture's start, so these lists and windows exist before any test opens
        // a document.
        installLists = [](TForm1& m) {
            InstallDocumentLists(m);
            InstallAccountList(m);
            InstallDocumentWindows(m, DocumentWindowServices{});
        };
        logIn("admin", "admin");
        main = start();
        // A failed start reports every message gathered so far, so the cause shows in the test
        // output.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // Cleared so each test's message checks see only the messages raised after startup.
        messages.clear();
    }

    Database& db() { return *main->session().db(); }
    qint64 scalar(const char* sql) { return db().scalarInt(sql); }
    QString text(const char* sql) { return db().scalarText(sql); }

    // Enter in the barcode or stock-number box after `typed`.
    static void enter(QLineEdit* box, const QString& typed)
    {
        // Focus comes first so the Return key reaches this box and triggers its lookup.
        box->setFocus();
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // A new document of `kind` whose window `act` fills.
    void newDocument(int kind, std::function<void(TForm11&)> act)
    {
        // The handler is queued before the opener runs. The window is acted on inside the opener's
        // call, so checks written after newDocument see the state once the window has closed.
        whenShown<TForm11>(std::move(act));
        OpenNewDocument(*main, DocumentWindowServices{}, kind);
    }

    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(DocumentWindow, ABarcodeTwiceRaisesItsLineAndAnUnknownOneIsSignalledWithANewCard)
{
    newDocument(2, [&](TForm11& w) {
        enter(w.EditBarkod, QStringLiteral("8690000000011"));
        enter(w.EditBarkod, QStringLiteral("8690000000011"));
        ASSERT_EQ(1u, w.lines().size());
        EXPECT_EQ(Quantity::fromInt(2), w.lines()[0].mi);
        // A line of 2,5 goes to 3,5.
        w.lines()[0].mi = Quantity::fromThousandths(2500);
        // The line was written directly, bypassing the edit boxes, so totals are recomputed before
        // the next entry is compared against them.
        w.RecomputeTotals();
        // The stock number finds the same card, so its line is raised by one rather than a second
        // line being added: 2,5 + 1 = 3,5, and 3,5 × 12,50 = 43,75.
        enter(w.EditStokNo, QStringLiteral("1"));
        EXPECT_EQ(Quantity::fromThousandths(3500), w.lines()[0].mi);
        EXPECT_EQ(Money::fromParts(43, 75), w.total());
        EXPECT_TRUE(w.EditBarkod->text().isEmpty());

        // A barcode with letters and leading zeros is found as typed.
        enter(w.EditBarkod, QStringLiteral("0012AB"));
        ASSERT_EQ(2u, w.lines().size());
        EXPECT_EQ(Seker, w.lines()[1].sn);
        EXPECT_TRUE(messages.contains(QStringLiteral("Bu Stok İçin Kritik Adet Uyarısı.")));

        // Unknown: the red signal, and for a barcode a new card carrying it.
        QString presetBarcode;
        whenShown<TFormStok>([&](TFormStok& card) {
            // The new card's barcode box must already carry the unknown barcode. Rejecting the
            // card keeps the document's lines unchanged.
            presetBarcode = card.ComboBox5->currentText();
            card.reject();
        });
        enter(w.EditBarkod, QStringLiteral("1234567890"));
        EXPECT_EQ(QStringLiteral("1234567890"), presetBarcode);
        EXPECT_TRUE(w.Panel9->styleSheet().contains(QStringLiteral("red")));
        EXPECT_EQ(QStringLiteral("Bu Stok Bulunamadı"), main->notification()->title());
        // The stock number 99 is not seeded, so the lookup fails and no card opens for it.
        enter(w.EditStokNo, QStringLiteral("99")); // no card opens for a number
        EXPECT_EQ(2u, w.lines().size());
        // Closing with this button stores nothing, which the count of Fatura rows after the call
        // confirms.
        w.BitBtn1Click();
    });
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
}

TEST_F(DocumentWindow, APendingLineEditStopsEntryAndTheBoxesKeepTheirLimits)
{
    newDocument(2, [&](TForm11& w) {
        enter(w.EditStokNo, QStringLiteral("1"));
        w.DBGrid1->selectRow(0);
        // The quantity box gets a new value for the selected row. The change stays pending until
        // it is applied with BitBtn5.
        typeNumber(w.DBEdit3, "3");
        EXPECT_TRUE(w.BitBtn5->isEnabled()) << "the edit is pending";
        messages.clear();
        // While an edit is pending, a barcode entry is refused with the pending message and adds
        // no line.
        enter(w.EditBarkod, QStringLiteral("0012AB"));
        EXPECT_EQ(QStringList{Pending}, messages);
        EXPECT_EQ(1u, w.lines().size());
        // Saving is refused for the same reason, so the pending message now appears twice.
        w.BitBtn4Click();
        EXPECT_EQ(QStringList({Pending, Pending}), messages);

        // A second comma is dropped; a discount over 100 is 100.
        typeNumber(w.DBEdit3, "2,5,5");
        EXPECT_EQ(QStringLiteral("2,55"), w.DBEdit3->text());
        typeNumber(w.DBEdit2, "150");
        EXPECT_EQ(QStringLiteral("100"), w.DBEdit2->text());
        typeNumber(w.DBEdit2, "15");
        // Applying writes both the quantity 2,55 and the 15 % discount to the line and disables
        // the apply button again.
        w.BitBtn5Click();
        EXPECT_FALSE(w.BitBtn5->isEnabled());
        // 2,55 × 12,50 = 31,875 → 31,88, less 15 % (4,78): 27,10.
        EXPECT_EQ(Money::fromParts(27, 10), w.total());

        // The quantity the digit would make, times the price, over the limit.
        messages.clear();
        // A price of two billion makes any quantity beyond one digit overflow the allowed product.
        w.lines()[0].bif = Money::fromParts(2000000000, 0);
        w.RecomputeTotals();
        typeNumber(w.DBEdit3, "99");
        EXPECT_EQ(QStringList{QStringLiteral("Miktar ve Birim Fiyat Çarpımı Sınırı Aşıyor.")}, messages);
        // The first 9 is kept. The second would make 99 × 2 000 000 000, so it is dropped and the
        // limit message is raised once.
        EXPECT_EQ(QStringLiteral("9"), w.DBEdit3->text());
        w.BitBtn1Click();
    });
}

TEST_F(DocumentWindow, APurchaseInvoiceTakesThePurchasePriceAPurchaseDispatchNoteTheSalePrice)
{
    // Kind 1 takes card 1's purchase price and purchase VAT, 10 and Dahil. Kind 17 takes the sale
    // price and sale VAT, 12,50 and Hariç.
    const struct {
        int kind;
        Money price;
        QString vat;
    } cases[] = {{1, Money::fromParts(10, 0), QStringLiteral("Dahil")},
                 {17, Money::fromParts(12, 50), QStringLiteral("Hariç")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        newDocument(c.kind, [&](TForm11& w) {
            enter(w.EditBarkod, QStringLiteral("8690000000011"));
            ASSERT_EQ(1u, w.lines().size());
            EXPECT_EQ(c.price, w.lines()[0].bif);
            EXPECT_EQ(c.vat, w.lines()[0].kd);
            w.BitBtn1Click();
        });
    }
}

TEST_F(DocumentWindow, ASaleOverTheRiskLimitIsAskedAndStoredWithItsRowsAndTheListStandsOnIt)
{
    main->showMainTab(Shell::TabFatura);
    // The new invoice is expected to take the next code after the one stored in Kontrol.
    const qint64 code = scalar("select SonEklenenFistKod from Kontrol") + 1;
    newDocument(2, [&](TForm11& w) {
        w.setAccount(Musteri, QStringLiteral("MÜŞTERİ A"));
        enter(w.EditBarkod, QStringLiteral("8690000000011"));
        enter(w.EditBarkod, QStringLiteral("8690000000011"));
        enter(w.EditBarkod, QStringLiteral("0012AB"));
        w.DBGrid1->selectRow(1);
        typeNumber(w.DBEdit2, "15");
        w.BitBtn5Click();
        // Two teas make 25,00. The sugar at 9,99 less 15 % gives 8,49, for 33,49 in all, which is
        // over the account's limit of 30.
        EXPECT_EQ(QStringLiteral("33,49 ₺"), w.DBEdit4->text());
        messages.clear();
        w.BitBtn4Click();
        // With the question answered yes, the save goes on and the window closes.
        EXPECT_EQ(QStringList{RiskQuestion}, messages);
    });
    // Both teas share one line, so two rows are stored, each with one stock exit. The account gets
    // a single debit of 33.49.
    EXPECT_EQ(2, scalar("select count(*) from AnaData"));
    EXPECT_EQ(2, scalar("select count(*) from StokData where Tur='Stok Çıkış'"));
    EXPECT_EQ(QStringLiteral("[%1 Kodlu] Fatura İşlemi").arg(code), text("select Aciklama from StokData limit 1"));
    EXPECT_EQ(QStringLiteral("33.49"), text("select Borc from Data"));
    EXPECT_EQ(QStringLiteral("[%1 Kodlu]Fatura İşlemi").arg(code), text("select Aciklama from Data"));
    EXPECT_EQ(code, scalar("select SonEklenenFistKod from Kontrol"));
    // No transaction may stay open once the opener returns.
    EXPECT_FALSE(db().transaction().isActive()) << "the opener committed";
    ListTab* invoices = DocumentList(*main, DocumentTable::Fatura);
    EXPECT_EQ(scalar("select ID from Fatura"), invoices->currentId()) << "the list stands on the new invoice";

    // Cancel at the question stores nothing.
    confirmAnswer = false;
    newDocument(2, [&](TForm11& w) {
        w.setAccount(Musteri, QStringLiteral("MÜŞTERİ A"));
        enter(w.EditStokNo, QStringLiteral("1"));
        enter(w.EditStokNo, QStringLiteral("1"));
        enter(w.EditStokNo, QStringLiteral("1"));
        w.BitBtn4Click();
    });
    EXPECT_EQ(1, scalar("select count(*) from Fatura"));
    // The refused save leaves both the invoice count and the code sequence as the first save left
    // them.
    EXPECT_EQ(code, scalar("select SonEklenenFistKod from Kontrol"));
}

TEST_F(DocumentWindow, AVoucherNeedsNoAccountAnInvoiceDoesAndTheTitleBarCloseStoresNothing)
{
    // Kind 27 is a voucher: its account box is disabled, and it is saved with no account, a Durum
    // of '-' and FistID 27.
    newDocument(27, [&](TForm11& w) {
        EXPECT_FALSE(w.Edit1->isEnabled());
        enter(w.EditStokNo, QStringLiteral("1"));
        w.BitBtn4Click();
    });
    EXPECT_EQ(1, scalar("select count(*) from Irsaliye where FistID=27 and CariID is null and Durum='-'"));

    newDocument(2, [&](TForm11& w) {
        enter(w.EditStokNo, QStringLiteral("1"));
        messages.clear();
        w.BitBtn4Click();
        // An invoice without an account is refused with this message and stays open.
        EXPECT_EQ(QStringList{QStringLiteral("\"Cari Ünvan\" Girişi Boş.")}, messages);
        w.close(); // the title bar's close
    });
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
    // The single stock movement comes from the voucher, so the refused invoice left none.
    EXPECT_EQ(1, scalar("select count(*) from StokData")) << "only the voucher's movement";
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(DocumentWindow, ADocumentIsChangedAndDeletedFromItsList)
{
    main->showMainTab(Shell::TabFatura);
    newDocument(2, [&](TForm11& w) {
        w.setAccount(Musteri, QStringLiteral("MÜŞTERİ A"));
        enter(w.EditStokNo, QStringLiteral("2"));
        w.BitBtn4Click();
    });
    ListTab* invoices = DocumentList(*main, DocumentTable::Fatura);
    ASSERT_GT(invoices->currentId(), 0);

    // Change: one more of the line; the stock and the account follow.
    whenShown<TForm11>([&](TForm11& w) {
        // In change mode the title names the change, and the saved single line is loaded again.
        EXPECT_EQ(QStringLiteral("Toptan Satış Faturasını Değiştir"), w.windowTitle());
        ASSERT_EQ(1u, w.lines().size());
        w.DBGrid1->selectRow(0);
        // The quantity goes from 1 to 3, so stock falls from 5 to 2. The invoice and the account
        // balance both become 3 × 9,99 = 29,97.
        typeNumber(w.DBEdit3, "3");
        w.BitBtn5Click();
        w.BitBtn4Click();
    });
    // The opener acts on the row the invoice list stands on, which the first save set to the new
    // invoice.
    OpenExistingDocument(*main, DocumentWindowServices{}, DocumentTable::Fatura, DocumentWindowMode::Change);
    EXPECT_EQ(QStringLiteral("2"), text("select Kalan from Stok where ID=2"));
    EXPECT_EQ(QStringLiteral("29.97"), text("select Tutar from Fatura"));
    EXPECT_EQ(QStringLiteral("29.97"), text("select Bakiye from Cari where ID=2"));

    // Delete: asked, then every row of the document goes and the stock is back.
    whenShown<TForm11>([&](TForm11& w) {
        // In delete mode the save button reads as delete and barcode entry is disabled, so the
        // lines cannot be altered.
        EXPECT_EQ(QStringLiteral("SİL"), w.BitBtn4->text());
        EXPECT_FALSE(w.EditBarkod->isEnabled());
        w.BitBtn4Click();
    });
    OpenExistingDocument(*main, DocumentWindowServices{}, DocumentTable::Fatura, DocumentWindowMode::Delete);
    // After confirmation, the invoice, its lines and its account movement are removed, and the
    // sugar's stock returns to 5.
    EXPECT_TRUE(messages.contains(QStringLiteral("Kayıt Ve Bağlantılı Kayıtlar Silinecek ?")));
    EXPECT_EQ(0, scalar("select count(*) from Fatura"));
    EXPECT_EQ(0, scalar("select count(*) from AnaData"));
    EXPECT_EQ(0, scalar("select count(*) from Data"));
    EXPECT_EQ(QStringLiteral("5"), text("select Kalan from Stok where ID=2"));
}

TEST_F(DocumentWindow, AQuotationConvertedIntoAnInvoiceKeepsItsCodeAndIsMarked)
{
    main->showMainTab(Shell::TabTeklif);
    newDocument(35, [&](TForm11& w) {
        w.setAccount(Musteri, QStringLiteral("MÜŞTERİ A"));
        enter(w.EditStokNo, QStringLiteral("1"));
        w.BitBtn4Click();
    });
    const qint64 code = scalar("select Kod from Teklif");
    ASSERT_GT(DocumentList(*main, DocumentTable::Teklif)->currentId(), 0);
    whenShown<TForm11>([&](TForm11& w) {
        // The converted document opens with entry and the line grid disabled. Its note names the
        // quotation's code.
        EXPECT_FALSE(w.EditBarkod->isEnabled());
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        EXPECT_EQ(QStringLiteral("[%1 Kodlu Tekliften Aktarıldı]").arg(code), w.Edit4->text());
        w.BitBtn4Click();
    });
    // The quotation on the list's current row becomes a kind 2 invoice.
    ConvertDocument(*main, DocumentWindowServices{}, DocumentTable::Teklif, 2);
    EXPECT_EQ(code, scalar("select Kod from Fatura"));
    EXPECT_EQ(QStringLiteral("Faturalı"), text("select Durum from Teklif"));
    EXPECT_EQ(1, scalar("select count(*) from StokData where FistKod=(select Kod from Fatura)"));
    // The invoice reuses the quotation's code, so Kontrol's last code is not advanced.
    EXPECT_EQ(code, scalar("select SonEklenenFistKod from Kontrol")) << "the sequence stays";

    // A converted quotation is not converted again.
    messages.clear();
    ConvertDocument(*main, DocumentWindowServices{}, DocumentTable::Teklif, 2);
    // The quotation is now marked Faturalı, and a second conversion is refused with this message.
    EXPECT_EQ(QStringList{QStringLiteral("Kayıt Aktarılmış.")}, messages);
}

namespace {

// The till's bundles as the document window sees them: the set is two teas
// and a sugar.
class TeaSet : public CampaignLines {
public:
    // Each call is recorded as the caller's name and the stock ID. It always appends two teas at
    // 12,50 and one sugar at 9,99, then reports success.
    bool ExpandCampaignLines(const QString& caller, qint64 stokId, std::vector<DocumentLine>& lines) override
    {
        calls << QStringLiteral("%1 %2").arg(caller).arg(stokId);
        DocumentLine tea;
        tea.sn = Cay;
        tea.ac = QStringLiteral("ÇAY");
        tea.mi = Quantity::fromInt(2);
        tea.bif = Money::fromParts(12, 50);
        DocumentLine sugar;
        sugar.sn = Seker;
        sugar.ac = QStringLiteral("ŞEKER");
        sugar.mi = Quantity::fromInt(1);
        sugar.bif = Money::fromParts(9, 99);
        lines.push_back(tea);
        lines.push_back(sugar);
        return true;
    }
    QStringList calls;
};

} // namespace

TEST_F(DocumentWindow, ABundleAddsTheLinesOfItsItems)
{
    TeaSet bundles;
    whenShown<TForm11>([&](TForm11& w) {
        enter(w.EditBarkod, QStringLiteral("8690000000028"));
        // The window passes its own name and card 3's ID. The bundle's card itself adds no line;
        // only its two items do.
        EXPECT_EQ(QStringList{QStringLiteral("Form11 3")}, bundles.calls);
        ASSERT_EQ(2u, w.lines().size());
        // The total is 2 × 12,50 + 9,99 = 34,99.
        EXPECT_EQ(Money::fromParts(34, 99), w.total()) << "recomputed after the items came";
        w.BitBtn1Click();
    });
    // The services take the bundle expander as their second member, so the window asks this object
    // to expand card 3.
    OpenNewDocument(*main, DocumentWindowServices{nullptr, &bundles}, 2);
}

TEST_F(DocumentWindow, ItsLayoutIsWrittenOnlyWhenThePersonChangedIt)
{
    const SettingsIni& ini = main->session().ini();
    newDocument(2, [&](TForm11& w) { w.BitBtn1Click(); });
    // The default -1 coming back means no Width was written for a window that was only opened and
    // closed.
    EXPECT_EQ(-1, ini.ReadSettingInt(QStringLiteral("FIST"), QStringLiteral("Width"), -1)) << "only opened and closed";

    newDocument(2, [&](TForm11& w) {
        // Ctrl and the wheel enlarge the lines' font.
        const QPoint at = w.DBGrid1->viewport()->rect().center();
        // One wheel notch down with Ctrl held changes the grid's font size, which counts as a
        // layout change.
        QWheelEvent wheel(at, w.DBGrid1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.DBGrid1->viewport(), &wheel);
        w.BitBtn1Click();
    });
    // After that change, both the grid font and the window width are written on close.
    EXPECT_EQ(10, ini.ReadSettingInt(QStringLiteral("FISTGrd"), QStringLiteral("F"), -1));
    EXPECT_NE(-1, ini.ReadSettingInt(QStringLiteral("FIST"), QStringLiteral("Width"), -1));
}

TEST_F(DocumentWindow, ABundleWithoutItemsAddsNothingAndSaysSo)
{
    struct EmptyBundle : CampaignLines {
        // Returning false means the bundle has no items. The window then adds no lines and shows
        // the "no campaign" notification.
        bool ExpandCampaignLines(const QString&, qint64, std::vector<DocumentLine>&) override { return false; }
    } empty;
    whenShown<TForm11>([&](TForm11& w) {
        enter(w.EditBarkod, QStringLiteral("8690000000028"));
        EXPECT_TRUE(w.lines().empty());
        EXPECT_EQ(QStringLiteral("KAMPANYA KAYDI YOK"), main->notification()->title());
        w.BitBtn1Click();
    });
    OpenNewDocument(*main, DocumentWindowServices{nullptr, &empty}, 2);
}
