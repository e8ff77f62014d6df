#pragma once

#include "quick_sale/Till.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ferlo {

struct PostedQuickSale;

// The receipt's texts.
namespace ReceiptText {
inline const QString PortMissing = QStringLiteral(
    "Bu Fiş Türünün Yazdırılabilmesi İçin Bilgisayarınızda\rCOM Port Olması Gerekmektedir.\rCOM Port "
    "Bulunamadı!\r\r\"Ayarlar->Çalışma Ayarları->Hızlı Satış->Fiş Türü\"\rBölümünden Başa Bir Fiş Türünü Seçiniz");
inline const QString TemplateMissing = QStringLiteral("\"Fis.prv\" Dosyası Bulunamadı. Fiş Yazdırılamıyor!");
inline const QString TemplateUnreadable = QStringLiteral("\"Fis.prv\" Dosyası Okunamadı. Fiş Yazdırılamıyor!");
inline const QString TemplateFile = QStringLiteral("Fis.prv");
} // namespace ReceiptText

// The receipt of the sale just posted (MemHizliSatisFis with the basket),
// taken before the basket is cleared. An informational slip: it claims no
// fiscal status.
struct QuickSaleReceipt {
    ReceiptCompany company;
    QString MusteriAdi;
    int FisNo = 0;          // set when printed
    QString TahsilatTuru;   // the payment kind
    qint64 BelgeNo = 0;     // the document code
    QString ParaBirimi;     // the currency text
    QString Kasiyer;        // the cashier's full name
    std::optional<Money> NakitAlinanPara, ParaUstu, ParcaliNakitAlinanPara, ParcaliKKartindanCekilen;
    Money genel_toplam;
    std::vector<TBasketLine> lines;
    QDateTime printedAt;    // "Tarih Saat:" as dd.MM.yyyy HH:mm:ss
};

QuickSaleReceipt MakeQuickSaleReceipt(const Till& till, const PostedQuickSale& sale, const QString& customer,
                                      const QString& cashier, const QString& currency,
                                      const QDateTime& now = QDateTime::currentDateTime());

// The name of a basket line on the receipt: cut to at most 19 bytes of
// UTF-8 at a whole character, then, when shorter than 18 characters,
// filled with dots to 18 characters (the dots of a name with Turkish
// letters may take it past 19 bytes; its letters never).
QString receiptName(const QString& name);
// A number field of `width` characters: the plain number cut to the width
// but never into its whole part (12345 stays whole, 125,75 in four is
// "125,"); padded with blanks on the right when `pad`.
QString receiptNumber(const QString& plain, int width, bool pad);
// The five fields of a basket line: name, quantity, VAT rate, unit price,
// line total.
QStringList receiptLineFields(const TBasketLine& line);

// Type 0: the plain-text receipt as UTF-8 with CR LF line ends, no
// byte-order mark.
QByteArray PlainTextReceipt(const QuickSaleReceipt& receipt);

// Type 2: the receipt's lines for the text printer; a line of one text is
// printed as it is, a line of five texts in the five cells of a basket line.
std::vector<QStringList> TextPrinterReceipt(const QuickSaleReceipt& receipt);

// Type 1: the header fields (MemHizliSatisFis by field name, as display
// text) and one field set per basket line (its field names, and "Miktar",
// "BirimFiyat", "Toplam" as plain numbers), for the "Fis.prv" layout.
QHash<QString, QString> TemplateReceiptHeader(const QuickSaleReceipt& receipt);
std::vector<QHash<QString, QString>> TemplateReceiptLines(const QuickSaleReceipt& receipt);

// Raised by ReceiptPrinters::printTemplate when "Fis.prv" cannot be read as
// a layout.
class ReceiptTemplateUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the window prints each type.
struct ReceiptPrinters {
    // Type 0: the bytes to the port [HS] YP; false when it cannot be opened
    // or takes nothing (the error in `error`).
    std::function<bool(const QByteArray& bytes, QString* error)> writePort;
    // Type 1: whether "Fis.prv" is in the program folder; then the print,
    // which raises ReceiptTemplateUnreadable when the file cannot be read
    // as a layout (any other failure is the printer's).
    std::function<bool()> templateExists;
    std::function<void(const QHash<QString, QString>& header, const std::vector<QHash<QString, QString>>& lines)>
        printTemplate;
    // Type 2: the lines on the default printer.
    std::function<void(const std::vector<QStringList>& lines)> printText;
};

// What the window shows after the print (empty texts: nothing).
struct ReceiptPrintResult {
    bool printed = false;
    QString information; // ReceiptText::PortMissing
    QString warning;     // ReceiptText::TemplateMissing / TemplateUnreadable
    QString error;       // for the error report
};

// PrintQuickSaleReceipt by [HS] FT: 0 plain text to the port, 1 the
// "Fis.prv" layout, 2 text on the default printer, any other value
// nothing. The receipt counter grows before each receipt printed and gives
// its "Fiş No"; at the end the split parts are emptied (not when "Fis.prv"
// is missing). A failure is returned, never raised: the sale stays posted.
ReceiptPrintResult PrintQuickSaleReceipt(Till& till, QuickSaleReceipt receipt, int type,
                                         const ReceiptPrinters& printers);

} // namespace ferlo
