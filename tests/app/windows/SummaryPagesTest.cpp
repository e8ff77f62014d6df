// The yearly movements page, the HTML summary page, the backup page and the
// about page of the main window.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "accounts/windows/AccountList.h"
#include "app/windows/ShellPages.h"
#include "app/windows/SummaryPages.h"
#include "session/Backup.h"
#include "session/ProgramAddresses.h"
#include "session/ProgramInfo.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTableWidget>
#include <QUrl>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Fills the file with two accounts and their rows, and installs the account list. It fixes today
// at 15 June 2026 and replaces the document opener with one that records URLs and reports success.
class SummaryPagesTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // Account 1's name holds &, < and >, so the summary's HTML escaping is tested.
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                    "(1,'A&B <LTD>','Aktif',1234.5,0,1234.5),(2,'BAŞKA','Aktif',0,0,0)");
            // Account 2's row of 99 must not show up in account 1's summary.
            db.exec("insert into Data (CariID,Tarih,Saat,Tur,Borc) values "
                    "(1,'2026-01-10','10:00:00','Borç Dekontu',1234.5),(2,'2026-01-10','10:00:00','X',99)");
            // The two instalments fall in January 2026 (debit 50) and March 2025 (credit 20) and
            // feed the yearly page: January 2026 shows 1234.50 + 50 = 1284.50.
            db.exec("insert into Taksitler (CariID,Tarih,Borc) values (1,'2026-01-20',50)");
            db.exec("insert into Taksitler (CariID,Tarih,Alacak) values (1,'2025-03-31',20)");
        });
        installLists = [this](TForm1& m) { list = InstallAccountList(m, m.accountListLinks()); };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        main->session().today = [] { return QDate(2026, 6, 15); };
        messages.clear();
        SetDocumentOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener is reset because it captures this fixture, which is destroyed after the test.
        SetDocumentOpener(nullptr);
        Startup::TearDown();
    }

    QString newFolder(const QString& name)
    {
        const QString folder = QDir(m_home.path()).filePath(name);
        QDir().mkpath(folder);
        return folder;
    }

    static QString readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Gathers the texts of column c row by row, with an empty string for a missing cell, so whole
    // columns can be compared as lists.
    static QStringList column(const YearlyMovementsPage& w, int c)
    {
        QStringList texts;
        for (int row = 0; row < w.Grid->rowCount(); ++row)
            texts << (w.Grid->item(row, c) ? w.Grid->item(row, c)->text() : QString());
        return texts;
    }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
    QList<QUrl> opened;
};

const QString SavedQuestion = QStringLiteral("Kayıt Başarılı. Kayıt ( HesapOzeti.html ) Açılsın Mı?");

