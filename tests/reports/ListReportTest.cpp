/*
 * Tests for laying out a list report as pages of placed text items, each with a font role, rect
 * and alignment, and for sending those pages to PDF or to a preview. invoiceReport builds a
 * four-column invoice list with a bold total and a row count. find, countOf and rowsOf read a page
 * only through its items' texts, roles and rects. The layout tests check where the title, caption,
 * row and footer bands go, how they repeat over pages, and how long texts are cut. The printing
 * tests check that the PDF and the preview have as many pages as the layout.
 */
#include "reports/ListReport.h"
#include "reports/ListReportLayout.h"
#include "reports/ListReportPrinter.h"

#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ferlo {
namespace {

// A fixed print time keeps the time and date texts on every page predictable.
const QDateTime PrintedAt(QDate(2024, 3, 15), QTime(14, 5, 9));

// An invoice list: number, date, account name, amount; "Toplam Tutar =" in
// bold and the row count in the footer.
ListReport invoiceReport(int rowCount)
{
    ListReport r;
    r.title = QStringLiteral("FATURA");
    r.heading = QStringLiteral("FATURA");
    // The second values are relative widths. The page width is shared in the ratio 1 : 1.5 : 3 :
    // 1.5.
    r.columns = {{QStringLiteral("Fatura No"), 1.0, Qt::AlignLeft},
                 {QStringLiteral("Tarih"), 1.5, Qt::AlignLeft},
                 {QStringLiteral("Cari Ünvan"), 3.0, Qt::AlignLeft},
                 {QStringLiteral("Tutar"), 1.5, Qt::AlignRight}};
    // Row i holds number i and amount "i,00 ₺", so rows can be told apart and their order checked
    // across pages.
    for (int i = 1; i <= rowCount; ++i)
        r.rows.push_back({QString::number(i), QStringLiteral("01.02.2024"), QStringLiteral("Müşteri %1").arg(i),
                          QStringLiteral("%1,00 ₺").arg(i)});
    // The third value marks the total line as bold, as the first test checks through the Bold
    // role.
    r.footer = {{QStringLiteral("Toplam Tutar ="), QStringLiteral("1.234,56 ₺"), true}};
    r.showRowCount = true;
    return r;
}

// Gives the first item whose text matches exactly, or nullptr. Texts that occur twice, such as
// "Cari Ünvan" with info lines, give whichever comes first in the page's items.
const ReportTextItem* find(const ReportPage& page, const QString& text)
{
    for (const ReportTextItem& item : page.items)
        if (item.text == text)
            return &item;
    return nullptr;
}

int countOf(const ReportPage& page, const QString& text)
{
    return int(std::count_if(page.items.begin(), page.items.end(),
                             [&](const ReportTextItem& item) { return item.text == text; }));
}

// The row cells of a page (the cells under the caption band), line by line
// from the top, left to right.
std::vector<QStringList> rowsOf(const ReportPage& page)
{
    // The "Fatura No" caption marks the top of the row area. A page without it yields no rows.
    const ReportTextItem* caption = find(page, QStringLiteral("Fatura No"));
    if (!caption)
        return {};
    // The nested maps sort by top and then by left, so rows come out top to bottom and cells left
    // to right. Cells with exactly the same top make one row.
    std::map<double, std::map<double, QString>> lines;
    // Only Cell and SmallCell items count, so the Bold and Footer items of the footer band stay
    // out of the rows.
    for (const ReportTextItem& item : page.items)
        if ((item.role == ReportFontRole::Cell || item.role == ReportFontRole::SmallCell) &&
            item.rect.top() >= caption->rect.bottom())
            lines[item.rect.top()][item.rect.left()] = item.text;
    std::vector<QStringList> rows;
    for (const auto& [y, cells] : lines) {
        QStringList row;
        for (const auto& [x, text] : cells)
            row << text;
        rows.push_back(row);
    }
    return rows;
}

TEST(ListReportLayout, SmallReportHasEveryBandOnOnePage)
{
    const ListReport report = invoiceReport(3);
    const QSizeF a4 = a4PortraitPoints();
    const auto pages = layoutListReport(report, a4, ReportFonts::standard(), PrintedAt);
    ASSERT_EQ(pages.size(), 1u);
    const ReportPage& page = pages[0];

    const ReportTextItem* heading = find(page, QStringLiteral("FATURA"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role, ReportFontRole::Heading);
    // The date and time items are only found if both are formatted from PrintedAt.
    const ReportTextItem* time = find(page, QStringLiteral("14:05:09"));
    const ReportTextItem* date = find(page, QStringLiteral("15.03.2024")); // the Turkish short date
    ASSERT_TRUE(find(page, QStringLiteral("Saat :")) && find(page, QStringLiteral("Tarih :")) && time && date);
    EXPECT_GT(time->rect.left(), heading->rect.right()); // at the right of the heading
    EXPECT_GT(date->rect.top(), time->rect.top());

    // Captions in column order on one line under the title band, widths in
    // the columns' proportions (1 : 1.5 : 3 : 1.5).
    std::vector<const ReportTextItem*> captions;
    for (const QString& c : {QStringLiteral("Fatura No"), QStringLiteral("Tarih"), QStringLiteral("Cari Ünvan"),
                             QStringLiteral("Tutar")}) {
        captions.push_back(find(page, c));
        ASSERT_NE(captions.back(), nullptr) << c.toStdString();
        EXPECT_EQ(captions.back()->role, ReportFontRole::Caption);
        EXPECT_DOUBLE_EQ(captions.back()->rect.top(), captions[0]->rect.top());
        // The 0.01 lets a caption start exactly at the heading's bottom despite floating-point
        // rounding.
        EXPECT_GT(captions.back()->rect.top(), heading->rect.bottom() - 0.01);
    }
    for (size_t i = 1; i < captions.size(); ++i)
        EXPECT_GT(captions[i]->rect.left(), captions[i - 1]->rect.right());
    // The check assumes each caption is 2 points narrower than its column on each side, so adding
    // 4 gives the column width. If the first column were 80 wide, the name column would be 240 and
    // the amount column 120.
    const double unit = captions[0]->rect.width() + 4;
    EXPECT_NEAR(captions[2]->rect.width() + 4, 3 * unit, 0.01);
    EXPECT_NEAR(captions[3]->rect.width() + 4, 1.5 * unit, 0.01);
    // The right margin equals the left one: the last column ends as far from the page's right edge
    // as the first begins from its left edge.
    EXPECT_NEAR(captions[3]->rect.right() + 2, a4.width() - (captions[0]->rect.left() - 2), 0.01);

    const std::vector<QStringList> expectedRows = {
        {"1", "01.02.2024", "Müşteri 1", "1,00 ₺"},
        {"2", "01.02.2024", "Müşteri 2", "2,00 ₺"},
        {"3", "01.02.2024", "Müşteri 3", "3,00 ₺"},
    };
    EXPECT_EQ(rowsOf(page), expectedRows);
    const ReportTextItem* firstRow = find(page, QStringLiteral("1"));
    const ReportTextItem* lastAmount = find(page, QStringLiteral("3,00 ₺"));
    EXPECT_GT(firstRow->rect.top(), captions[0]->rect.bottom() - 0.01);
    EXPECT_TRUE(lastAmount->alignment & Qt::AlignRight);

    // The footer band after the last row, the page number below it.
    const ReportTextItem* totalCaption = find(page, QStringLiteral("Toplam Tutar ="));
    const ReportTextItem* total = find(page, QStringLiteral("1.234,56 ₺"));
    const ReportTextItem* rowCount = find(page, QStringLiteral("Kayıt Sayısı : 3"));
    const ReportTextItem* pageNumber = find(page, QStringLiteral("Sayfa 1 / 1"));
    ASSERT_TRUE(totalCaption && total && rowCount && pageNumber);
    EXPECT_EQ(totalCaption->role, ReportFontRole::Bold);
    EXPECT_EQ(total->role, ReportFontRole::Bold);
    EXPECT_EQ(rowCount->role, ReportFontRole::Footer);
    EXPECT_GT(totalCaption->rect.top(), lastAmount->rect.bottom() - 0.01);
    EXPECT_DOUBLE_EQ(total->rect.top(), totalCaption->rect.top());
    EXPECT_DOUBLE_EQ(rowCount->rect.top(), totalCaption->rect.top());
    // The row count sits on the total's line, to the left of its caption.
    EXPECT_LT(rowCount->rect.right(), totalCaption->rect.left() + 0.01);
    EXPECT_GT(pageNumber->rect.top(), total->rect.bottom());

    // No item may reach outside the page.
    for (const ReportTextItem& item : page.items)
        EXPECT_TRUE(QRectF(QPointF(0, 0), a4).contains(item.rect)) << item.text.toStdString();
}

TEST(ListReportLayout, ManyRowsRepeatTheBandsOnEveryPage)
{
    ListReport report = invoiceReport(200);
    report.infoLines = {{QStringLiteral("Cari Ünvan"), QStringLiteral("Ahmet Yılmaz")},
                        {QStringLiteral("Adres"), QStringLiteral("Atatürk Cad. No: 5")}};
    const QSizeF a4 = a4PortraitPoints();
    const auto pages = layoutListReport(report, a4, ReportFonts::standard(), PrintedAt);
    // Two hundred rows must need at least three A4 pages.
    ASSERT_GE(pages.size(), 3u);
    const QString pageCount = QString::number(pages.size());

    QStringList numbers;
    for (size_t p = 0; p < pages.size(); ++p) {
        const ReportPage& page = pages[p];
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(countOf(page, QStringLiteral("FATURA")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Saat :")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Fatura No")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Tutar")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Ahmet Yılmaz")), 1);
        // "Cari Ünvan" is both an info label and a caption.
        EXPECT_EQ(countOf(page, QStringLiteral("Cari Ünvan")), 2);
        const ReportTextItem* pageNumber = find(page, QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pageCount));
        ASSERT_NE(pageNumber, nullptr);

