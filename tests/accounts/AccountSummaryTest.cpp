// An account's yearly movements and its HTML summary file.

#include "TestSupport.h"

#include "accounts/AccountSummary.h"
#include "session/ProgramAddresses.h"
#include "session/ProgramInfo.h"
#include "store/Posting.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace ferlo;

namespace {

// Fixture with three cards. Card 1's title contains characters that must be escaped in HTML. Card
// 3 has no movements at all.
class AccountSummaryTest : public ferlo::test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            // Card 1's stored totals of 1234.5, 34.5 and 1200 are the figures expected on the
            // summary page.
            db().exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                      "(1,'A&B <LTD>','Aktif',1234.5,34.5,1200),(2,'BAŞKA','Aktif',7,0,7),"
                      "(3,'BOŞ','Aktif',0,0,0)");
        });
    }

    // Writes one row into the named table, Data or Taksitler, at a fixed time of 09:05:00. An
    // empty optional amount is stored as NULL.
    void row(const char* table, qint64 cariId, const char* date, std::optional<Money> borc,
             std::optional<Money> alacak, const char* tur = "Borç Dekontu")
    {
        runPosting(db(), [&] {
            Query q = db().query(QStringLiteral("insert into %1 (CariID,Tarih,Saat,Tur,Borc,Alacak) "
                                                "values (:CariID,:Tarih,'09:05:00',:Tur,:Borc,:Alacak)")
                                     .arg(QLatin1String(table)));
            q.bind(":CariID", cariId).bind(":Tarih", date).bind(":Tur", tur).bind(":Borc", borc).bind(":Alacak",
                                                                                                       alacak);
            q.exec();
        });
    }

    static Money tl(std::int64_t whole, int hundredths = 0) { return Money::fromParts(whole, hundredths); }

    static QString readFile(const QString& path)
    {
        QFile f(path);
        // An unreadable file gives an empty string rather than an error.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(AccountSummaryTest, MonthsSumLedgerAndInstalmentRowsOfTheAccountAndYear)
{
    row("Data", 1, "2024-01-31", tl(100), std::nullopt); // the month's last day counts
    row("Data", 1, "2024-02-01", std::nullopt, tl(40));
    row("Data", 1, "2024-02-29", tl(10, 25), std::nullopt);
    row("Taksitler", 1, "2024-02-15", tl(5), std::nullopt);
    row("Taksitler", 1, "2024-12-31", std::nullopt, tl(3, 50)); // instalments only
    row("Data", 2, "2024-01-10", tl(999), tl(999));              // another account
    row("Data", 1, "2023-12-31", tl(999), tl(999));              // another year
    row("Taksitler", 1, "2025-01-01", tl(999), tl(999));

    // Returns one entry per month. AyAdi is the month number and Tarih is the month's last day:
    // for February, 2024-02-01 plus one month minus one day gives 2024-02-29.
    const std::vector<MonthMovement> months = FillYearlyMovements(db(), 1, 2024);
    ASSERT_EQ(12u, months.size());
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(m, months[size_t(m - 1)].AyAdi);
        EXPECT_EQ(QDate(2024, m, 1).addMonths(1).addDays(-1), months[size_t(m - 1)].Tarih);
    }
    EXPECT_EQ(tl(100), months[0].Borc);
    EXPECT_EQ(Money(), months[0].Alacak);
    // February sums both tables: 10.25 from Data plus 5 from Taksitler gives 15.25. The credit of
    // 40 is booked on the 1st.
    EXPECT_EQ(tl(15, 25), months[1].Borc);
    EXPECT_EQ(tl(40), months[1].Alacak);
    EXPECT_EQ(Money(), months[6].Borc) << "a month without rows is 0";
    EXPECT_EQ(Money(), months[6].Alacak);
    EXPECT_EQ(Money(), months[11].Borc);
    // December's credit comes only from an instalment row. The rows of card 2 and of 2023 and 2025
    // each carry 999, and they appear in no month.
    EXPECT_EQ(tl(3, 50), months[11].Alacak);
}

TEST_F(AccountSummaryTest, NextYearStopsAtTheCurrentYear)
{
    const struct {
        int chart, current, next;
    } cases[] = {{2024, 2026, 2025}, {2025, 2026, 2026}, {2026, 2026, 2026}, {1990, 2026, 1991}};
    // The next year is the chart year plus one, but never later than the current year: 2025 gives
    // 2026, and 2026 stays 2026.
    for (const auto& c : cases)
        EXPECT_EQ(c.next, NextChartYear(c.chart, c.current)) << c.chart;
}

