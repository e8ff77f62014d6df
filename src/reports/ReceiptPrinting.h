#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <Qt>
#include <stdexcept>
#include <vector>

class QPrinter;

namespace ferlo {

// --- the receipt drawn as text on the default printer ----------------------

// A text placed on a receipt page, in the printer's device units.
struct PlacedReceiptText {
    QRectF rect;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    QFont font;
};
using ReceiptPageTexts = std::vector<PlacedReceiptText>;

// The font of the text receipt: Liberation Mono, 6 points.
QFont textReceiptFont();

// Lays out the text receipt's lines (one text: printed at x 35; five
// texts: the cells of a basket line, name 35-535 left, quantity 535-735
// centred, VAT 735-835 centred, unit price 835-1135 right, total 1135-1435
// right) one every 100 device units from y0 = 4 × h, h the line height.
// A line that would pass `pageHeight` starts a new page at y0, so no line
// is dropped.
std::vector<ReceiptPageTexts> layoutTextReceipt(const std::vector<QStringList>& lines, double lineHeight,
                                                double pageHeight, const QFont& font);

// Prints the text receipt on `printer` (the default printer, or a PDF file
// in tests); h is round(0.8 × the height of "I") at the printer's
// resolution. Raises when the printer cannot be opened.
void printTextReceipt(QPrinter& printer, const std::vector<QStringList>& lines);

// --- the receipt of the "Fis.prv" layout ------------------------------------

// "Fis.prv": a JSON layout of the receipt, in millimetres:
//   {"page": {"width": 80, "height": 200},
//    "font": {"family": "Liberation Sans", "size": 8},
//    "header": {"height": 40, "items": [ITEM, ...]},
//    "line":   {"height": 5,  "items": [...]},
//    "footer": {"height": 30, "items": [...]}}
// ITEM: {"x": 0, "y": 0, "width": 80, "height": 5, "text": "Fiş No : {FisNo}",
//        "align": "left" | "center" | "right", "bold": false, "size": 8}
// "{Name}" is replaced by the field of that name: the receipt header's
// fields in the header and footer, the basket line's fields in the line
// band. The header band starts the first page, a line band follows per
// basket line, the footer ends the receipt; a band that does not fit on the
// page starts the next one.
struct ReceiptLayoutItem {
    QRectF rect; // mm within its band
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
    double size = 0; // points; 0: the layout's font size
};
struct ReceiptLayoutBand {
    double height = 0; // mm
    std::vector<ReceiptLayoutItem> items;
};
struct ReceiptLayout {
    QSizeF page; // mm
    QString fontFamily = QStringLiteral("Liberation Sans");
    double fontSize = 8;
    ReceiptLayoutBand header, line, footer;
};

// The file cannot be read as a layout (not JSON, no page size, no line
// band, a band of negative height).
class ReceiptLayoutUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the layout from JSON text; raises ReceiptLayoutUnreadable.
ReceiptLayout parseReceiptLayout(const QByteArray& json);
// Reads the layout file; raises ReceiptLayoutUnreadable when it cannot be
// read or parsed.
ReceiptLayout readReceiptLayout(const QString& path);

// A text of the layout placed on a page, in mm from the paper's corner.
struct PlacedLayoutText {
    QRectF rect;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
    double size = 0;
};
using LayoutPage = std::vector<PlacedLayoutText>;

std::vector<LayoutPage> layoutTemplateReceipt(const ReceiptLayout& layout, const QHash<QString, QString>& header,
                                              const std::vector<QHash<QString, QString>>& lines);

// Prints the layout's receipt on `printer`, its paper the layout's page,
// all pages, one copy, without preview. Raises when the printer cannot be
// opened.
void printTemplateReceipt(QPrinter& printer, const ReceiptLayout& layout, const QHash<QString, QString>& header,
                          const std::vector<QHash<QString, QString>>& lines);

} // namespace ferlo