        // The footer band, with the total and the row count, appears only on the last page.
        const bool last = p + 1 == pages.size();
        EXPECT_EQ(countOf(page, QStringLiteral("Toplam Tutar =")), last ? 1 : 0);
        EXPECT_EQ(countOf(page, QStringLiteral("Kayıt Sayısı : 200")), last ? 1 : 0);

        const auto rows = rowsOf(page);
        EXPECT_FALSE(rows.empty());
        for (const QStringList& row : rows)
            numbers << row.value(0);
        // The page number is the lowest item on each page.
        for (const ReportTextItem& item : page.items) {
            if (&item == pageNumber)
                continue;
            EXPECT_LT(item.rect.bottom(), pageNumber->rect.top()) << item.text.toStdString();
        }
    }
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected << QString::number(i);
    // The rows of all pages joined in page order are 1 to 200, none lost or repeated at a page
    // break.
    EXPECT_EQ(numbers, expected);
}

TEST(ListReportLayout, FooterGoesWhereTheLastRowEnds)
{
    const ReportFonts fonts = ReportFonts::standard();
    ListReport report = invoiceReport(200);
    report.footer = {{QStringLiteral("Toplam Borç ="), QStringLiteral("10,00 ₺"), false},
                     {QStringLiteral("Toplam Alacak ="), QStringLiteral("4,00 ₺"), false},
                     {QStringLiteral("Borç - Alacak ="), QStringLiteral("6,00 ₺"), true}};
    // How many rows one page holds is measured on the first page of a 200-row layout.
    const size_t perPage = rowsOf(layoutListReport(report, a4PortraitPoints(), fonts, PrintedAt)[0]).size();

    // A page filled with rows leaves no room for a three-line footer: it
    // moves to a page of its own, with the title band and the captions.
    report.rows.resize(perPage);
    auto pages = layoutListReport(report, a4PortraitPoints(), fonts, PrintedAt);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(rowsOf(pages[0]).size(), perPage);
    EXPECT_EQ(countOf(pages[0], QStringLiteral("Borç - Alacak =")), 0);
    EXPECT_TRUE(rowsOf(pages[1]).empty());
    EXPECT_EQ(countOf(pages[1], QStringLiteral("FATURA")), 1);
    EXPECT_EQ(countOf(pages[1], QStringLiteral("Fatura No")), 1);
    for (const QString& text : {QStringLiteral("Toplam Borç ="), QStringLiteral("Toplam Alacak ="),
                                QStringLiteral("Borç - Alacak ="), QStringLiteral("6,00 ₺"),
                                QStringLiteral("Kayıt Sayısı : %1").arg(perPage), QStringLiteral("Sayfa 2 / 2")})
        EXPECT_EQ(countOf(pages[1], text), 1) << text.toStdString();

    // No rows at all: one page with the captions and the footer.
    report.rows.clear();
    pages = layoutListReport(report, a4PortraitPoints(), fonts, PrintedAt);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(rowsOf(pages[0]).empty());
    EXPECT_EQ(countOf(pages[0], QStringLiteral("Cari Ünvan")), 1);
    EXPECT_EQ(countOf(pages[0], QStringLiteral("Kayıt Sayısı : 0")), 1);
    EXPECT_EQ(countOf(pages[0], QStringLiteral("Sayfa 1 / 1")), 1);
}

