// Change and delete of the statement's current row in the main window, and
// the printed collection and payment receipts.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementChanges.h"
#include "accounts/windows/StatementOperations.h"
#include "accounts/windows/TFormCariDekont.h"
#include "session/Session.h"
#include "store/Posting.h"
#include "ui/ListTab.h"

#include <QCheckBox>
#include <QDir>
#include <QPrinter>

#include <vector>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// A list of the account ledger under a sub-tab of the "Cari" tab: the
// statement of the current account, or every row.
ListSpec ledgerList(const QString& name, Session* session)
{
    // With a session, both the base and the filter restrict to the session's CurrentAccountID,
    // read when the lambda runs. With a null session they cover every ledger row.
    ListSpec definition;
    definition.name = name;
    definition.gridSection = name + QStringLiteral("Grd");
    definition.columns = {{"ID", QStringLiteral("No"), ColumnFormat::Integer},
                          {"Tur", QStringLiteral("Tür"), ColumnFormat::Text},
                          {"Borc", QStringLiteral("Borç"), ColumnFormat::Money},
                          {"Alacak", QStringLiteral("Alacak"), ColumnFormat::Money}};
    definition.base = [session] {
        if (!session)
            return BoundSql{QStringLiteral("select * from Data"), {}};
        return BoundSql{QStringLiteral("select * from Data where CariID=:CariID"),
                        {{":CariID", session->CurrentAccountID}}};
    };
    // The kind search, which a kept search runs again after a refresh.
    definition.filter = [session](const ListFilter& f) -> std::optional<BoundSql> {
        // An empty text means no filter at all. Otherwise the text is wrapped as a contains
        // pattern: "Dekont" becomes "%Dekont%", which matches the "Borç Dekontu", "Alacak Dekontu"
        // and "Tahsilat Dekontu" rows.
        if (f.text.isEmpty())
            return std::nullopt;
        const QString pattern = QLatin1Char('%') + f.text + QLatin1Char('%');
        if (!session)
            return BoundSql{QStringLiteral("select * from Data where Tur like :p"), {{":p", pattern}}};
        return BoundSql{QStringLiteral("select * from Data where CariID=:CariID and Tur like :p"),
                        {{":CariID", session->CurrentAccountID}, {":p", pattern}}};
    };
    return definition;
}

class StatementChangesTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // The company title and the currency sign set here appear in the receipt lines checked
            // below.
            db.exec("update Ayarlar set KendiUnvanim='KENDİ FİRMAM', ParaBirimi='₺'");
            // The stored totals of account 1 are Borc 450, Alacak 200 and Bakiye 250. The deletion
            // test checks how these stored figures are adjusted.
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                    "(1,'ALİ VELİ','Aktif',450,200,250),(2,'BERK GIDA','Aktif',50,0,50)");
            // IDs 1 to 4 are hand-made vouchers with no source codes. IDs 10 to 17 carry FistKod,
            // CekSenKod, BankaKod or KasaKod, which send a change or a delete to their source. IDs
            // 14 to 16 differ only in whether BankaKod and KasaKod are 0 or NULL.
            db.exec("insert into Data (ID,CariID,Tur,Borc,Alacak,FistKod,CekSenKod,BankaKod,KasaKod) values "
                    "(1,1,'Borç Dekontu',200,NULL,NULL,NULL,NULL,NULL),"
                    "(2,1,'Alacak Dekontu',NULL,200,NULL,NULL,NULL,NULL),"
                    "(3,2,'Borç Dekontu',50,NULL,NULL,NULL,NULL,NULL),"
                    "(4,1,'Borç Dekontu',100,NULL,NULL,NULL,NULL,NULL),"
                    "(10,1,'Satış Faturası',150,NULL,11,NULL,NULL,NULL),"
                    "(11,1,'Bankadan Tahsilat',NULL,10,NULL,NULL,44,NULL),"
                    "(12,1,'Nakit Tahsilat',NULL,10,NULL,NULL,NULL,55),"
                    "(13,1,'Çek Tahsilat',NULL,10,NULL,22,NULL,NULL),"
                    "(14,1,'Tahsilat Dekontu',NULL,10,11,NULL,0,0),"
                    "(15,1,'Tahsilat Dekontu',NULL,10,11,NULL,0,NULL),"
                    "(16,1,'Tahsilat Dekontu',NULL,10,11,NULL,NULL,0),"
                    "(17,1,'Çek Tahsilat',NULL,10,11,22,NULL,NULL)");
        });
        // Only the statement list is tied to the session's current account. The due, movement and
        // instalment lists show every row.
        installLists = [this](TForm1& m) {
            accounts = InstallAccountList(m);
            statement = m.addList(TForm1::TabCari, ledgerList(QStringLiteral("TestHesap"), &m.session()),
                                  QStringLiteral("Cari Hesabı"));
            dueList = m.addList(TForm1::TabCari, ledgerList(QStringLiteral("TestVade"), nullptr),
                                QStringLiteral("Vade Takibi"));
            movements = m.addList(TForm1::TabCari, ledgerList(QStringLiteral("TestHareket"), nullptr),
                                  QStringLiteral("Hareketler"));
            instalments = m.addList(TForm1::TabCari, ledgerList(QStringLiteral("TestTaksit"), nullptr),
                                    QStringLiteral("Taksit Hareketler"));
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        // The Cari tab and the statement sub-tab are shown so that the statement model is open
        // before each test.
        main->showMainTab(TForm1::TabCari);
        statement->showSubTab();
        ASSERT_TRUE(statement->model()->isOpen());
        messages.clear();
        // The statement links are replaced by recorders for the test. TearDown empties them again
        // and clears the receipt output, so nothing carries into later tests.
        AccountStatementLinks() = recordingLinks();
    }
    void TearDown() override
    {
        AccountStatementLinks() = {};
        SetAccountReceiptOutput(nullptr);
        Startup::TearDown();
    }

    // Links that write down where they were asked to go.
    StatementLinks recordingLinks()
    {
        auto record = [this](const char* name) {
            // Each call is recorded as "name key", for example "invoice 11".
            return [this, name](qint64 key) { calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(key); };
        };
        auto recordMovement = [this](const char* name) {
            // The recorded line holds kod and fistKod, each written as -1 when empty, and the
            // third value is ignored. Row 11 is recorded as "bank 44 -1". Returning true reports
            // the move as done.
            return [this, name](std::optional<qint64> kod, std::optional<qint64> fistKod, std::optional<qint64>) {
                calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(kod.value_or(-1)).arg(
                    fistKod.value_or(-1));
                return true;
            };
        };
        StatementLinks links;
        links.goToInvoice = record("invoice");
        links.goToCashMovement = recordMovement("cash");
        links.goToBankMovement = recordMovement("bank");
        links.changeCashMovement = record("changeCash");
        links.deleteCashMovement = record("deleteCash");
        links.changeBankMovement = record("changeBank");
        links.deleteBankMovement = record("deleteBank");
        links.deleteCashPayment = record("deleteCashPayment");
        links.deleteBankPayment = record("deleteBankPayment");
        links.goToSplitPayment = record("split");
        links.goToCheque = record("cheque");
        links.goToDocumentCheque = record("documentCheque");
        return links;
    }

    static QList<qint64> shownIds(const ListTab& list)
    {
        QList<qint64> ids;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            ids << list.model()->idAt(row);
        return ids;
    }

    // The totals are read from the database, not from the list, which can still show older values.
    AccountTotals stored(qint64 cariId) { return *ReadAccountTotals(*main->session().db(), cariId); }

    bool rowExists(qint64 id)
    {
        Query q = main->session().db()->query("select ID from Data where ID=:ID");
        q.bind(":ID", id);
        return q.next();
    }

    std::unique_ptr<TForm1> main;
    ListTab* accounts = nullptr;
    ListTab* statement = nullptr;
    ListTab* dueList = nullptr;
    ListTab* movements = nullptr;
    ListTab* instalments = nullptr;
    QStringList calls;
};

} // namespace

