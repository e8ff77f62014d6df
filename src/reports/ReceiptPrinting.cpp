/*
 * Prints receipts in two ways. The text receipt places lists of strings at fixed device-unit
 * positions in a mono font: a five-text line is spread over the kCells columns, any other line is
 * joined at kTextX, and a new page starts when a line would pass the printable height. The
 * template receipt parses a JSON layout of header, line and footer bands in millimetres, fills the
 * {Name} fields in each item's text and stacks the bands down the page, starting a new page when a
 * band would not fit. Both layouts end in paintPages, which opens the painter on the printer and
 * paints each page's placed texts.
 */
#include "reports/ReceiptPrinting.h"

#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>

namespace ferlo {

namespace {

// One column of a basket line in device units: its left and right edges and how the text sits
// between them.
struct Cell {
    double left, right;
    Qt::Alignment alignment;
};
// The five columns follow each other edge to edge from 35 to 1435. A line of exactly five texts
// uses them in order.
constexpr Cell kCells[] = {{35, 535, Qt::AlignLeft},
                           {535, 735, Qt::AlignHCenter},
                           {735, 835, Qt::AlignHCenter},
                           {835, 1135, Qt::AlignRight},
                           {1135, 1435, Qt::AlignRight}};
constexpr double kTextX = 35;
// Lines advance by this fixed step whatever the measured line height is. That height sets only
// each rect's height and the top offset.
constexpr double kLineStep = 100;

// Paints placed texts page by page; raises when the printer cannot be
// opened or refuses a page.
template <class Pages, class Paint>
void paintPages(QPrinter& printer, const Pages& pages, Paint&& paint)
{
    QPainter painter;
    // A failed begin leaves nothing to end, so it raises at once.
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer could not be opened for the receipt.");
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            // The painter is ended before raising so the printer is not left with an open painter.
            painter.end();
            throw std::runtime_error("The printer refused a new page of the receipt.");
        }
        for (const auto& item : pages[i])
            paint(painter, item);
    }
    if (!painter.end())
        throw std::runtime_error("The receipt could not be finished on the printer.");
}