TEST(ListReportLayout, LongTextsAreCutToTheirColumn)
{
    const ReportFonts fonts = ReportFonts::standard();
    ListReport report = invoiceReport(1);
    // Twenty copies of the name are far wider than the name column.
    const QString longName = QStringLiteral("Çağdaş Gıda Şirketi ").repeated(20).trimmed();
    const QString longHeading = QStringLiteral("İSTANBUL ").repeated(30).trimmed();
    report.rows[0][2] = longName;
    report.rows[0][3] = QStringLiteral("999.999.999.999.999.999.999.999.999.999.999.999,00 ₺");
    report.heading = longHeading;
    const auto pages = layoutListReport(report, a4PortraitPoints(), fonts, PrintedAt);
    ASSERT_EQ(pages.size(), 1u);
    const ReportPage& page = pages[0];

    const ReportTextItem* nameCaption = find(page, QStringLiteral("Cari Ünvan"));
    const ReportTextItem* amountCaption = find(page, QStringLiteral("Tutar"));
    const QStringList row = rowsOf(page).at(0);
    ASSERT_EQ(row.size(), 4);

    struct Case {
        QString original;
        QString printed;
        const ReportTextItem* caption;
    };
    // Each cut text must end in an ellipsis (U+2026), keep more than three characters, and start
    // exactly like the original. It must also fit its rect, which stays within its column's
    // caption.
    for (const Case& c : {Case{longName, row[2], nameCaption}, Case{report.rows[0][3], row[3], amountCaption}}) {
        const ReportTextItem* item = find(page, c.printed);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(c.printed.endsWith(QChar(0x2026))) << c.printed.toStdString();
        // chopped(1) drops the ellipsis before the prefix check.
        EXPECT_TRUE(c.original.startsWith(c.printed.chopped(1))) << c.printed.toStdString();
        EXPECT_GT(c.printed.size(), 3);
        EXPECT_LE(reportTextWidth(fonts.cell, c.printed), item->rect.width() + 0.01);
        EXPECT_GE(item->rect.left(), c.caption->rect.left() - 0.01);
        EXPECT_LE(item->rect.right(), c.caption->rect.right() + 0.01);
    }

    // The heading is cut before it reaches the print time at the right.
    const ReportTextItem* heading = nullptr;
    for (const ReportTextItem& item : page.items)
        if (item.role == ReportFontRole::Heading)
            heading = &item;
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->text.endsWith(QChar(0x2026)));
    EXPECT_LE(reportTextWidth(fonts.heading, heading->text), heading->rect.width() + 0.01);
    EXPECT_LT(heading->rect.right(), find(page, QStringLiteral("Saat :"))->rect.left());
}

