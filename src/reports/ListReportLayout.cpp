/*
 * Lays a ListReport out on pages as placed texts and horizontal rules, all in points, for a later
 * step to draw. Measure holds the metrics of the six report fonts enlarged by MeasureScale and
 * divides its results back. columnSpans splits the content width among the columns. PageBuilder
 * turns each text into a shortened one-line item on a ReportPage. layoutListReport computes the
 * heights of the bands once, then fills pages in order: title band, info block and captions on
 * every page, then as many rows as fit, then the footer where it fits after the last row. Page
 * numbers are added once the page count is known.
 */
#include "reports/ListReportLayout.h"

#include "store/Values.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <algorithm>
#include <array>

namespace ferlo {

namespace {

constexpr double Margin = 28.0;     // about 10 mm on every side
constexpr double CellPadding = 2.0; // between a column's edge and its text

// Texts are measured in a copy of their font enlarged by this factor and
// sized in pixels, so that widths follow the font's outlines rather than the
// hinting of a small screen size; the printed text is drawn at the printer's
// resolution, where the outlines are what counts.
constexpr double MeasureScale = 100.0;

QFont measuringFont(const QFont& font)
{
    QFont big(font);
    // A font sized in points measures at points × 100 pixels: a 9 pt font measures at 900 px, so a
    // width of 4500 px reads back as 45 pt. A font sized only in pixels uses its pixel size as
    // points, and a size below 1 is raised to 1.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : double(std::max(font.pixelSize(), 1));
    big.setPixelSize(std::max(1, qRound(points * MeasureScale)));
    big.setHintingPreference(QFont::PreferNoHinting);
    return big;
}

// Metrics of the report's fonts, in points.
class Measure {
public:
    // The array is built in the order heading, caption, cell, small cell, footer, bold. metrics()
    // indexes it by the role's numeric value, so the two orders must match.
    explicit Measure(const ReportFonts& fonts)
        : m_metrics{QFontMetricsF(measuringFont(fonts.heading)), QFontMetricsF(measuringFont(fonts.caption)),
                    QFontMetricsF(measuringFont(fonts.cell)), QFontMetricsF(measuringFont(fonts.smallCell)),
                    QFontMetricsF(measuringFont(fonts.footer)), QFontMetricsF(measuringFont(fonts.bold))}
    {
    }

    double lineHeight(ReportFontRole role) const { return metrics(role).height() / MeasureScale; }
    double width(ReportFontRole role, const QString& text) const
    {
        return metrics(role).horizontalAdvance(text) / MeasureScale;
    }
    QString elided(ReportFontRole role, const QString& text, double width) const
    {
        // A width of zero or less gives an empty text. Otherwise the text is cut at the right with
        // an ellipsis, the width scaled like the metrics.
        if (width <= 0)
            return QString();
        return metrics(role).elidedText(text, Qt::ElideRight, width * MeasureScale);
    }

private:
    const QFontMetricsF& metrics(ReportFontRole role) const { return m_metrics[static_cast<size_t>(role)]; }

