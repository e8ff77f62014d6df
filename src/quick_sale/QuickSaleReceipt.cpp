/*
 * Builds a snapshot of a just-posted quick sale from the till's basket and renders it three ways.
 * It can produce UTF-8 bytes with CR LF line ends for a port, rows of one or five cells for a text
 * printer, or field-name-to-text maps for the "Fis.prv" layout. The plain and printer renderings
 * share the header and total blocks, which differ only in rule width and labels. Basket lines go
 * through receiptLineFields in both. PrintQuickSaleReceipt picks the rendering by type and takes
 * the next counter value as Fiş No before rendering. It turns failures into a ReceiptPrintResult
 * and then empties the basket's split cash and card parts.
 */
#include "quick_sale/QuickSaleReceipt.h"

#include "quick_sale/QuickSalePosting.h"

#include <exception>

namespace ferlo {

namespace {

const QString kRule = QStringLiteral("-------------------------------");
const QString kWideRule = QStringLiteral("---------------------------------------------- ");

QString optionalPlain(const std::optional<Money>& value)
{
    // An absent amount becomes empty text, so its receipt line shows only the label and the
    // currency.
    return value ? plainNumber(*value) : QString();
}

QString dateTimeText(const QDateTime& at)
{
    return at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// The header lines both text types share: the company, the document, the
// customer and the time.
QStringList headerLines(const QuickSaleReceipt& r)
{
    // The "Fiş No" line reads FisNo, which MakeQuickSaleReceipt leaves at 0; only
    // PrintQuickSaleReceipt sets it before rendering.
    return {r.company.SirketUnvan,
            r.company.SirketAdres,
            r.company.il + QStringLiteral(" / ") + r.company.ilce,
            r.company.SirketVergiDairesi + QStringLiteral(" VD : ") + r.company.SirketVergiNo,
            QStringLiteral("Belge No : ") + QString::number(r.BelgeNo),
            QStringLiteral("Belge Türü : ") + r.TahsilatTuru,
            QStringLiteral("Fiş No : ") + QString::number(r.FisNo),
            QStringLiteral("Müşteri : ") + r.MusteriAdi,
            QStringLiteral("Tarih Saat:") + dateTimeText(r.printedAt)};
}

// The total, the tender and the split, each block closed by `rule`.
QStringList totalLines(const QuickSaleReceipt& r, const QString& rule, const QString& tendered,
                       const QString& change, const QString& cash, const QString& card)
{
    const QString currency = QLatin1Char(' ') + r.ParaBirimi;
    // The total uses the Money display form with the currency, while the payment lines below use
    // the plain number followed by " " and the currency.
    QStringList lines{rule, QStringLiteral("Fiş Toplamı = ") + r.genel_toplam.toDisplay(r.ParaBirimi), rule};
    // The tender block appears only when a cash amount was taken; its change line still prints
    // when ParaUstu is absent, as a label, a blank and the currency.
    if (r.NakitAlinanPara)
        lines << tendered + plainNumber(*r.NakitAlinanPara) + currency
              << change + optionalPlain(r.ParaUstu) + currency << rule;
    // The split block is chosen by the payment kind alone, not by whether the split parts hold
    // values.
    if (r.TahsilatTuru == QuickSaleKind::NakitKKarti)
        lines << cash + optionalPlain(r.ParcaliNakitAlinanPara) + currency
              << card + optionalPlain(r.ParcaliKKartindanCekilen) + currency << rule;
    lines << QStringLiteral("Kasiyer : ") + r.Kasiyer << QStringLiteral("Bizi Tercih Ettiğiniz İçin")
          << QStringLiteral("Teşekkür Ederiz.");
    return lines;
}

} // namespace

// FisNo stays 0 here. The split parts must be read from the basket now, because
// PrintQuickSaleReceipt resets them after printing.
QuickSaleReceipt MakeQuickSaleReceipt(const Till& till, const PostedQuickSale& sale, const QString& customer,
                                      const QString& cashier, const QString& currency, const QDateTime& now)
{
    QuickSaleReceipt r;
    r.company = till.company;
    r.MusteriAdi = customer;
    r.TahsilatTuru = sale.kind;
    r.BelgeNo = sale.code;
    r.ParaBirimi = currency;
    r.Kasiyer = cashier;
    r.NakitAlinanPara = till.basket.AlinanPara;
    r.ParaUstu = till.basket.ParaUstu;
    r.ParcaliNakitAlinanPara = till.basket.nakit;
    r.ParcaliKKartindanCekilen = till.basket.kkarti;
    r.genel_toplam = sale.total;
    r.lines = till.basket.lines;
    r.printedAt = now;
    return r;
}

QString receiptName(const QString& name)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is taken as one step so it is never split; a high surrogate in the last
        // position is taken alone.
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray next = name.mid(i, length).toUtf8();
        // For example, ten 'Ş' (two UTF-8 bytes each) stop after nine at 18 bytes, since a tenth
        // would make 20. Those nine characters are then dotted to 18.
        if (bytes.size() + next.size() > 19)
            break;
        bytes += next;
        i += length;
    }
    // Filled by characters, so that the columns after it line up on paper.
    QString text = QString::fromUtf8(bytes);
    // Counts UTF-16 units, so the dots can push the UTF-8 length past 19 bytes.
    while (text.size() < 18)
        text += QLatin1Char('.');
    return text;
}

