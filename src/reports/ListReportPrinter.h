#pragma once

#include "reports/ListReport.h"
#include "reports/ListReportLayout.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace ferlo {

// Sets `printer` to A4 portrait with no margins, painting from the paper's
// corner, as the list reports are laid out.
void setupListReportPrinter(QPrinter& printer);

// Paints laid-out pages on `printer` through `painter` (begun on it), one
// printer page per report page. Raises when the printer refuses a new page.
void paintListReport(QPainter& painter, QPrinter& printer, const std::vector<ReportPage>& pages,
                     const ReportFonts& fonts = ReportFonts::standard());

// Writes the report as an A4 portrait PDF file. False when the file cannot
// be written.
bool printListReportToPdf(const ListReport& report, const QString& pdfPath,
                          const QDateTime& printedAt = QDateTime::currentDateTime());

// Shows the report in a modal print preview (A4 portrait), from which the
// user zooms and prints. `exec` shows the dialog modally (the program's one
// place for modal windows); empty means QDialog::exec. A failure to lay out
// or paint closes the preview and raises to the caller.
void previewListReport(const ListReport& report, QWidget* parent, const std::function<int(QDialog&)>& exec = {},
                       const QDateTime& printedAt = QDateTime::currentDateTime());

} // namespace ferlo