TEST_F(SummaryPagesTest, SummaryAsksForAFolderWritesTheFileAndOffersToOpenIt)
{
    const QString folder = newFolder(QStringLiteral("özetler"));
    const QString file = QDir(folder).filePath(QStringLiteral("HesapOzeti.html"));
    // The first Save with no folder shows the message, then opens the folder dialog at once. The
    // second Save writes the file, asks the question, and opens the file because confirmAnswer is
    // true.
    whenShown<AccountSummaryPage>([&](AccountSummaryPage& w) {
        EXPECT_EQ(QStringLiteral("HESAP ÖZETİ KAYDET"), w.windowTitle());
        // Without a folder: the message, then the folder dialog at once.
        whenShown<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(QStringLiteral("Hesap Özetinin Kaydedileceği Yeri Seçiniz"), d.windowTitle());
            // Checked while the dialog is open: Save stays disabled until a folder is chosen.
            EXPECT_FALSE(w.SaveButton->isEnabled());
            d.selectFile(folder);
            static_cast<QDialog&>(d).accept();
        });
        w.SaveButton->click();
        EXPECT_EQ(QStringList({QStringLiteral("Öncelikle Kayıt Yapılacak Yeri Seçmelisiniz.")}), messages);
        EXPECT_EQ(QDir::toNativeSeparators(folder), w.FolderBox->text());
        EXPECT_EQ(w.FolderBox->text(), w.FolderBox->toolTip());
        EXPECT_TRUE(w.SaveButton->isEnabled());
        EXPECT_FALSE(QFile::exists(file));
        w.SaveButton->click();
    });
    OpenAccountSummaryPage(*main, 1);
    // Index 1, because index 0 holds the folder-first message.
    EXPECT_EQ(SavedQuestion, messages.value(1));
    EXPECT_EQ(QList<QUrl>({QUrl::fromLocalFile(file)}), opened);

    const QString page = readFile(file);
    EXPECT_TRUE(page.contains(QStringLiteral("Cari Ünvan : A&amp;B &lt;LTD&gt;</h4>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<LTD>")));
    // Dates appear as dd.MM.yyyy and amounts with a dot for thousands and a comma for decimals,
    // followed by ₺.
    EXPECT_TRUE(page.contains(QStringLiteral("<td>10.01.2026</td><td>10:00:00</td><td>Borç Dekontu</td>"
                                             "<td>1.234,50 ₺</td>")));
    EXPECT_FALSE(page.contains(QStringLiteral("99,00"))) << "only the account's own rows";
    // The balance line must match the stored totals of account 1, formatted with the same currency
    // sign.
    const AccountTotals card = *ReadAccountTotals(*main->session().db(), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("Bakiye = ") + card.Bakiye.toDisplay(QStringLiteral("₺")) +
                              QStringLiteral("</B>")));

    // Saved again over the same file for another account, declining to open.
    confirmAnswer = false;
    messages.clear();
    whenShown<AccountSummaryPage>([&](AccountSummaryPage& w) {
        // The spaces around the folder are trimmed; the save overwrites the same file name, and
        // the declined question opens nothing.
        w.FolderBox->setText(QStringLiteral("  ") + folder + QStringLiteral(" "));
        w.SaveButton->click();
    });
    OpenAccountSummaryPage(*main, 2);
    EXPECT_EQ(QStringList({SavedQuestion}), messages);
    EXPECT_EQ(1, opened.size());
    EXPECT_TRUE(readFile(file).contains(QStringLiteral("Cari Ünvan : BAŞKA</h4>")));
}

