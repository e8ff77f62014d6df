#pragma once

#include "reports/ListReport.h"

#include <QDateTime>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace ferlo {

// Which font of the report a text is printed in.
enum class ReportFontRole { Heading, Caption, Cell, SmallCell, Footer, Bold };

// The fonts of a list report, sized in points.
struct ReportFonts {
    QFont heading;
    QFont caption;
    QFont cell;
    QFont smallCell;
    QFont footer;
    QFont bold;

    const QFont& font(ReportFontRole role) const;

    // Liberation Sans: heading 14 bold, captions 9 bold, cells 9, small
    // cells 7, footer 9, bold 9 bold.
    static ReportFonts standard();
};

// A text placed on a page; the rect is in points from the paper's top left
// corner and the text is already shortened to fit it.
struct ReportTextItem {
    QRectF rect;
    QString text;
    ReportFontRole role = ReportFontRole::Cell;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

struct ReportPage {
    std::vector<ReportTextItem> items;
    std::vector<QLineF> rules; // thin separating lines, in points
};

// The A4 portrait paper in points.
QSizeF a4PortraitPoints();

// Lays the report out on pages of `pageSize` (points). Every page has the
// title band (heading, "Saat :" and "Tarih :" of `printedAt` at the right,
// the info lines), the column captions and the page number ("Sayfa N / M");
// the rows follow in order, as many as fit, and the footer band comes after
// the last row (on a page of its own when it does not fit under it).
std::vector<ReportPage> layoutListReport(const ListReport& report, QSizeF pageSize, const ReportFonts& fonts,
                                         const QDateTime& printedAt);

// Width of `text` in `font`, in points.
double reportTextWidth(const QFont& font, const QString& text);

} // namespace ferlo