TEST(ListReportPrinting, PdfHasOnePagePerLaidOutPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both a one-page layout and a several-page one are printed.
    for (int rows : {3, 200}) {
        SCOPED_TRACE(rows);
        const ListReport report = invoiceReport(rows);
        const size_t expected =
            layoutListReport(report, a4PortraitPoints(), ReportFonts::standard(), PrintedAt).size();
        const QString path = dir.filePath(QStringLiteral("rapor-%1.pdf").arg(rows));
        ASSERT_TRUE(printListReportToPdf(report, path, PrintedAt));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        const QString text = QString::fromLatin1(pdf);
        // The negative lookahead keeps "/Pages", the page-tree node, out of the count.
        const auto pageObjects = text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])")));
        EXPECT_EQ(size_t(pageObjects), expected);
        // A4 portrait: 595 x 842 points.
        const QRegularExpression a4(QStringLiteral("/MediaBox \\[0 0 595(\\.\\d*)? 84[12](\\.\\d*)?\\]"));
        // There is one A4 MediaBox for each page object.
        EXPECT_EQ(text.count(a4), pageObjects);
    }

    // The "yok" subdirectory does not exist in the fresh temporary directory, so printing there
    // fails and reports false.
    EXPECT_FALSE(printListReportToPdf(invoiceReport(3), dir.filePath(QStringLiteral("yok/rapor.pdf")), PrintedAt));
}

TEST(ListReportPrinting, PreviewShowsTheLaidOutPagesThroughTheModalHook)
{
    const ListReport report = invoiceReport(200);
    const size_t expected = layoutListReport(report, a4PortraitPoints(), ReportFonts::standard(), PrintedAt).size();

    // previewPages starts at -1, so a dialog without a preview widget fails the page-count check.
    int shown = 0;
    int previewPages = -1;
    QString title;
    previewListReport(
        report, nullptr,
        [&](QDialog& dialog) {
            ++shown;
            title = dialog.windowTitle();
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            if (!preview)
                return int(QDialog::Rejected);
            // updatePreview lays out the pages so that pageCount reports them.
            preview->updatePreview();
            previewPages = preview->pageCount();
            return int(QDialog::Rejected);
        },
        PrintedAt);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, QStringLiteral("FATURA"));
    EXPECT_EQ(size_t(previewPages), expected);
}

} // namespace
} // namespace ferlo