// Two failures: a file path where the folder should be, and account 99 with no card. Each one must
// keep the page open with Save enabled, leave one failure message, open nothing, and create no
// file.
TEST_F(SummaryPagesTest, FailedBuildOrWriteKeepsThePageOpenWithoutTheSuccessQuestion)
{
    QFile blocker(QDir(m_home.path()).filePath(QStringLiteral("dosya")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        qint64 cariId;
        QString folder;
    } cases[] = {{"a file where the folder should be", 1, blocker.fileName()},
                 {"an account without a card", 99, newFolder(QStringLiteral("yeni"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        bool stayedOpen = false;
        whenShown<AccountSummaryPage>([&](AccountSummaryPage& w) {
            w.FolderBox->setText(c.folder);
            w.SaveButton->click();
            // Read right after the click, before reject() closes the page.
            stayedOpen = w.result() != QDialog::Accepted && w.SaveButton->isEnabled();
            w.reject();
        });
        OpenAccountSummaryPage(*main, c.cariId);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(1, messages.size());
        EXPECT_TRUE(messages[0].startsWith(Shell::FailureLead)) << messages[0].toStdString();
        EXPECT_TRUE(opened.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(QDir(m_home.path()).filePath(QStringLiteral("yeni/HesapOzeti.html"))));
}

TEST_F(SummaryPagesTest, YearlyMovementsFromTheAccountListStepYearByYear)
{
    // Ctrl+G on the list grid, with account 1 selected, opens its yearly page at the fixed year
    // 2026, one row per month end.
    main->showMainTab(TForm1::TabCari);
    ASSERT_TRUE(list->selectId(1));
    const QStringList zeros(12, QStringLiteral("0,00 ₺"));
    bool shown = false;
    whenShown<YearlyMovementsPage>([&](YearlyMovementsPage& w) {
        shown = true;
        EXPECT_EQ(QStringLiteral("Cari Senelik Hareketleri"), w.windowTitle());
        EXPECT_EQ(QSize(550, 540), w.size());
        EXPECT_EQ(QStringLiteral("2026"), w.YearLabel->text());
        EXPECT_EQ(QStringLiteral("31.01.2026"), w.Grid->item(0, 0)->text());
        EXPECT_EQ(QStringLiteral("31.12.2026"), w.Grid->item(11, 0)->text());
        QStringList borc = zeros;
        // Only January has a debit; credits in 2026 are all zero.
        borc[0] = QStringLiteral("1.284,50 ₺"); // the ledger row and the instalment row
        EXPECT_EQ(borc, column(w, 1));
        EXPECT_EQ(zeros, column(w, 2));
        EXPECT_EQ(QColor(Qt::red), w.Grid->item(0, 1)->foreground().color());

        // Next does nothing at the current year, but Previous has no floor, so 2023 is reachable.
        w.NextYearButton->click(); // the current year is the last
        EXPECT_EQ(2026, w.ChartYear);
        EXPECT_EQ(borc, column(w, 1));

        w.PreviousYearButton->click();
        EXPECT_EQ(QStringLiteral("2025"), w.YearLabel->text());
        EXPECT_EQ(zeros, column(w, 1));
        QStringList alacak = zeros;
        // Index 2 is March, the month of the 2025 credit instalment.
        alacak[2] = QStringLiteral("20,00 ₺");
        EXPECT_EQ(alacak, column(w, 2));

        w.PreviousYearButton->click();
        w.PreviousYearButton->click();
        EXPECT_EQ(2023, w.ChartYear) << "no lower limit";
        w.NextYearButton->click();
        EXPECT_EQ(2024, w.ChartYear);
        w.reject();
    });
    QTest::keyClick(list->grid(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.isEmpty());

    // Without the printing right nothing opens.
    main->session().currentUser().Rapor = QStringLiteral("0");
    QTest::keyClick(list->grid(), Qt::Key_G, Qt::ControlModifier);
}

TEST_F(SummaryPagesTest, BackupPageCopiesIntoTheTrimmedChosenFolder)
{
    const QString other = newFolder(QStringLiteral("başka yer"));
    // The page starts on Yedek under home, and a cancelled folder dialog leaves that choice alone.
    // The padded folder typed afterwards is trimmed, and the copy goes there under today's backup
    // name.
    whenShown<BackupPage>([&](BackupPage& w) {
        EXPECT_EQ(QStringLiteral("YEDEK AL"), w.windowTitle());
        EXPECT_EQ(QDir::toNativeSeparators(QDir(m_home.path()).filePath(QStringLiteral("Yedek"))),
                  w.FolderBox->text());
        // A cancelled dialog keeps the folder.
        whenShown<QFileDialog>([](QFileDialog& d) { static_cast<QDialog&>(d).reject(); });
        const QString before = w.FolderBox->text();
        w.OtherFolderButton->click();
        EXPECT_EQ(before, w.FolderBox->text());
        EXPECT_TRUE(w.OtherFolderButton->isEnabled());

        w.FolderBox->setText(QStringLiteral("  ") + other + QStringLiteral("  "));
        w.BackupButton->click();
        EXPECT_TRUE(w.BackupButton->isEnabled());
        w.reject();
    });
    OpenBackupPage(*main);
    EXPECT_EQ(QStringList({QStringLiteral("Yedekleme Başarılı.")}), messages);
    EXPECT_TRUE(QFile::exists(QDir(other).filePath(backupFileName(QDate::currentDate()))));
}

TEST_F(SummaryPagesTest, AboutPageShowsTheTitleAndOpensTheWebPage)
{
    // Checks the title, the version, and a window size equal to the page plus 8 pixels on each
    // side, 16 in all. The link click goes through the recording opener.
    whenShown<AboutPage>([&](AboutPage& w) {
        EXPECT_EQ(QStringLiteral("HAKKINDA"), w.windowTitle());
        EXPECT_EQ(QString::fromUtf8(ProgramTitle), w.TitleLabel->text());
        EXPECT_EQ(QStringLiteral("Program Sürümü: 1.0.2"), w.VersionLabel->text());
        // The page with 8 pixels around it.
        EXPECT_EQ(w.page()->size() + QSize(16, 16), w.size());
        click(w.LinkLabel);
        w.OkButton->click();
    });
    OpenAboutPage(*main);
    // Online the web page opens; offline only the internet message shows.
    if (opened.isEmpty())
        EXPECT_EQ(QStringList({QStringLiteral("İnternet Bağlantısı Yok! İnternet Bağlantısı Gereklidir.")}), messages);
    else
        EXPECT_EQ(QList<QUrl>({QUrl(QString::fromLatin1(ProgramWebAddress))}), opened);
}

} // namespace