TEST_F(StatementChangesTest, DeletingAVoucherAdjustsTheStoredTotalsAndStandsOnTheRowBefore)
{
    // The list's Borc of 450 is kept before the database is raised to Borc 500 and Bakiye 300, so
    // the deletion can be seen to work from the stored values.
    ASSERT_TRUE(accounts->selectId(1));
    const QVariant shownBorc = accounts->model()->value(accounts->currentRow(), "Borc");
    main->session().db()->exec("update Cari set Borc=500,Bakiye=300 where ID=1");
    // Every list searched, its search kept.
    for (ListTab* list : {statement, dueList, movements, instalments}) {
        list->searchBox->setText(QStringLiteral("Dekont"));
        list->runFilter();
        ASSERT_TRUE(list->filterInEffect());
        list->setKeepSearch(true);
    }
    ASSERT_TRUE(statement->selectId(4));
    ASSERT_EQ(shownBorc, accounts->model()->value(accounts->currentRow(), "Borc")) << "the list still shows 450";

    // Deleting row 4 asks one question. It takes the row's Borc of 100 off the stored values: Borc
    // 500−100=400 and Bakiye 300−100=200, while Alacak stays at 200.
    DeleteStatementRow(*main, *statement);

    EXPECT_EQ(QStringList({QStringLiteral("Dekont Silinecek ?")}), messages);
    EXPECT_FALSE(rowExists(4));
    EXPECT_EQ(Money::fromParts(400, 0), stored(1).Borc);
    EXPECT_EQ(Money::fromParts(200, 0), stored(1).Alacak);
    EXPECT_EQ(Money::fromParts(200, 0), stored(1).Bakiye);
    // Filtered to account 1 and "Dekont", the statement holds 1, 2, 4, 14, 15 and 16. Row 3
    // belongs to account 2, so the row before 4 is 2.
    EXPECT_EQ(2, statement->currentId()) << "the account's row before the deleted one, not another account's";
    for (ListTab* list : {statement, dueList, movements})
        EXPECT_FALSE(list->keepSearch()) << list->definition().name.toStdString();
    EXPECT_TRUE(instalments->keepSearch()) << "only the statement and its due and movement lists";
    // After the refresh, the statement still shows only account 1's "Dekont" rows, in ID order.
    EXPECT_EQ(QList<qint64>({1, 2, 14, 15, 16}), shownIds(*statement));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(StatementChangesTest, CancelAndMissingRightsWriteNothing)
{
    ASSERT_TRUE(statement->selectId(4));
    // A Cancel answer keeps the row and the stored Borc of 450.
    confirmAnswer = false;
    DeleteStatementRow(*main, *statement);
    EXPECT_EQ(QStringList({QStringLiteral("Dekont Silinecek ?")}), messages);
    EXPECT_TRUE(rowExists(4));
    EXPECT_EQ(Money::fromParts(450, 0), stored(1).Borc);

    // Right 1 changes but does not delete; 0 does neither, without a word.
    messages.clear();
    confirmAnswer = true;
    // With CariHesap at "1", the delete does nothing and asks nothing, while the change of row 10
    // still reaches the invoice link.
    main->session().currentUser().CariHesap = QStringLiteral("1");
    DeleteStatementRow(*main, *statement);
    EXPECT_TRUE(rowExists(4));
    ASSERT_TRUE(statement->selectId(10));
    ChangeStatementRow(*main, *statement);
    EXPECT_EQ(QStringList({QStringLiteral("invoice 11")}), calls);
    main->session().currentUser().CariHesap = QStringLiteral("0");
    ChangeStatementRow(*main, *statement);
    DeleteStatementRow(*main, *statement);
    // The one message is the question that the change of row 10 asked. With right "0", neither
    // call asked a question or reached a link.
    EXPECT_EQ(1, calls.size());
    EXPECT_EQ(1, messages.size());
}

TEST_F(StatementChangesTest, ARowMadeElsewhereLeadsToItsSource)
{
    struct Case {
        qint64 id;
        QString changeQuestion, changeCall, deleteQuestion, deleteCall;
    };
    const QString none;
    // Each case gives the change and delete questions, empty when none is asked, and the link each
    // action reaches.
    const std::vector<Case> cases = {
        {10, QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?"),
         QStringLiteral("invoice 11"),
         QStringLiteral("Bu Kayıt Fatura Tarafından Oluşturulmuş. Silmek İçin Fatura İşlemine Gidilsin Mi?"),
         QStringLiteral("invoice 11")},
        {11, none, QStringLiteral("changeBank 44"),
         QStringLiteral("Bu Kayıt Banka Tarafından Oluşturulmuş. Silmek İçin Banka İşlemine Gidilsin Mi?"),
         QStringLiteral("bank 44 -1")},
        {12, none, QStringLiteral("changeCash 55"),
         QStringLiteral("Bu Kayıt Kasa Tarafından Oluşturulmuş. Silmek İçin Kasa İşlemine Gidilsin Mi?"),
         QStringLiteral("cash 55 -1")},
        {13, QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Değişim İçin Çek-Senet İşlemine Gidilsin Mi?"),
         QStringLiteral("cheque 22"),
         QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Silmek İçin Çek-Senet İşlemine Gidilsin Mi?"),
         QStringLiteral("cheque 22")},
        {14, none, QStringLiteral("split 11"),
         QStringLiteral("Bu Kayıt Nakit-K.Kart Tarafından Oluşturulmuş. Silmek İçin Kasa/Banka İşlemine Gidilsin Mi?"),
         QStringLiteral("split 11")},
        {15, QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?"),
         QStringLiteral("invoice 11"), none, QStringLiteral("deleteBankPayment 11")},
        {16, QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?"),
         QStringLiteral("invoice 11"), none, QStringLiteral("deleteCashPayment 11")},
        {17,
         QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Değişim İçin Çek-Senet Kaydına Gidilsin Mi?"),
         QStringLiteral("documentCheque 11"),
         QStringLiteral("Bu Kayıt Çek-Senet Tarafından Oluşturulmuş. Silmek İçin Çek-Senet İşlemine Gidilsin Mi?"),
         QStringLiteral("documentCheque 11")},
    };
    const qint64 rowsBefore = main->session().db()->scalarInt("select count(*) from Data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(statement->selectId(c.id));
        for (const bool ok : {false, true}) {
            confirmAnswer = ok;
            messages.clear();
            calls.clear();
            // Change runs before delete, so the questions and calls are expected in that order.
            ChangeStatementRow(*main, *statement);
            DeleteStatementRow(*main, *statement);
            QStringList asked, went;
            for (const auto& [question, call] :
                 {std::pair{c.changeQuestion, c.changeCall}, std::pair{c.deleteQuestion, c.deleteCall}}) {
                // A question is expected only when it is not empty. A call is expected when no
                // question is asked or when the answer is OK. For example, row 11 always gives
                // "changeBank 44", and gives "bank 44 -1" only on OK.
                if (!question.isEmpty())
                    asked << question;
                if (question.isEmpty() || ok)
                    went << call;
            }
            EXPECT_EQ(asked, messages);
            EXPECT_EQ(went, calls) << (ok ? "OK" : "Cancel");
        }
    }
    // No case deletes a ledger row itself, so the count stays the same.
    EXPECT_EQ(rowsBefore, main->session().db()->scalarInt("select count(*) from Data"));
}

TEST_F(StatementChangesTest, AHandMadeVoucherOpensInTheVoucherWindow)
{
    ASSERT_TRUE(statement->selectId(2));
    QString mode, title;
    qint64 edited = 0;
    // The voucher window of row 2 opens in "Değiştir" mode, titled with the row's Tur and holding
    // its ID. It is rejected, so nothing is saved.
    whenShown<TFormCariDekont>([&](TFormCariDekont& w) {
        mode = w.AccountSlipMode;
        title = w.AccountSlipTitle;
        edited = w.EditedSlipID;
        w.reject();
    });
    ChangeStatementRow(*main, *statement);
    EXPECT_EQ(QStringLiteral("Değiştir"), mode);
    EXPECT_EQ(QStringLiteral("Alacak Dekontu"), title);
    EXPECT_EQ(2, edited);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StatementChangesTest, ReceiptsAreDrawnWithTheirLines)
{
    QTemporaryDir dir;
    std::vector<QStringList> printed;
    int pdf = 0;
    // Each set of receipt lines is both kept for the checks and drawn into its own numbered PDF
    // file in the temporary folder.
    SetAccountReceiptOutput([&](const QStringList& lines) {
        printed.push_back(lines);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("makbuz%1.pdf").arg(++pdf)));
        DrawAccountReceipt(printer, lines);
    });
    // Account 1 gets a collection of 1000 and account 2 a payment of 75.50.
    PrintCollectionReceipt(*main, 1, Money::fromParts(1000, 0));
    PrintPaymentReceipt(*main, 2, Money::fromParts(75, 50));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(2u, printed.size());

    const auto expectLines = [](const QStringList& lines, const QStringList& expected) {
        ASSERT_EQ(expected.size(), lines.size());
        for (int k = 0; k < lines.size(); ++k) {
            if (k == 2) { // the time of printing
                const QString prefix = QStringLiteral("TARIH SAAT...........: ");
                ASSERT_TRUE(lines[k].startsWith(prefix));
                EXPECT_TRUE(QDateTime::fromString(lines[k].mid(prefix.size()), QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                .isValid());
            } else {
                EXPECT_EQ(expected[k], lines[k]);
            }
        }
    };
    // Amounts use a dot for thousands, a comma for decimals and the sign set in the settings.
    // BAKIYE is the stored 250, not reduced by the 1000 collected.
    expectLines(printed[0], {QStringLiteral("FIRMA : KENDİ FİRMAM"), ReceiptHeading(ReceiptKind::Collection), {},
                             QStringLiteral("CARİ NO..............: 1"),
                             QStringLiteral("CARİ ÜNVAN...........: ALİ VELİ"),
                             QStringLiteral("TAHSIL EDILEN MIKTAR : 1.000,00 ₺"),
                             QStringLiteral("BAKIYE...............: 250,00 ₺"),
                             QStringLiteral("TAHSİL EDEN..........: Yönetici"), ReceiptClosingLine()});
    expectLines(printed[1], {QStringLiteral("FIRMA : KENDİ FİRMAM"), ReceiptHeading(ReceiptKind::Payment), {},
                             QStringLiteral("CARİ NO..............: 2"),
                             QStringLiteral("CARİ ÜNVAN...........: BERK GIDA"),
                             QStringLiteral("ÖDENEN MIKTAR....... : 75,50 ₺"),
                             QStringLiteral("BAKIYE...............: 50,00 ₺"),
                             QStringLiteral("ÖDEME YAPAN..........: Yönetici"), ReceiptClosingLine()});
    for (int i = 1; i <= 2; ++i) {
        const QByteArray bytes = test::fileBytes(dir.filePath(QStringLiteral("makbuz%1.pdf").arg(i)));
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        // The three patterns count "/Type /Page" followed by a newline, '>' or a space, so the
        // "/Type /Pages" entry is not counted.
        EXPECT_EQ(1, bytes.count("/Type /Page\n") + bytes.count("/Type /Page>") + bytes.count("/Type /Page "))
            << "one page";
    }
}

TEST_F(StatementChangesTest, AReceiptWithoutAPrinterIsToldAndReported)
{
    // A printer that cannot be opened.
    SetAccountReceiptOutput([](const QStringList& lines) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The target folder does not exist, so the PDF cannot be written.
        printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("yok/olmayan/klasor/makbuz.pdf")));
        DrawAccountReceipt(printer, lines);
    });
    PrintCollectionReceipt(*main, 1, Money::fromParts(10, 0));
    // A failed print gives two messages: the notice, then a report.
    ASSERT_EQ(2, messages.size());
    EXPECT_EQ(QStringLiteral("Makbuz Yazdırılamıyor"), messages[0]);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("fttotm_"))) << messages[1].toStdString();

    messages.clear();
    PrintPaymentReceipt(*main, 1, Money::fromParts(10, 0));
    ASSERT_EQ(2, messages.size());
    EXPECT_EQ(QStringLiteral("Makbuz Yazdırılamıyor"), messages[0]);
    // The report's prefix differs between the payment receipt and the collection receipt.
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("fttoom_"))) << messages[1].toStdString();
}