TEST_F(AccountSummaryTest, SummaryIsTheWholePageWithEscapedTextsAndCardTotals)
{
    runPosting(db(), [&] {
        // The company texts contain &, quotes and a tag, so the page header must escape them as
        // well.
        db().exec("update Sirket set Unvan='Ş&Ü \"MAĞAZA\"',Gsm='0555',Tel='<b>',Adres='Kadıköy',Web='x.tr'");
    });
    // The kind "<script>" checks that movement texts are escaped inside the table.
    row("Data", 1, "2024-03-05", tl(1234, 50), std::nullopt, "<script>");
    row("Data", 1, "2024-03-06", std::nullopt, tl(34, 50), "Alacak Dekontu");
    // Card 2's row falls on the same date and must not appear on card 1's page.
    row("Data", 2, "2024-03-05", tl(7), std::nullopt);

    // The date passed in is printed under the title as 05.03.2026. The currency text is added
    // after each amount.
    const QString page = BuildAccountSummaryHtml(db(), 1, QStringLiteral("₺"), QDate(2026, 3, 5));
    // The whole page is compared at once, so any change to its markup breaks this test. Amounts
    // use a dot for thousands and a comma for decimals. The rows are numbered from 1, and the
    // total and balance lines show card 1's stored 1234.50, 34.50 and 1200.
    const QString expected =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"tr\"><html><head><meta charset=\"utf-8\"><style>table {font-family: arial, "
            "sans-serif;border-collapse: collapse;width: 100%;}th {border: 2px solid #dddddd;text-align: center;"
            "padding: 8px;}td {border: 1px solid #dddddd;text-align: center;padding: 8px;}tr:nth-child(even) "
            "{background-color: #dddddd;}</style></head><body>"
            "<h5>Ş&amp;Ü &quot;MAĞAZA&quot;</h4><h4> Gsm   : 0555 - Tel   : &lt;b&gt;</h4><h4> Adres : Kadıköy</h4>"
            "<h4> Web   : x.tr</h4>"
            "<hr/><h2>Hesap Özeti</h2><h4> Cari Ünvan : A&amp;B &lt;LTD&gt;</h4>05.03.2026"
            "<table><tr><th>İşlem NO</th><th>Tarih</th><th>Saat</th><th>İşlem Türü</th><th>Borcu</th>"
            "<th>Alacağı</th></tr>"
            "<tr><td>1</td><td>05.03.2024</td><td>09:05:00</td><td>&lt;script&gt;</td><td>1.234,50 ₺</td>"
            "<td>0,00 ₺</td></tr>"
            "<tr><td>2</td><td>06.03.2024</td><td>09:05:00</td><td>Alacak Dekontu</td><td>0,00 ₺</td>"
            "<td>34,50 ₺</td></tr>"
            "<tr><td></td><td></td><td></td><td></td><td><B>Toplam = 1.234,50 ₺</B></td>"
            "<td><B>Toplam = 34,50 ₺</B></td>"
            "<tr><td></td><td></td><td></td><td></td><td></td><td><B>Bakiye = 1.200,00 ₺</B></td></tr>"
            "</table><div><a href=\"") +
        QString::fromLatin1(ProgramWebAddress) + QStringLiteral("\"><B> Ferlo Pro </B></a></div></body></html>");
    EXPECT_EQ(expected, page);
}

TEST_F(AccountSummaryTest, AccountWithoutMovementsHasOnlyTotalsAndBalance)
{
    const QString page = BuildAccountSummaryHtml(db(), 3, QStringLiteral("TL"), QDate(2026, 1, 1));
    // With no movements, the three rows are the column titles, the totals and the balance.
    EXPECT_EQ(3, page.count(QStringLiteral("<tr>"))) << "the titles, the totals and the balance";
    EXPECT_TRUE(page.contains(QStringLiteral("<td><B>Bakiye = 0,00 TL</B></td></tr></table>")));
    // The page is built as a single line with no newline characters.
    EXPECT_FALSE(page.contains(QLatin1Char('\n')));
}

TEST_F(AccountSummaryTest, CompanyTextsAreCutAndAMissingCardRaises)
{
    runPosting(db(), [&] {
        Query q = db().query("update Sirket set Adres=:Adres");
        // A 300-character address must appear cut to its first 255 characters.
        q.bind(":Adres", QString(300, QLatin1Char('x')));
        q.exec();
    });
    const QString page = BuildAccountSummaryHtml(db(), 3, QStringLiteral("₺"), QDate(2026, 1, 1));
    EXPECT_TRUE(page.contains(QStringLiteral(" Adres : ") + QString(255, QLatin1Char('x')) + QStringLiteral("</h4>")));
    // Card 99 does not exist, so building its summary throws instead of producing an empty page.
    EXPECT_THROW(BuildAccountSummaryHtml(db(), 99, QStringLiteral("₺"), QDate(2026, 1, 1)), std::exception);
}

TEST_F(AccountSummaryTest, FileIsReplacedWholeAndAFailedWriteRaises)
{
    const QString folder = home() + QStringLiteral("/özet");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = WriteAccountSummaryFile(folder, QStringLiteral("ilk sürüm, uzun bir metin"));
    // The file always gets the fixed name HesapOzeti.html inside the given folder, and its path is
    // returned.
    EXPECT_EQ(QDir(folder).filePath(QStringLiteral("HesapOzeti.html")), path);
    WriteAccountSummaryFile(folder, QStringLiteral("ğ"));
    // The second, shorter write replaces the whole file, and the text is read back as UTF-8.
    EXPECT_EQ(QStringLiteral("ğ"), readFile(path)) << "UTF-8, nothing of the longer first file left";

    // A file where the folder should be: nothing can be written under it.
    const QString notAFolder = home() + QStringLiteral("/dosya");
    // A plain file created where the folder should be, so no file can be written under that path.
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(WriteAccountSummaryFile(notAFolder, QStringLiteral("x")), std::runtime_error);
}

} // namespace