    std::array<QFontMetricsF, 6> m_metrics;
};

// Printed on one line: line breaks inside a value become blanks.
QString oneLine(const QString& text)
{
    QString s = text;
    // CR LF is replaced first, so a Windows line break becomes one blank rather than two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// A column's left edge and width on the page, in points.
struct ColumnSpan {
    double left;
    double width;
};

// Widths are shares: each column gets its non-negative width over their sum. Widths 1, 2 and 1 on
// 539 points give 134.75, 269.5 and 134.75, laid left to right. A negative width counts as zero.
// When no width is positive, every column gets an equal share.
std::vector<ColumnSpan> columnSpans(const std::vector<ReportColumn>& columns, double left, double contentWidth)
{
    double total = 0;
    for (const ReportColumn& c : columns)
        total += std::max(c.width, 0.0);
    std::vector<ColumnSpan> spans;
    double x = left;
    for (const ReportColumn& c : columns) {
        const double share = total > 0 ? std::max(c.width, 0.0) / total : 1.0 / double(columns.size());
        spans.push_back({x, share * contentWidth});
        x += share * contentWidth;
    }
    return spans;
}

class PageBuilder {
public:
    // Keeps references to the Measure and the page, so both must outlive the builder.
    PageBuilder(const Measure& measure, ReportPage& page)
        : m_measure(measure)
        , m_page(page)
    {
    }

    // Places `text` in `rect`, shortened to the rect less the padding.
    void text(const QRectF& rect, const QString& text, ReportFontRole role, Qt::Alignment horizontal,
              double padding = CellPadding)
    {
        // Padding narrows only the sides; the text is centred vertically in the full height.
        const QRectF inner = rect.adjusted(padding, 0, -padding, 0);
        m_page.items.push_back(
            {inner, m_measure.elided(role, oneLine(text), inner.width()), role, horizontal | Qt::AlignVCenter});
    }

    void rule(double left, double right, double y) { m_page.rules.emplace_back(left, y, right, y); }

private:
    const Measure& m_measure;
    ReportPage& m_page;
};

} // namespace

const QFont& ReportFonts::font(ReportFontRole role) const
{
    switch (role) {
    case ReportFontRole::Heading:
        return heading;
    case ReportFontRole::Caption:
        return caption;
    case ReportFontRole::Cell:
        return cell;
    case ReportFontRole::SmallCell:
        return smallCell;
    case ReportFontRole::Footer:
        return footer;
    case ReportFontRole::Bold:
        // Bold, and any value outside the listed roles, falls through to the bold font.
        break;
    }
    return bold;
}

ReportFonts ReportFonts::standard()
{
    auto make = [](double points, bool isBold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(points);
        f.setBold(isBold);
        return f;
    };
    // Heading 14 pt bold; captions and the bold role 9 pt bold; cells and footer 9 pt; small cells
    // 7 pt.
    return {make(14, true), make(9, true), make(9, false), make(7, false), make(9, false), make(9, true)};
}

QSizeF a4PortraitPoints()
{
    // A4 in points, the unit of every coordinate in the layout.
    return QPageSize(QPageSize::A4).size(QPageSize::Point);
}

double reportTextWidth(const QFont& font, const QString& text)
{
    // The same measuring as Measure::width, for a single font, in points.
    return QFontMetricsF(measuringFont(font)).horizontalAdvance(text) / MeasureScale;
}

std::vector<ReportPage> layoutListReport(const ListReport& report, QSizeF pageSize, const ReportFonts& fonts,
                                         const QDateTime& printedAt)
{
    const Measure m(fonts);
    const double left = Margin;
    const double right = pageSize.width() - Margin;
    const double contentWidth = right - left;
    const std::vector<ColumnSpan> spans = columnSpans(report.columns, left, contentWidth);

    // Title band: the heading centred, print time and date at the right.
    const QString timeLabel = QStringLiteral("Saat :");
    const QString dateLabel = QStringLiteral("Tarih :");
    const QString timeText = printedAt.time().toString(QStringLiteral("HH:mm:ss"));
    const QString dateText = values::shortDate(printedAt.date());
    // The stamp has a label column as wide as the wider of the two bold labels, and a value column
    // as wide as the wider of the time and date texts. Each column has padding on both sides, and
    // the extra point separates them.
    const double stampLabelWidth =
        std::max(m.width(ReportFontRole::Bold, timeLabel), m.width(ReportFontRole::Bold, dateLabel)) + 2 * CellPadding;
    const double stampValueWidth =
        std::max(m.width(ReportFontRole::Cell, timeText), m.width(ReportFontRole::Cell, dateText)) + 2 * CellPadding;
    const double stampWidth = stampLabelWidth + stampValueWidth + 1;
    const double stampLine = m.lineHeight(ReportFontRole::Cell);
    const double titleHeight = std::max(m.lineHeight(ReportFontRole::Heading) * 1.2, 2 * stampLine);

    double infoLabelWidth = 0;
    for (const ReportInfoLine& line : report.infoLines)
        infoLabelWidth = std::max(infoLabelWidth, m.width(ReportFontRole::Bold, line.label) + 4 * CellPadding);
    // All info labels share one column: the widest bold label plus four paddings, capped at half
    // the content width. With no info lines the width stays 0.
    infoLabelWidth = std::min(infoLabelWidth, contentWidth / 2);
    const double infoLine = m.lineHeight(ReportFontRole::Cell) * 1.2;

    const double captionHeight = m.lineHeight(ReportFontRole::Caption) * 1.5;
    bool anySmall = false;
    for (const ReportColumn& c : report.columns)
        anySmall = anySmall || c.smallType;
    // A small-type column never makes rows shorter than a normal one; the taller line sets the
    // height.
    const double rowHeight =
        std::max(m.lineHeight(ReportFontRole::Cell), anySmall ? m.lineHeight(ReportFontRole::SmallCell) : 0.0) * 1.3;

    const double pageNumberHeight = m.lineHeight(ReportFontRole::Footer) * 1.2;
    // The page number fills the bottom of the content area; rows and footer must end 4 points
    // above it.
    const double pageNumberTop = pageSize.height() - Margin - pageNumberHeight;
    const double rowsBottom = pageNumberTop - 4;

    // Footer band: one line per footer line (at least one for the row count).
    const size_t footerLines = std::max(report.footer.size(), size_t(report.showRowCount ? 1 : 0));
    const double footerLineHeight =
        std::max(m.lineHeight(ReportFontRole::Footer), m.lineHeight(ReportFontRole::Bold)) * 1.4;
    // Two footer lines with a line height of 14 give 4 + 28 = 32 points. With neither footer lines
    // nor a row count, the band has no height.
    const double footerHeight = footerLines == 0 ? 0.0 : 4 + double(footerLines) * footerLineHeight;
    // Counts every row of the report, not only those on one page.
    const QString rowCountText = QStringLiteral("Kayıt Sayısı : %1").arg(report.rows.size());
    const double rowCountWidth =
        report.showRowCount ? m.width(ReportFontRole::Footer, rowCountText) + 2 * CellPadding : 0.0;
    double footerTextWidth = 0;
    for (const ReportFooterLine& line : report.footer) {
        const ReportFontRole role = line.bold ? ReportFontRole::Bold : ReportFontRole::Footer;
        footerTextWidth = std::max(footerTextWidth, m.width(role, line.text) + 2 * CellPadding);
    }
    // The footer's value column is as wide as its widest text, capped at half the content width.
    // The captions are right-aligned in the space between the row count and that column.
    footerTextWidth = std::min(footerTextWidth, contentWidth / 2);

    // Everything above the rows; returns where the rows begin.
    auto startPage = [&](PageBuilder& b) {
        double y = Margin;
        // The heading leaves stampWidth free on both sides, so it stays centred on the page while
        // clearing the stamp at the right.
        b.text(QRectF(left + stampWidth, y, contentWidth - 2 * stampWidth, titleHeight), report.heading,
               ReportFontRole::Heading, Qt::AlignHCenter);
        const double stampLeft = right - stampWidth;
        b.text(QRectF(stampLeft, y, stampLabelWidth, stampLine), timeLabel, ReportFontRole::Bold, Qt::AlignLeft);
        // The values form a block against the right margin but sit left-aligned inside it.
        b.text(QRectF(right - stampValueWidth, y, stampValueWidth, stampLine), timeText, ReportFontRole::Cell,
               Qt::AlignLeft);
        b.text(QRectF(stampLeft, y + stampLine, stampLabelWidth, stampLine), dateLabel, ReportFontRole::Bold,
               Qt::AlignLeft);
        b.text(QRectF(right - stampValueWidth, y + stampLine, stampValueWidth, stampLine), dateText,
               ReportFontRole::Cell, Qt::AlignLeft);
        y += titleHeight + 4;

        for (const ReportInfoLine& line : report.infoLines) {
            b.text(QRectF(left, y, infoLabelWidth, infoLine), line.label, ReportFontRole::Bold, Qt::AlignLeft);
            b.text(QRectF(left + infoLabelWidth, y, contentWidth - infoLabelWidth, infoLine), line.value,
                   ReportFontRole::Cell, Qt::AlignLeft);
            y += infoLine;
        }
        if (!report.infoLines.empty())
            y += 4;

        // The captions sit between two rules; the rows begin 2 points below the lower one.
        b.rule(left, right, y);
        for (size_t c = 0; c < spans.size(); ++c)
            b.text(QRectF(spans[c].left, y, spans[c].width, captionHeight), report.columns[c].caption,
                   ReportFontRole::Caption, report.columns[c].alignment & Qt::AlignHorizontal_Mask);
        y += captionHeight;
        b.rule(left, right, y);
        return y + 2;
    };

    auto placeRow = [&](PageBuilder& b, const QStringList& cells, double y) {
        for (size_t c = 0; c < spans.size(); ++c) {
            const ReportColumn& column = report.columns[c];
            // A row with fewer texts than columns leaves the rest blank; extra texts are ignored.
            const QString text = qsizetype(c) < cells.size() ? cells[qsizetype(c)] : QString();
            b.text(QRectF(spans[c].left, y, spans[c].width, rowHeight), text,
                   column.smallType ? ReportFontRole::SmallCell : ReportFontRole::Cell,
                   column.alignment & Qt::AlignHorizontal_Mask);
        }
    };

    auto placeFooter = [&](PageBuilder& b, double y) {
        // The rule sits 1 point below the last row, and the footer's texts start 4 points below
        // the row's end.
        b.rule(left, right, y + 1);
        y += 4;
        if (report.showRowCount)
            b.text(QRectF(left, y, rowCountWidth, footerLineHeight), rowCountText, ReportFontRole::Footer,
                   Qt::AlignLeft, 0);
        const double captionLeft = left + rowCountWidth + 4;
        const double captionRight = right - footerTextWidth - 4;
        for (const ReportFooterLine& line : report.footer) {
            const ReportFontRole role = line.bold ? ReportFontRole::Bold : ReportFontRole::Footer;
            b.text(QRectF(captionLeft, y, captionRight - captionLeft, footerLineHeight), line.caption, role,
                   Qt::AlignRight);
            b.text(QRectF(right - footerTextWidth, y, footerTextWidth, footerLineHeight), line.text, role,
                   Qt::AlignRight);
            y += footerLineHeight;
        }
    };

    std::vector<ReportPage> pages;
    size_t next = 0;
    bool footerPlaced = false;
    // Each pass makes one page. An empty report gives a single page with the header bands and the
    // footer.
    while (!footerPlaced) {
        ReportPage& page = pages.emplace_back();
        PageBuilder b(m, page);
        double y = startPage(b);
        const size_t first = next;
        // At least one row per page, however small the page.
        while (next < report.rows.size() && (y + rowHeight <= rowsBottom || next == first)) {
            placeRow(b, report.rows[next], y);
            y += rowHeight;
            ++next;
        }
        // The footer goes on the page with the last row if it fits there. Otherwise one more page
        // holds only the header bands and the footer, where next == first places it even if it
        // overflows, so the loop always ends.
        if (next == report.rows.size() && (y + footerHeight <= rowsBottom || next == first)) {
            if (footerHeight > 0)
                placeFooter(b, y);
            footerPlaced = true;
        }
    }

    // Page numbers wait until every page exists, since each shows the total, as in "Sayfa 2 / 3".
    const int pageCount = int(pages.size());
    for (int i = 0; i < pageCount; ++i) {
        PageBuilder b(m, pages[size_t(i)]);
        b.text(QRectF(left, pageNumberTop, contentWidth, pageNumberHeight),
               QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(pageCount), ReportFontRole::Footer, Qt::AlignHCenter);
    }
    return pages;
}

} // namespace ferlo
