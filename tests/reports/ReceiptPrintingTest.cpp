/*
 * Checks receipt layout and printing in two forms: plain text lines placed at set positions, and
 * template receipts built from a JSON layout with header, line and footer bands. The layout tests
 * call the layout functions directly and compare each placed text's rectangle, alignment and page.
 * The print tests send the same data to a PDF file in a temporary folder and count its pages with
 * pdfPages. toPdf has to run on a printer before anything is printed, so that the output goes to
 * that file.
 */
#include "TestSupport.h"

#include "reports/ReceiptPrinting.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace ferlo::test {
namespace {

// The pages of a PDF file: its page objects.
int pdfPages(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    // Only "/Type /Page" followed by a newline, CR, '>' or space is counted, so the "/Type /Pages"
    // page-tree node is left out.
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>")
               + bytes.count("/Type /Page "));
}

void toPdf(QPrinter& printer, const QString& path)
{
    // The output file name is set after the format, on the same printer that is later passed to
    // the print call.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

std::vector<QStringList> textLines(int basketLines)
{
    // Two one-cell header lines, then basketLines lines of five cells each, then one one-cell
    // total line.
    std::vector<QStringList> lines{{QStringLiteral("KÖŞE BAKKAL")}, {QStringLiteral("Belge No : 41")}};
    for (int i = 0; i < basketLines; ++i)
        lines.push_back({QStringLiteral("EKMEK............."), QStringLiteral("2   "), QStringLiteral("1 "),
                         QStringLiteral("5   "), QStringLiteral("10")});
    lines.push_back({QStringLiteral("Fiş Toplamı = 13,25 TL")});
    return lines;
}

TEST(TextReceipt, LinesSitAtTheirPositionsAndGoOnToANewPage)
{
    // The expected family and size pin the font the text layout is tested with.
    const QFont font = textReceiptFont();
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(font.pointSizeF(), 6);
    // h = 20: y0 = 80; a page of 1000 units takes lines at 80 .. 980.
    const std::vector<ReceiptPageTexts> pages = layoutTextReceipt(textLines(12), 20, 1000, font);
    ASSERT_EQ(pages.size(), 2u);
    // A one-cell line starts at x 35 and gets a width of 1e6 rather than a cell width.
    EXPECT_EQ(pages[0][0].rect, QRectF(35, 80, 1e6, 20));
    const PlacedReceiptText& total = pages[0][2 + 4]; // the first line's total cell
    EXPECT_EQ(total.rect, QRectF(1135, 280, 300, 20)); // the third line
    EXPECT_EQ(total.alignment, Qt::AlignRight);
    // The second cell of a basket line is centred, while the total cell is right-aligned.
    EXPECT_EQ(pages[0][2 + 1].alignment, Qt::AlignHCenter);
    // 2 + 12 + 1 lines: ten on the first page, five on the second from y0.
    size_t texts = 0;
    for (const ReceiptPageTexts& p : pages)
        texts += p.size();
    // The two header lines and the total line have one cell each and the 12 basket lines have five
    // each, 63 in all, so no cell is lost at the page break.
    EXPECT_EQ(texts, 2u + 12 * 5 + 1);
    // The second page starts again at y0 rather than going on from the first page's last position.
    EXPECT_EQ(pages[1].front().rect.y(), 80);
    EXPECT_EQ(pages[1].back().text, QStringLiteral("Fiş Toplamı = 13,25 TL"));
}

TEST(TextReceipt, PrintsEveryPageToPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fis.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path);
    // Three hundred basket lines cannot fit on one page, so only more than one page is checked.
    printTextReceipt(printer, textLines(300));
    EXPECT_GT(pdfPages(path), 1);
}

