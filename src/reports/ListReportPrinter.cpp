/*
 * Turns a ListReport into printed pages. paintOn lays the report out on the printer's full paper
 * size in points with the standard fonts, then paintListReport scales each page's rules and texts
 * to device pixels and paints them, one printer page per layout page. setupListReportPrinter has
 * to run first, so that the paper is A4 portrait with zero margins and full-page painting, which
 * matches the layout's coordinates. printListReportToPdf turns any failure into false.
 * previewListReport keeps a failure raised during the dialog's paint signal and rethrows it after
 * the dialog returns.
 */
#include "reports/ListReportPrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>
#include <stdexcept>

namespace ferlo {

namespace {

// Lays the report out for the printer's paper and paints it.
void paintOn(QPrinter& printer, const ListReport& report, const QDateTime& printedAt)
{
    const ReportFonts fonts = ReportFonts::standard();
    // The full paper rect is used rather than the paint rect because the layout measures from the
    // paper's corner.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const std::vector<ReportPage> pages = layoutListReport(report, paper, fonts, printedAt);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer could not be opened for the report.");
    // The painter is ended before the error goes on, so painting on the printer is closed on every
    // path out of this function.
    try {
        paintListReport(painter, printer, pages, fonts);
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end())
        throw std::runtime_error("The report could not be finished on the printer.");
}

} // namespace

void setupListReportPrinter(QPrinter& printer)
{
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    printer.setFullPage(true);
}

void paintListReport(QPainter& painter, QPrinter& printer, const std::vector<ReportPage>& pages,
                     const ReportFonts& fonts)
{
    // Layout points to device pixels; fonts keep their point sizes, which the
    // painter resolves at the printer's resolution.
    const double scale = printer.resolution() / 72.0;
    // With full-page painting the device origin is the paper's corner and origin stays (0, 0).
    // Otherwise the origin is moved back by the margin so that layout points still count from the
    // paper.
    QPointF origin;
    if (!printer.fullPage())
        origin = -QPointF(printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    // Scales a layout rect to device pixels. At 1200 dpi the scale is 1200 / 72 ≈ 16.67, so a rect
    // at x 10 points lands at about x 166.7 pixels.
    auto toDevice = [&](const QRectF& r) {
        return QRectF(origin.x() + r.x() * scale, origin.y() + r.y() * scale, r.width() * scale,
                      r.height() * scale);
    };

    for (size_t i = 0; i < pages.size(); ++i) {
        // The first page is already open once the painter has begun, so only the pages after it
        // need newPage.
        if (i > 0 && !printer.newPage())
            throw std::runtime_error("The printer refused a new page of the report.");
        const ReportPage& page = pages[i];

        // save/restore keeps this page's pen and font changes out of the caller's painter state.
        painter.save();
        // Rules are 0.5 points wide, turned into device pixels.
        painter.setPen(QPen(Qt::black, 0.5 * scale));
        for (const QLineF& rule : page.rules)
            painter.drawLine(QLineF(origin + rule.p1() * scale, origin + rule.p2() * scale));
        painter.setPen(Qt::black);
        for (const ReportTextItem& item : page.items) {
            painter.setFont(fonts.font(item.role));
            painter.drawText(toDevice(item.rect), int(item.alignment) | Qt::TextSingleLine, item.text);
        }
        painter.restore();
    }
}

bool printListReportToPdf(const ListReport& report, const QString& pdfPath, const QDateTime& printedAt)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setDocName(report.title);
    setupListReportPrinter(printer);
    try {
        paintOn(printer, report, printedAt);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void previewListReport(const ListReport& report, QWidget* parent, const std::function<int(QDialog&)>& exec,
                       const QDateTime& printedAt)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    setupListReportPrinter(printer);

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);

    // Exceptions must not cross Qt's signal delivery: keep the first one,
    // close the preview and raise it once the dialog has returned.
    std::exception_ptr failure;
    // paintRequested can fire again. After a first failure, later requests paint nothing. reject
    // is queued rather than called so that it runs after the signal handler has returned.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        if (failure)
            return;
        try {
            paintOn(*target, report, printedAt);
        } catch (...) {
            failure = std::current_exception();
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });

    if (exec)
        exec(dialog);
    else
        dialog.exec();
    // exec has returned by now, after the queued reject as well, so failure holds the first error,
    // if any.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ferlo
