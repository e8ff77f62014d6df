#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace ferlo {

class Shell;

// The blank promissory note ("Boş Senet"): its lines, printed on the
// default printer, and its picture on an A4 preview page.

struct BlankNoteLine {
    int offset; // below the first line, in printer units
    QString text;
};
const std::vector<BlankNoteLine>& BlankPromissoryNoteLines();

// The size of the note's picture on the preview page, in pixels at 96 dpi,
// from the page's top-left corner.
inline constexpr double BlankNotePictureWidth = 740;
inline constexpr double BlankNotePictureHeight = 462;

// PrintBlankPromissoryNote: the settings record read again, then the lines
// on the default printer in Liberation Mono 9 at x 450, the first at one
// line step (4 × the rounded 1.2 × the height of "I") and the others at
// their offsets below it. A failure: "Senet Yazdırılamıyor" and the error
// report.
void PrintBlankPromissoryNote(Shell& shell);

// Paints the A4 page of the preview on `painter`, whose device has
// `dotsPerInch`: the note drawn from its lines, framed, in the 740 × 462
// area at the top left; nothing else.
void PaintBlankNotePage(QPainter& painter, double dotsPerInch);
// The preview ("Boş Senet Yazdır", Ctrl+6), shown modally.
void PreviewBlankPromissoryNote(Shell& shell);

// Prepares the printer of the note before the print (a test writes it to a
// file); unset, the default printer is used as it is.
void SetBlankNotePrinterSetup(std::function<void(QPrinter&)> setup);

} // namespace ferlo
