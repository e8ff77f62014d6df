#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

namespace ferlo {

// One column of a list report: its caption, its share of the line's width
// (relative to the other columns) and how its texts sit in the cell.
struct ReportColumn {
    QString caption;
    double width = 1.0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool smallType = false; // the column's cells in the small (7-point) type
};

// A label and its value in the block printed under the heading (the account
// or stock card a report is about).
struct ReportInfoLine {
    QString label;
    QString value;
};

// A line of the band after the last row, e.g. "Toplam Tutar =" and
// "1.234,56 ₺".
struct ReportFooterLine {
    QString caption;
    QString text;
    bool bold = false;
};

// What a list report prints: everything is display text, formatted by the
// caller (amounts with the currency text, dates, quantities).
struct ListReport {
    QString title;   // the name of the report (preview window, document)
    QString heading; // printed in the title band of every page
    std::vector<ReportInfoLine> infoLines;
    std::vector<ReportColumn> columns;
    std::vector<QStringList> rows; // one text per column
    std::vector<ReportFooterLine> footer;
    bool showRowCount = false; // "Kayıt Sayısı : N" at the left of the footer
};

} // namespace ferlo
