/*
 * Prints the fixed text lines of a blank promissory note on a printer, and paints a scaled, framed
 * copy of them for a print preview. Both paths go through drawNote, which places each line at x
 * LineX and at one line step plus the line's offset. SetBlankNotePrinterSetup fills a process-wide
 * hook, and PrintBlankPromissoryNote applies it to the printer before painting starts; the preview
 * prepares its printer with the list-report setup instead. Failures in either path are caught and
 * reported through the shell, not passed on.
 */
#include "cheques_instalments/windows/BlankPromissoryNote.h"

#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

namespace ferlo {

namespace {

std::function<void(QPrinter&)>& printerSetup()
{
    // Empty until SetBlankNotePrinterSetup is called; an empty function is skipped by the print.
    static std::function<void(QPrinter&)> setup;
    return setup;
}

constexpr int LineX = 450;

// The line step for a text height of "I".
int lineStep(int textHeight)
{
    // Worked example: a text height of 38 gives lround(45.6) = 46, so the step is 184. A height of
    // 75 gives 90, so the step is 360.
    return 4 * int(std::lround(1.2 * textHeight));
}

// Draws every line of the note with the painter's font, the first at one
// line step from the top.
void drawNote(QPainter& painter, int textHeight)
{
    const int step = lineStep(textHeight);
    for (const BlankNoteLine& line : BlankPromissoryNoteLines())
        painter.drawText(LineX, step + line.offset, line.text);
}

QFont noteFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    // The Monospace hint lets Qt substitute another fixed-pitch family when the named one is
    // missing, which keeps the dotted columns aligned.
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

const std::vector<BlankNoteLine>& BlankPromissoryNoteLines()
{
    // Built once. The empty entry draws nothing but holds its place in the offsets.
    // PaintBlankNotePage takes the last entry's offset as the note's depth, so a new line must go
    // last with the largest offset.
    static const std::vector<BlankNoteLine> lines = {
        {0, QStringLiteral("       Vade            Ödeme Tarihi          Türk Lirası           Kuruş             No")},
        {120, QString()},
        {240, QStringLiteral(".................    ................     .................      .........        ........")},
        {410, QStringLiteral("İşbu emre muharrer senedim ........ mukabilinde ................................ tarihinde")},
        {580, QStringLiteral("Bay .............................................................. veyahut emrühavale ....")},
        {750, QStringLiteral("yukarıda yazılı yalnız ...................................... T.Lirası ............. Kuruş")},
        {920, QStringLiteral("ödeyeceği ............ bedeli ............... ahzolunmuştur.İşbu bono vadesinde ödenmediği")},
        {1090, QStringLiteral("taktirde mütakip bonoların da muacceliyet kesbedeceğini, ihtilaf vukuunda ................")},
        {1260, QStringLiteral("mahkemelerin selahiyetini şimdiden kabul eyleri...... okudu......")},
        {1480, QStringLiteral("İsim             :..................................")},
        {1650, QStringLiteral("Adresi           :..................................")},
        {1820, QStringLiteral("....................................................")},
        {1990, QStringLiteral("T.C. Kimlik No   :..................................")},
        {2160, QStringLiteral("Vergi D. Hes. No.:..................................")},
        {2330, QStringLiteral("KEFİL            :..................................")},
        {2500, QStringLiteral("T.C. Kimlik No   :..................................")},
        {2670, QStringLiteral("Vergi D. Hes. No.:..................................    Düz. Tarihi: ...../...../.........")},
    };
    return lines;
}

void PrintBlankPromissoryNote(Shell& shell)
{
    try {
        shell.session().LoadSettingsRecord();
        QPrinter printer;
        if (printerSetup())
            printerSetup()(printer);
        QPainter painter;
        // A printer that will not open throws into the catch below, which shows the warning and
        // reports the error.
        if (!painter.begin(&printer))
            throw std::runtime_error("The printer could not be opened for the blank note.");
        QFont font = noteFont();
        font.setPointSize(9);
        painter.setFont(font);
        // The height is measured against the printer, so the line step follows that device's
        // resolution.
        drawNote(painter, QFontMetrics(font, &printer).height());
        if (!painter.end())
            throw std::runtime_error("The blank note could not be finished on the printer.");
    } catch (const std::exception& e) {
        Warning(QStringLiteral("Senet Yazdırılamıyor"), shell.mainWidget());
        shell.ReportError(QStringLiteral("1bssy_"), e);
    }
}

void PaintBlankNotePage(QPainter& painter, double dotsPerInch)
{
    // The note is laid out as on a 600 dpi printer (9 points = 75 pixels)
    // and scaled into the picture's area.
    QFont font = noteFont();
    // At 600 dpi, 9 points is 9 / 72 × 600 = 75 pixels.
    font.setPixelSize(75);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const BlankNoteLine& line : BlankPromissoryNoteLines())
        widest = std::max(widest, metrics.horizontalAdvance(line.text));
    // LineX is counted on both sides of the widest line, giving a left and right margin of equal
    // size.
    const double noteWidth = 2 * LineX + widest;
    // Depth from the first baseline down to the last line's offset, plus two text heights below
    // that baseline.
    const double noteHeight = lineStep(metrics.height()) + BlankPromissoryNoteLines().back().offset + 2 * metrics.height();
    // Worked example: on a 1200 dpi device the area is 740 × 12.5 = 9250 by 462 × 12.5 = 5775
    // device pixels.
    const QRectF area(0, 0, BlankNotePictureWidth * dotsPerInch / 96, BlankNotePictureHeight * dotsPerInch / 96);
    // The smaller factor keeps the note's proportions, and the translate below centres it along
    // the other axis.
    const double scale = std::min(area.width() / noteWidth, area.height() / noteHeight);

    painter.save();
    // A pen of width 0 is cosmetic, one device pixel wide. The frame is drawn before the scale, in
    // device units, and the −1 adjustment keeps its right and bottom edges inside the area.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.translate((area.width() - noteWidth * scale) / 2, (area.height() - noteHeight * scale) / 2);
    painter.scale(scale, scale);
    painter.setFont(font);
    drawNote(painter, metrics.height());
    // Undoes the translate, scale and font so the caller's painter is left as it was.
    painter.restore();
}

void PreviewBlankPromissoryNote(Shell& shell)
{
    try {
        QPrinter printer(QPrinter::HighResolution);
        setupListReportPrinter(printer);
        QPrintPreviewDialog preview(&printer, shell.mainWidget());
        preview.setWindowTitle(QStringLiteral("Boş Senet"));
        // The lambda repaints the page every time the dialog asks, for example after a page setup
        // change.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [](QPrinter* target) {
            QPainter painter(target);
            PaintBlankNotePage(painter, target->resolution());
        });
        ExecModal(preview);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1bsgos_"), e);
    }
}

void SetBlankNotePrinterSetup(std::function<void(QPrinter&)> setup)
{
    // Passing an empty function brings back the plain default-printer print.
    printerSetup() = std::move(setup);
}

} // namespace ferlo