// All sizes are in the layout's units, which the test's comments treat as millimetres: a 60-high
// page with bands of 20, 10 and 15; braces name header or line fields to fill in.
const QByteArray kLayout = R"({
  "page": {"width": 80, "height": 60},
  "font": {"family": "Liberation Sans", "size": 8},
  "header": {"height": 20, "items": [{"x": 0, "y": 2, "width": 80, "height": 6, "text": "{SirketUnvan} Fiş No : {FisNo}", "align": "center", "bold": true}]},
  "line": {"height": 10, "items": [{"x": 2, "y": 0, "width": 40, "height": 4, "text": "{StokAdi}"}, {"x": 60, "y": 0, "width": 18, "height": 4, "text": "{Toplam}", "align": "right"}]},
  "footer": {"height": 15, "items": [{"x": 2, "y": 2, "width": 76, "height": 5, "text": "Fiş Toplamı = {genel_toplam}"}]}
})";

TEST(TemplateReceipt, BandsAreFilledAndPaged)
{
    const ReceiptLayout layout = parseReceiptLayout(kLayout);
    EXPECT_EQ(layout.page, QSizeF(80, 60));
    const QHash<QString, QString> header{{QStringLiteral("SirketUnvan"), QStringLiteral("KÖŞE BAKKAL")},
                                         {QStringLiteral("FisNo"), QStringLiteral("3")},
                                         {QStringLiteral("genel_toplam"), QStringLiteral("13,25 TL")}};
    std::vector<QHash<QString, QString>> lines;
    for (const char* name : {"EKMEK", "SÜT", "PEYNİR", "ZEYTİN", "ÇAY"})
        lines.push_back({{QStringLiteral("StokAdi"), QString::fromUtf8(name)}, {QStringLiteral("Toplam"), QStringLiteral("5")}});
    const std::vector<LayoutPage> pages = layoutTemplateReceipt(layout, header, lines);
    // Header 20 + four lines of 10 fill the first 60 mm; the fifth line and
    // the footer go on to the second page.
    ASSERT_EQ(pages.size(), 2u);
    // The header item's two placeholders are filled from the header hash.
    EXPECT_EQ(pages[0][0].text, QStringLiteral("KÖŞE BAKKAL Fiş No : 3"));
    EXPECT_TRUE(pages[0][0].bold);
    // A line item's y is the band's top plus the item's own y: header height 20 + 0 = 20.
    EXPECT_EQ(pages[0][1].rect, QRectF(2, 20, 40, 4));
    EXPECT_EQ(pages[1][0].text, QStringLiteral("ÇAY"));
    EXPECT_EQ(pages[1][0].rect.y(), 0);
    EXPECT_EQ(pages[1].back().text, QStringLiteral("Fiş Toplamı = 13,25 TL"));
    // On the second page the fifth line takes 0 to 10, so the footer band starts at 10 and its
    // item at 10 + 2 = 12.
    EXPECT_EQ(pages[1].back().rect.y(), 12);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fis.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path);
    printTemplateReceipt(printer, layout, header, lines);
    // The PDF has exactly as many pages as the layout produced.
    EXPECT_EQ(pdfPages(path), 2);
}

TEST(TemplateReceipt, UnreadableLayoutsAreRefused)
{
    // Empty text, broken JSON, an array, no page, no line band and a negative line height all
    // throw the same exception.
    for (const char* text : {"", "{", "[1, 2]", R"({"line": {"height": 5}})",
                             R"({"page": {"width": 80, "height": 60}})",
                             R"({"page": {"width": 80, "height": 60}, "line": {"height": -1}})"})
        EXPECT_THROW(parseReceiptLayout(QByteArray(text)), ReceiptLayoutUnreadable) << text;
    // A file that cannot be opened is refused with the same exception as bad content.
    EXPECT_THROW(readReceiptLayout(QStringLiteral("/nonexistent/Fis.prv")), ReceiptLayoutUnreadable);
    // The example given to shops reads.
    EXPECT_NO_THROW(readReceiptLayout(QStringLiteral(FERLO_SOURCE_DIR "/docs/fis-prv-example.json")));
}

} // namespace
} // namespace ferlo::test