QString receiptNumber(const QString& plain, int width, bool pad)
{
    // The comma is the decimal separator of the plain text. For "125,75" at width 4, the whole
    // part ends at 3, so left(max(4,3)) gives "125,". For "12345", whole is 5 and the text stays
    // whole.
    const qsizetype comma = plain.indexOf(QLatin1Char(','));
    const qsizetype whole = comma < 0 ? plain.size() : comma;
    QString text = plain.left(std::max<qsizetype>(width, whole));
    // With pad, "7" at width 4 becomes "7   "; without pad, a short number keeps its length.
    if (pad && text.size() < width)
        text = text.leftJustified(width, QLatin1Char(' '));
    return text;
}

QStringList receiptLineFields(const TBasketLine& line)
{
    // A missing quantity or price prints as the plain number of a default value. The total is the
    // last column and is never padded.
    return {receiptName(line.StokAdi), receiptNumber(plainNumber(line.Miktar.value_or(Quantity())), 4, true),
            receiptNumber(QString::number(line.KdvOrani), 2, true),
            receiptNumber(plainNumber(line.BirimFiyat.value_or(Money())), 4, true),
            receiptNumber(plainNumber(line.Toplam), 20, false)};
}

QByteArray PlainTextReceipt(const QuickSaleReceipt& r)
{
    // With the CR LF appended below, this first element gives three line ends before the header.
    QStringList lines{QStringLiteral("\r\n\r\n")};
    lines << headerLines(r) << kRule << QStringLiteral("--------Ürün--------Mik--K--BF--Top.");
    for (const TBasketLine& line : r.lines)
        lines << receiptLineFields(line).join(QLatin1Char(' '));
    lines << totalLines(r, kRule, QStringLiteral("Nakit Alınan Para ="), QStringLiteral("Para Üstü         ="),
                        QStringLiteral("Nakit Alınan        ="), QStringLiteral("K.Kartından Çekilen ="));
    // Seven lines of one blank each follow the closing text.
    for (int i = 0; i < 7; ++i)
        lines << QStringLiteral(" ");
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

std::vector<QStringList> TextPrinterReceipt(const QuickSaleReceipt& r)
{
    std::vector<QStringList> out;
    // Every text added this way becomes a one-cell row; only basket lines are pushed as five-cell
    // rows.
    auto add = [&](const QStringList& texts) {
        for (const QString& t : texts)
            out.push_back({t});
    };
    add(headerLines(r));
    add({kWideRule, QStringLiteral("       Ürün      Miktar Kdv  BirimFiyat  Toplam")});
    for (const TBasketLine& line : r.lines)
        out.push_back(receiptLineFields(line));
    add(totalLines(r, kWideRule, QStringLiteral("Nakit Alınan Para ="), QStringLiteral("Para Üstü         ="),
                   QStringLiteral("Nakit Alınan Para        ="), QStringLiteral("K.Kartından Çekilen Para =")));
    add({QString(), QString()});
    return out;
}

QHash<QString, QString> TemplateReceiptHeader(const QuickSaleReceipt& r)
{
    // Money fields are plain numbers, while genel_toplam carries the display form with currency;
    // the date and time are split into separate keys.
    return {{QStringLiteral("SirketUnvan"), r.company.SirketUnvan},
            {QStringLiteral("SirketAdres"), r.company.SirketAdres},
            {QStringLiteral("il"), r.company.il},
            {QStringLiteral("ilce"), r.company.ilce},
            {QStringLiteral("SirketVergiDairesi"), r.company.SirketVergiDairesi},
            {QStringLiteral("SirketVergiNo"), r.company.SirketVergiNo},
            {QStringLiteral("MusteriAdi"), r.MusteriAdi},
            {QStringLiteral("FisNo"), QString::number(r.FisNo)},
            {QStringLiteral("TahsilatTuru"), r.TahsilatTuru},
            {QStringLiteral("BelgeNo"), QString::number(r.BelgeNo)},
            {QStringLiteral("ParaBirimi"), r.ParaBirimi},
            {QStringLiteral("Kasiyer"), r.Kasiyer},
            {QStringLiteral("NakitAlinanPara"), optionalPlain(r.NakitAlinanPara)},
            {QStringLiteral("ParaUstu"), optionalPlain(r.ParaUstu)},
            {QStringLiteral("ParcaliKKartindanCekilen"), optionalPlain(r.ParcaliKKartindanCekilen)},
            {QStringLiteral("ParcaliNakitAlinanPara"), optionalPlain(r.ParcaliNakitAlinanPara)},
            {QStringLiteral("genel_toplam"), r.genel_toplam.toDisplay(r.ParaBirimi)},
            {QStringLiteral("Tarih"), r.printedAt.toString(QStringLiteral("dd.MM.yyyy"))},
            {QStringLiteral("Saat"), r.printedAt.toString(QStringLiteral("HH:mm:ss"))}};
}

std::vector<QHash<QString, QString>> TemplateReceiptLines(const QuickSaleReceipt& r)
{
    std::vector<QHash<QString, QString>> rows;
    // An absent Indirim gives empty text, whereas an absent Miktar or BirimFiyat falls back to a
    // default value's number.
    for (const TBasketLine& line : r.lines)
        rows.push_back({{QStringLiteral("StokNo"), QString::number(line.StokNo)},
                        {QStringLiteral("StokAdi"), line.StokAdi},
                        {QStringLiteral("Miktar"), plainNumber(line.Miktar.value_or(Quantity()))},
                        {QStringLiteral("Birim"), line.Birim},
                        {QStringLiteral("BirimFiyat"), plainNumber(line.BirimFiyat.value_or(Money()))},
                        {QStringLiteral("Indirim"), line.Indirim ? plainNumber(*line.Indirim) : QString()},
                        {QStringLiteral("KdvOrani"), QString::number(line.KdvOrani)},
                        {QStringLiteral("SatisKdv"), line.SatisKdv},
                        {QStringLiteral("Toplam"), plainNumber(line.Toplam)}});
    return rows;
}

ReceiptPrintResult PrintQuickSaleReceipt(Till& till, QuickSaleReceipt receipt, int type,
                                         const ReceiptPrinters& printers)
{
    ReceiptPrintResult result;
    // This check runs before the counter grows, so a missing layout uses no receipt number. Its
    // early return also leaves the split parts in place.
    if (type == 1 && !(printers.templateExists && printers.templateExists())) {
        result.warning = ReceiptText::TemplateMissing;
        return result;
    }
    try {
        // The number is taken before printing, so a failed print still uses it up. Any other type
        // value leaves both the counter and FisNo alone.
        if (type == 0 || type == 1 || type == 2)
            receipt.FisNo = ++till.receiptCounter;
        if (type == 0) {
            QString error;
            // An unset writePort counts as a failure: the PortMissing information is shown with an
            // empty error text.
            if (printers.writePort && printers.writePort(PlainTextReceipt(receipt), &error)) {
                result.printed = true;
            } else {
                result.information = ReceiptText::PortMissing;
                result.error = error;
            }
        } else if (type == 1) {
            // Only ReceiptTemplateUnreadable is caught here. Any other exception thrown by the
            // printer reaches the outer catch, which records only the error text.
            try {
                printers.printTemplate(TemplateReceiptHeader(receipt), TemplateReceiptLines(receipt));
                result.printed = true;
            } catch (const ReceiptTemplateUnreadable& e) {
                result.warning = ReceiptText::TemplateUnreadable;
                result.error = QString::fromUtf8(e.what());
            }
        } else if (type == 2) {
            // An empty printText or printTemplate throws std::bad_function_call, which the outer
            // catch records as an error.
            printers.printText(TextPrinterReceipt(receipt));
            result.printed = true;
        }
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    // Reached after every type, including failures and unknown types; only the missing-layout
    // return skips it.
    till.basket.nakit.reset();
    till.basket.kkarti.reset();
    return result;
}

} // namespace ferlo