Qt::Alignment alignmentOf(const QString& text)
{
    // The match is exact and case-sensitive. Any other value, including a missing "align", gives
    // left alignment.
    if (text == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (text == QLatin1String("right"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

ReceiptLayoutBand bandOf(const QJsonObject& root, const char* name, bool required)
{
    const QJsonValue value = root.value(QLatin1String(name));
    ReceiptLayoutBand band;
    // A missing optional band comes back with height 0 and no items, so placing it moves nothing.
    // A band that is required, or present but not an object, raises.
    if (value.isUndefined() && !required)
        return band;
    if (!value.isObject())
        throw ReceiptLayoutUnreadable(std::string("Fis.prv: no band ") + name);
    const QJsonObject o = value.toObject();
    band.height = o.value(QLatin1String("height")).toDouble(-1);
    if (band.height < 0)
        throw ReceiptLayoutUnreadable(std::string("Fis.prv: no height of band ") + name);
    // A missing "items" gives an empty array. An entry that is not an object reads as an empty
    // object, which gives a zero rect, empty text and size 0.
    for (const QJsonValue& v : o.value(QLatin1String("items")).toArray()) {
        const QJsonObject i = v.toObject();
        ReceiptLayoutItem item;
        item.rect = QRectF(i.value(QLatin1String("x")).toDouble(), i.value(QLatin1String("y")).toDouble(),
                           i.value(QLatin1String("width")).toDouble(), i.value(QLatin1String("height")).toDouble());
        item.text = i.value(QLatin1String("text")).toString();
        item.alignment = alignmentOf(i.value(QLatin1String("align")).toString());
        item.bold = i.value(QLatin1String("bold")).toBool();
        item.size = i.value(QLatin1String("size")).toDouble();
        band.items.push_back(item);
    }
    return band;
}

// Copies the text between matches unchanged and puts each field's value in place of its {Name}. A
// name missing from the fields becomes empty text. For example, "No {FisNo}!" with FisNo = 12
// gives "No 12!". Braces around other characters, such as "{a b}", stay as written.
QString filled(const QString& text, const QHash<QString, QString>& fields)
{
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z_0-9]+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from) + fields.value(m.captured(1));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

} // namespace

QFont textReceiptFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSizeF(6);
    return font;
}

std::vector<ReceiptPageTexts> layoutTextReceipt(const std::vector<QStringList>& lines, double lineHeight,
                                                double pageHeight, const QFont& font)
{
    // The first line sits four line heights below the top. With h = 20, y0 is 80 and the lines
    // follow at 80, 180, 280 and so on.
    const double y0 = 4 * lineHeight;
    std::vector<ReceiptPageTexts> pages(1);
    double y = y0;
    for (const QStringList& line : lines) {
        // A break happens only when the page already holds texts, so no page is left empty. With a
        // page height of 300 and h = 20, the line at 280 ends at 300 and fits, and the next line,
        // at 380, opens page two at 80.
        if (y + lineHeight > pageHeight && !pages.back().empty()) {
            pages.emplace_back();
            y = y0;
        }
        if (line.size() == int(std::size(kCells))) {
            for (int c = 0; c < line.size(); ++c)
                pages.back().push_back({QRectF(kCells[c].left, y, kCells[c].right - kCells[c].left, lineHeight),
                                        line[c], kCells[c].alignment, font});
        } else {
            // Any other count, an empty line included, becomes one left-aligned text of
            // practically unlimited width, so it is never cut at a column edge. It still takes a
            // line step.
            pages.back().push_back({QRectF(kTextX, y, 1e6, lineHeight), line.join(QString()), Qt::AlignLeft, font});
        }
        y += kLineStep;
    }
    return pages;
}

void printTextReceipt(QPrinter& printer, const std::vector<QStringList>& lines)
{
    // The font is bound to the printer so that its metrics, and so h, are taken at the printer's
    // resolution.
    const QFont font(textReceiptFont(), &printer);
    // If the height of "I" is 50 device units, h is round(40) = 40.
    const double h = std::abs(std::round(0.8 * QFontMetricsF(font, &printer).boundingRect(QStringLiteral("I")).height()));
    // Page breaks use the printable area's height in device pixels, the same units as the text
    // positions.
    const double pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    paintPages(printer, layoutTextReceipt(lines, h, pageHeight, font),
               [](QPainter& painter, const PlacedReceiptText& t) {
                   painter.setFont(t.font);
                   // TextDontClip lets a text wider than its cell spill past the cell's edge
                   // instead of being cut.
                   painter.drawText(t.rect, int(t.alignment | Qt::AlignVCenter) | Qt::TextSingleLine
                                                | Qt::TextDontClip,
                                    t.text);
               });
}

ReceiptLayout parseReceiptLayout(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A parse error and a valid JSON value that is not an object, such as an array, both raise.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ReceiptLayoutUnreadable("Fis.prv: not a JSON object: " + error.errorString().toStdString());
    const QJsonObject root = doc.object();
    ReceiptLayout layout;
    // A missing "page" reads as an empty object, so width and height are 0 and the check raises.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    layout.page = QSizeF(page.value(QLatin1String("width")).toDouble(), page.value(QLatin1String("height")).toDouble());
    if (layout.page.width() <= 0 || layout.page.height() <= 0)
        throw ReceiptLayoutUnreadable("Fis.prv: no page size");
    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    // A missing family or size keeps the struct's default, which is passed as the fallback.
    layout.fontFamily = font.value(QLatin1String("family")).toString(layout.fontFamily);
    layout.fontSize = font.value(QLatin1String("size")).toDouble(layout.fontSize);
    layout.header = bandOf(root, "header", false);
    layout.line = bandOf(root, "line", true);
    layout.footer = bandOf(root, "footer", false);
    return layout;
}

ReceiptLayout readReceiptLayout(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReceiptLayoutUnreadable("Fis.prv: " + file.errorString().toStdString());
    return parseReceiptLayout(file.readAll());
}

std::vector<LayoutPage> layoutTemplateReceipt(const ReceiptLayout& layout, const QHash<QString, QString>& header,
                                              const std::vector<QHash<QString, QString>>& lines)
{
    std::vector<LayoutPage> pages(1);
    double y = 0;
    auto place = [&](const ReceiptLayoutBand& band, const QHash<QString, QString>& fields) {
        // A band moves to a new page when it would pass the page height, but not at y 0, so a band
        // taller than the page stays on the current page. For example, with a 200 mm page, a 40 mm
        // header and 5 mm lines, the line at 195 ends at 200 and fits, and the next one, at 200,
        // starts page two at 0.
        if (y + band.height > layout.page.height() && y > 0) {
            pages.emplace_back();
            y = 0;
        }
        for (const ReceiptLayoutItem& item : band.items)
            pages.back().push_back({item.rect.translated(0, y), filled(item.text, fields), item.alignment, item.bold,
                                    item.size > 0 ? item.size : layout.fontSize});
        y += band.height;
    };
    place(layout.header, header);
    for (const QHash<QString, QString>& line : lines)
        place(layout.line, line);
    // The footer is filled from the header's fields, as the header is.
    place(layout.footer, header);
    return pages;
}

void printTemplateReceipt(QPrinter& printer, const ReceiptLayout& layout, const QHash<QString, QString>& header,
                          const std::vector<QHash<QString, QString>>& lines)
{
    // The paper is the layout's page in millimetres with no margins, painted from its corner, so
    // item positions count from the paper's edge.
    printer.setPageLayout(QPageLayout(QPageSize(layout.page, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    // Device pixels per millimetre. At 600 dpi this is 600 / 25.4 ≈ 23.6, so an item at x 10 mm is
    // painted at about 236 pixels.
    const double perMm = printer.resolution() / 25.4;
    paintPages(printer, layoutTemplateReceipt(layout, header, lines),
               [&](QPainter& painter, const PlacedLayoutText& t) {
                   QFont font(layout.fontFamily);
                   font.setPointSizeF(t.size);
                   font.setBold(t.bold);
                   // The font is made for the printer device so its point size is resolved at the
                   // printer's resolution.
                   painter.setFont(QFont(font, &printer));
                   const QRectF r(t.rect.x() * perMm, t.rect.y() * perMm, t.rect.width() * perMm,
                                  t.rect.height() * perMm);
                   painter.drawText(r, int(t.alignment | Qt::AlignVCenter) | Qt::TextSingleLine, t.text);
               });
}

} // namespace ferlo
