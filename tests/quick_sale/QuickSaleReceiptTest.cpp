/*
 * Tests how a posted quick sale becomes a receipt and reaches a printer. The field cutters fit
 * names and numbers to the paper, MakeQuickSaleReceipt with PlainTextReceipt gives the fixed CRLF
 * text, and the receipt port maps names and writes bytes. PrintQuickSaleReceipt chooses between
 * port, template and text printing by type, through ReceiptPrinters callbacks that the tests
 * replace. breadAndMilk supplies a 13,25 basket paid with 20, and receiptOf builds its receipt as
 * document 41 at a fixed time.
 */
#include "TillFixture.h"

#include "platform/ReceiptPort.h"
#include "quick_sale/QuickSalePosting.h"
#include "quick_sale/QuickSaleReceipt.h"

#include <QTemporaryDir>

namespace ferlo::test {
namespace {

// Only the fields the receipt prints are set, and totals are not recomputed here.
TBasketLine line(const char* name, const char* miktar, const char* fiyat, qint64 kdv)
{
    TBasketLine l;
    l.StokAdi = QString::fromUtf8(name);
    l.Miktar = qty(miktar);
    l.BirimFiyat = money(fiyat);
    l.KdvOrani = kdv;
    return l;
}

// Bread twice and milk, paid in cash with 20 tendered.
Till breadAndMilk()
{
    Till till;
    till.company = {QStringLiteral("KÖŞE BAKKAL"), QStringLiteral("Çarşı Cad. 5"), QStringLiteral("İzmir"),
                    QStringLiteral("Konak"), QStringLiteral("Konak"), QStringLiteral("1234567890")};
    till.basket.append(line("EKMEK", "2", "5", 1));
    till.basket.append(line("SÜT 1 LT", "1", "3.25", 1));
    // The tendered amount and the change are set by hand after the totals: 20 − 13,25 = 6,75.
    RecomputeBasketTotals(till.basket);
    till.basket.AlinanPara = money("20");
    till.basket.ParaUstu = money("6.75");
    return till;
}

QuickSaleReceipt receiptOf(const Till& till, const QString& kind = QuickSaleKind::Nakit)
{
    // The 41 appears on the receipt as Belge No, and the time prints as 05.03.2026 09:07:03.
    return MakeQuickSaleReceipt(till, PostedQuickSale{41, kind, till.basket.genel_toplam, 7},
                                QStringLiteral("PEŞİN MÜŞTERİ"), QStringLiteral("Ayşe Kaya"), QStringLiteral("TL"),
                                QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
}

TEST(ReceiptFields, NamesAndNumbersAreCutAsThePaperTakesThem)
{
    struct Case {
        const char* in;
        const char* out;
    } names[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRS"}, // 25 characters: the first 19
        {"ELMAS", "ELMAS............."},                     // filled with dots to 18
        {"ŞŞŞŞŞŞŞŞŞŞ", "ŞŞŞŞŞŞŞŞŞ........."},                // 20 bytes: nine letters, never half a one
        {"AŞŞŞŞŞŞŞŞŞŞ", "AŞŞŞŞŞŞŞŞŞ........"},              // 21 bytes: the first 19
        {"", ".................."},
    };
    // The cut counts UTF-8 bytes and never splits a letter, but the dots fill to 18 characters. So
    // ten Ş (20 bytes) keep nine letters (18 bytes) plus nine dots, and the 25-letter name keeps
    // 19 with no dots.
    for (const Case& c : names)
        EXPECT_EQ(receiptName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    struct Number {
        const char* plain;
        int width;
        bool pad;
        const char* out;
    } numbers[] = {
        {"125,75", 4, true, "125,"}, {"12345", 4, true, "12345"}, {"1,255", 4, true, "1,25"}, {"2", 4, true, "2   "},
        {"8", 2, true, "8 "},        {"18", 2, true, "18"},       {"13,25", 20, false, "13,25"},
        {"123456,5", 4, false, "123456"},
    };
    // In the rows, a number keeps at least its whole part: 12345 and 123456,5 keep all their
    // digits before the comma, and the comma and decimals go. Otherwise it is cut to the width, so
    // 125,75 becomes 125, and only with pad is it widened with spaces, as 2 becomes "2   ".
    for (const Number& n : numbers)
        EXPECT_EQ(receiptNumber(QString::fromLatin1(n.plain), n.width, n.pad), QString::fromLatin1(n.out)) << n.plain;
    // Decimals use a comma, trailing zeros go (12,50 gives 12,5, and 40 shows no comma), the sign
    // stays, and quantities keep three decimals.
    EXPECT_EQ(plainNumber(money("12.50")), QStringLiteral("12,5"));
    EXPECT_EQ(plainNumber(money("40")), QStringLiteral("40"));
    EXPECT_EQ(plainNumber(money("-0.05")), QStringLiteral("-0,05"));
    EXPECT_EQ(plainNumber(qty("1.255")), QStringLiteral("1,255"));
}

TEST(PlainTextReceipt, IsTheFixedTextWithCrLf)
{
    Till till = breadAndMilk();
    QuickSaleReceipt r = receiptOf(till);
    // The slip number is set by hand here, and the text prints it as Fiş No.
    r.FisNo = 3;
    const QByteArray expected = QStringLiteral(
        "\r\n\r\n\r\n"
        "KÖŞE BAKKAL\r\n"
        "Çarşı Cad. 5\r\n"
        "İzmir / Konak\r\n"
        "Konak VD : 1234567890\r\n"
        "Belge No : 41\r\n"
        "Belge Türü : Nakit\r\n"
        "Fiş No : 3\r\n"
        "Müşteri : PEŞİN MÜŞTERİ\r\n"
        "Tarih Saat:05.03.2026 09:07:03\r\n"
        "-------------------------------\r\n"
        "--------Ürün--------Mik--K--BF--Top.\r\n"
        "EKMEK............. 2    1  5    10\r\n"
        "SÜT 1 LT.......... 1    1  3,25 3,25\r\n"
        "-------------------------------\r\n"
        "Fiş Toplamı = 13,25 TL\r\n"
        "-------------------------------\r\n"
        "Nakit Alınan Para =20 TL\r\n"
        "Para Üstü         =6,75 TL\r\n"
        "-------------------------------\r\n"
        "Kasiyer : Ayşe Kaya\r\n"
        "Bizi Tercih Ettiğiniz İçin\r\n"
        "Teşekkür Ederiz.\r\n"
        " \r\n \r\n \r\n \r\n \r\n \r\n \r\n").toUtf8();
    // The output is compared as text so that a mismatch shows readable lines instead of bytes.
    EXPECT_EQ(QString::fromUtf8(PlainTextReceipt(r)), QString::fromUtf8(expected));
}

TEST(PlainTextReceipt, SplitAndCardSales)
{
    Till till = breadAndMilk();
    // Without a tendered amount, the split parts take the place of the tendered and change lines.
    till.basket.AlinanPara.reset();
    till.basket.ParaUstu.reset();
    till.basket.nakit = money("10");
    till.basket.kkarti = money("3.25");
    const QString split = QString::fromUtf8(PlainTextReceipt(receiptOf(till, QuickSaleKind::NakitKKarti)));
    EXPECT_TRUE(split.contains(QStringLiteral("Nakit Alınan        =10 TL\r\nK.Kartından Çekilen =3,25 TL\r\n")));
    EXPECT_FALSE(split.contains(QStringLiteral("Nakit Alınan Para")));
    const QString card = QString::fromUtf8(PlainTextReceipt(receiptOf(till, QuickSaleKind::KKarti)));
    EXPECT_FALSE(card.contains(QStringLiteral("K.Kartından")));
    // The text must not begin with a UTF-8 byte order mark.
    EXPECT_FALSE(card.toUtf8().startsWith("\xEF\xBB\xBF"));
}

TEST(ReceiptPort, ComNamesAreSerialPortsAndOthersPaths)
{
    // COM1 to COM15 map to /dev/ttyS0 to /dev/ttyS14, one lower. COM16 and plain paths pass
    // through unchanged.
    EXPECT_EQ(receiptPortPath(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(receiptPortPath(QStringLiteral("COM15")), QStringLiteral("/dev/ttyS14"));
    EXPECT_EQ(receiptPortPath(QStringLiteral("COM16")), QStringLiteral("COM16"));
    EXPECT_EQ(receiptPortPath(QStringLiteral("/dev/usb/lp0")), QStringLiteral("/dev/usb/lp0"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fis.txt"));
    QString error;
    EXPECT_TRUE(WriteToReceiptPort(file, QByteArray("A\r\n"), 2000, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(file), QByteArray("A\r\n"));
    // A path inside a directory that does not exist fails and fills the error text.
    EXPECT_FALSE(WriteToReceiptPort(dir.filePath(QStringLiteral("yok/fis.txt")), "A", 2000, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PrintQuickSaleReceipt, EachTypeCountsAndReports)
{
    struct Case {
        int type;
        bool portOk, templateThere;
        bool printed;
        QString information, warning;
        int counter;
        bool splitKept;
    } cases[] = {
        {0, true, true, true, {}, {}, 1, false},
        {0, false, true, false, ReceiptText::PortMissing, {}, 1, false},
        {1, true, true, true, {}, {}, 1, false},
        {1, true, false, false, {}, ReceiptText::TemplateMissing, 0, true},
        {2, true, true, true, {}, {}, 1, false},
        {5, true, true, false, {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Till till = breadAndMilk();
        // The split parts are cleared after every type except a missing template, which keeps them
        // and is not counted.
        till.basket.nakit = money("1");
        till.basket.kkarti = money("12.25");
        QByteArray port;
        std::vector<QStringList> text;
        QHash<QString, QString> header;
        ReceiptPrinters p;
        p.writePort = [&](const QByteArray& bytes, QString* error) {
            port = bytes;
            if (!c.portOk)
                *error = QStringLiteral("/dev/ttyS0: yok");
            return c.portOk;
        };
        p.templateExists = [&] { return c.templateThere; };
        p.printTemplate = [&](const QHash<QString, QString>& h, const std::vector<QHash<QString, QString>>&) {
            header = h;
        };
        p.printText = [&](const std::vector<QStringList>& lines) { text = lines; };
        const ReceiptPrintResult r = PrintQuickSaleReceipt(till, receiptOf(till), c.type, p);
        EXPECT_EQ(r.printed, c.printed);
        EXPECT_EQ(r.information, c.information);
        EXPECT_EQ(r.warning, c.warning);
        EXPECT_EQ(till.receiptCounter, c.counter);
        EXPECT_EQ(bool(till.basket.nakit), c.splitKept);
        if (c.type == 1 && c.printed) {
            // The template header gets the receipt counter after it was raised, and the total with
            // its currency.
            EXPECT_EQ(header.value(QStringLiteral("FisNo")), QStringLiteral("1"));
            EXPECT_EQ(header.value(QStringLiteral("genel_toplam")), QStringLiteral("13,25 TL"));
        }
        if (c.type == 2) {
            ASSERT_GT(text.size(), 12u);
            // Row 11 is the first item, split into its columns with the same padding as the plain
            // text.
            EXPECT_EQ(text[11], (QStringList{QStringLiteral("EKMEK............."), QStringLiteral("2   "),
                                             QStringLiteral("1 "), QStringLiteral("5   "), QStringLiteral("10")}));
            EXPECT_TRUE(std::count(text.begin(), text.end(), QStringList{QStringLiteral("Fiş Toplamı = 13,25 TL")}));
        }
    }
}

TEST(PrintQuickSaleReceipt, AnUnreadableTemplateIsSaidSo)
{
    Till till = breadAndMilk();
    ReceiptPrinters p;
    p.templateExists = [] { return true; };
    p.printTemplate = [](const QHash<QString, QString>&, const std::vector<QHash<QString, QString>>&) {
        // An unreadable template is caught and turned into the TemplateUnreadable warning instead
        // of escaping the print.
        throw ReceiptTemplateUnreadable("Fis.prv: not JSON");
    };
    const ReceiptPrintResult r = PrintQuickSaleReceipt(till, receiptOf(till), 1, p);
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.warning, ReceiptText::TemplateUnreadable);
}

} // namespace
} // namespace ferlo::test
