// The table of the 35 document kinds with their names, directions, tables
// and windows, the state of a new document, and the line and document
// totals with their two-decimal rounding (an exact half to the even
// neighbour).

#include "DocumentFixture.h"

#include "stock_docs/DocumentKinds.h"
#include "stock_docs/DocumentTotals.h"

#include <stdexcept>

using namespace ferlo;
using ferlo::test::money;
using ferlo::test::qty;

namespace {

// documentKind is not checked for null here, so this is only called with kinds 1 to 35.
QString tableOfKind(int kind)
{
    return documentTableName(documentKind(kind)->table);
}

} // namespace

TEST(DocumentKindsTest, NamesDirectionsAndTablesOfTheKinds)
{
    struct Case {
        int kind;
        const char* name;
        const char* direction;
        const char* table;
        const char* lineTable;
        DocumentWindowKind window;
    };
    // Stock counts have "?" as their direction and orders and offers have an empty one. Only
    // producer receipts use Mustahsil, and only the stock count uses StokSayimFisi.
    const Case cases[] = {
        {1, "Mal Alış", "Giren", "Fatura", "AnaData", DocumentWindowKind::Document},
        {2, "Toptan Satış", "Cikan", "Fatura", "AnaData", DocumentWindowKind::Document},
        {6, "Müstahsil Makbuzu", "Giren", "Fatura", "Mustahsil", DocumentWindowKind::Producer},
        {10, "Verilen Proforma", "Cikan", "Fatura", "AnaData", DocumentWindowKind::Document},
        {14, "Müstahsil İade Makbuzu", "Cikan", "Fatura", "Mustahsil", DocumentWindowKind::Producer},
        {16, "Tevkifatlı Satış İade", "Giren", "Fatura", "AnaData", DocumentWindowKind::Document},
        {17, "Mal Alış", "Giren", "Irsaliye", "AnaData", DocumentWindowKind::Document},
        {21, "Mal Alış İade", "Cikan", "Irsaliye", "AnaData", DocumentWindowKind::Document},
        {24, "Müstahsil İade", "Cikan", "Irsaliye", "Mustahsil", DocumentWindowKind::Producer},
        {25, "Stok Sayım Fişi", "?", "Irsaliye", "StokSayimFisi", DocumentWindowKind::Count},
        {26, "Fire Fişi", "Cikan", "Irsaliye", "AnaData", DocumentWindowKind::Document},
        {30, "Sayım Fazlası", "Giren", "Irsaliye", "AnaData", DocumentWindowKind::Document},
        {31, "Sayim Eksiği", "Cikan", "Irsaliye", "AnaData", DocumentWindowKind::Document},
        {32, "Alınan Siparişler", "", "Siparis", "AnaDataSi", DocumentWindowKind::Document},
        {33, "Verilen Siparişler", "", "Siparis", "AnaDataSi", DocumentWindowKind::Document},
        {34, "Alınan Teklifler", "", "Teklif", "AnaDataTe", DocumentWindowKind::Document},
        {35, "Verilen Teklifler", "", "Teklif", "AnaDataTe", DocumentWindowKind::Document},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const DocumentKindInfo* info = documentKind(c.kind);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(c.kind, info->kind);
        EXPECT_EQ(QString::fromUtf8(c.name), DocumentKindName(c.kind));
        EXPECT_EQ(QString::fromUtf8(c.table), tableOfKind(c.kind));
        EXPECT_EQ(QString::fromUtf8(c.lineTable), QString::fromUtf8(info->lineTable));
        EXPECT_EQ(c.window, info->window);
        // Whatever the caller held before: an order never keeps a stale direction.
        EXPECT_EQ(QString::fromUtf8(c.direction), DocumentKindDirection(c.kind, QStringLiteral("Cikan")));
        EXPECT_EQ(QString::fromUtf8(c.direction), DocumentKindDirection(c.kind, QStringLiteral("Giren")));
    }
    // Every kind has its row, in kind order, with the table of its range.
    for (int kind = 1; kind <= 35; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(nullptr, documentKind(kind));
        EXPECT_EQ(kind, documentKind(kind)->kind);
        // Kinds 1–16 use Fatura, 17–31 Irsaliye, 32–33 Siparis and 34–35 Teklif.
        const char* table = kind <= 16 ? "Fatura" : kind <= 31 ? "Irsaliye" : kind <= 33 ? "Siparis" : "Teklif";
        EXPECT_EQ(QString::fromLatin1(table), tableOfKind(kind));
        // Only 9 and 10 are proformas, and only 26 to 31 are stock vouchers.
        EXPECT_EQ(kind == 9 || kind == 10, isProformaKind(kind));
        EXPECT_EQ(kind >= 26 && kind <= 31, isStockVoucherKind(kind));
    }
    // For a kind outside 1–35 there is no row, and the name and direction are the values passed
    // in.
    for (int outside : {0, -1, 36, 1000}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(nullptr, documentKind(outside));
        EXPECT_EQ(QStringLiteral("önceki"), DocumentKindName(outside, QStringLiteral("önceki")));
        EXPECT_EQ(QStringLiteral("Giren"), DocumentKindDirection(outside, QStringLiteral("Giren")));
    }
}

TEST(DocumentKindsTest, MenuCommandsAndTheirShortcuts)
{
    EXPECT_STREQ("&Mal Alış Faturası", documentKind(1)->command);
    EXPECT_EQ('M', documentKind(1)->shortcut);
    EXPECT_STREQ("", documentKind(1)->submenu);
    EXPECT_STREQ("&Diğer Fatura İşlemleri", documentKind(9)->submenu);
    EXPECT_EQ(0, documentKind(9)->shortcut);
    EXPECT_STREQ("&Mal Alım İade İrsaliyesi", documentKind(21)->command);
    EXPECT_STREQ("Diğer Stok İşlemleri", documentKind(31)->submenu);
    EXPECT_STREQ("Say&im Eksiği (Çıkış)", documentKind(31)->command);
    EXPECT_EQ('V', documentKind(35)->shortcut);
}

TEST(DocumentKindsTest, TableNamesAndLineTables)
{
    // Each table's name maps back to the same table.
    for (DocumentTable t : {DocumentTable::Fatura, DocumentTable::Irsaliye, DocumentTable::Siparis, DocumentTable::Teklif})
        EXPECT_EQ(t, documentTableOf(documentTableName(t)));
    EXPECT_EQ(QStringLiteral("AnaData"), documentLineTable(DocumentTable::Fatura));
    EXPECT_EQ(QStringLiteral("AnaData"), documentLineTable(DocumentTable::Irsaliye));
    EXPECT_EQ(QStringLiteral("AnaDataSi"), documentLineTable(DocumentTable::Siparis));
    EXPECT_EQ(QStringLiteral("AnaDataTe"), documentLineTable(DocumentTable::Teklif));
    // Only an exact, case-sensitive name matches, so a lower-case name or one with extra SQL text
    // gives nullopt.
    EXPECT_EQ(std::nullopt, documentTableOf(QStringLiteral("fatura"))) << "only the exact name";
    EXPECT_EQ(std::nullopt, documentTableOf(QStringLiteral("Fatura; drop table Cari")));
}

TEST(DocumentKindsTest, ANewDocumentsStateComesFromItsKind)
{
    // Kind 33 is an order: its direction is empty, it opens in New mode with code 41, and it is
    // not a conversion.
    const DocumentState order = NewDocumentState(33, 41);
    EXPECT_EQ(33, order.kind);
    EXPECT_EQ(QStringLiteral("Verilen Siparişler"), order.kindName);
    EXPECT_EQ(DocumentTable::Siparis, order.table);
    EXPECT_EQ(QString(), order.direction);
    EXPECT_EQ(DocumentWindowMode::New, order.mode);
    EXPECT_EQ(41, order.code());
    EXPECT_FALSE(order.conversion);

    const DocumentState voucher = NewDocumentState(31, 7);
    EXPECT_EQ(QStringLiteral("Sayim Eksiği"), voucher.kindName);
    EXPECT_EQ(QStringLiteral("Cikan"), voucher.direction);
    EXPECT_EQ(DocumentTable::Irsaliye, voucher.table);

    // 36 is past the last kind, so building a state for it throws.
    EXPECT_THROW(NewDocumentState(36, 1), std::invalid_argument);
}

TEST(DocumentTotalsTest, LineTotalsRoundToTwoDecimalsHalfToEven)
{
    using OQ = std::optional<Quantity>;
    using OM = std::optional<Money>;
    struct Case {
        const char* name;
        OQ mi;
        OM bif;
        OQ in;
        Money t;
    };
    // Worked examples: 9.99 × 15 % = 1.4985, rounded to 1.50, and 9.99 − 1.50 = 8.49. 1.255 ×
    // 19.90 = 24.9745, which gives 24.97. A discount of 0.50 × 5 % = 0.025 rounds to the even
    // 0.02, leaving 0.48.
    const Case cases[] = {
        {"2 × 12.50", qty("2"), money("12.50"), std::nullopt, money("25.00")},
        {"less 10 %", qty("2"), money("12.50"), qty("10"), money("22.50")},
        {"3 × 0.333 = 0.999", qty("3"), money("0.333"), std::nullopt, money("1.00")},
        {"9.99 less 15 %: discount 1.4985 → 1.50", qty("1"), money("9.99"), qty("15"), money("8.49")},
        {"quantity cleared counts as 1", std::nullopt, money("4.25"), std::nullopt, money("4.25")},
        {"quantity 0 counts as 1", qty("0"), money("4.25"), std::nullopt, money("4.25")},
        {"price cleared counts as 0", qty("2"), std::nullopt, qty("10"), money("0.00")},
        {"exact half down to even: 0.125", qty("1"), money("0.125"), std::nullopt, money("0.12")},
        {"exact half up to even: 0.135", qty("1"), money("0.135"), std::nullopt, money("0.14")},
        {"exact half of a product: 0.5 × 0.05 = 0.025", qty("0.5"), money("0.05"), std::nullopt, money("0.02")},
        {"exact half of a product: 0.5 × 0.07 = 0.035", qty("0.5"), money("0.07"), std::nullopt, money("0.04")},
        {"exact half of a discount: 0.50 less 5 % (0.025)", qty("1"), money("0.50"), qty("5"), money("0.48")},
        // 0.5 × 0.0299 = 0.01495: rounded once it is 0.01; first to four
        // decimals (0.0150) and then to two it would wrongly be 0.02.
        {"one rounding of the exact product", qty("0.5"), money("0.0299"), std::nullopt, money("0.01")},
        {"scale weight 1.255 kg × 19.90", qty("1.255"), money("19.90"), std::nullopt, money("24.97")},
        {"VAT never counts", qty("1"), money("100"), std::nullopt, money("100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentLine line;
        line.sn = 1;
        line.mi = c.mi;
        line.bif = c.bif;
        line.in = c.in;
        line.k = 18;
        line.kd = QStringLiteral("Dahil");
        // Besides t, the recompute fills in an empty or zero quantity as 1 and an empty price as
        // 0; the asserts below check this.
        RecomputeLineTotal(line);
        EXPECT_EQ(c.t, line.t);
        ASSERT_TRUE(line.mi && line.bif);
        EXPECT_FALSE(line.mi->isZero()) << "an empty or zero quantity becomes 1";
    }
}

TEST(DocumentTotalsTest, TheDocumentTotalSumsTheLinesWithAStock)
{
    DocumentLine a;
    a.sn = 1;
    a.mi = qty("2");
    a.bif = money("12.50");
    a.in = qty("10");
    DocumentLine b;
    b.sn = 2;
    b.mi = qty("1");
    b.bif = money("9.99");
    b.in = qty("15");
    // It has no stock ID, so its price of 1000 must not reach the total: 22.50 + 8.49 = 30.99.
    DocumentLine empty; // a line not filled yet
    empty.bif = money("1000");

    std::vector<DocumentLine> lines{a, empty, b};
    EXPECT_EQ(money("30.99"), RecomputeTotals(lines));
    // RecomputeTotals changes the vector itself, removing lines without a stock and setting t on
    // the lines it keeps.
    ASSERT_EQ(2u, lines.size()) << "the line without a stock is dropped";
    EXPECT_EQ(money("22.50"), lines[0].t);
    EXPECT_EQ(money("8.49"), lines[1].t);

    std::vector<DocumentLine> none;
    // With no lines the total is zero Money.
    EXPECT_EQ(Money(), RecomputeTotals(none));
}

TEST(DocumentTotalsTest, LineAmountsAreCheckedOnTheValueTheyWouldHave)
{
    // LineAmountWithin returns the product or nullopt when its size passes the limit, so a value
    // is checked before it is stored.
    const Money limit = DocumentLimits::LineProduct;
    EXPECT_EQ(money("25"), LineAmountWithin(qty("2"), money("12.50"), limit));
    EXPECT_EQ(limit, LineAmountWithin(qty("1"), limit, limit)) << "the limit itself is allowed";
    EXPECT_EQ(std::nullopt, LineAmountWithin(qty("1"), limit + money("0.01"), limit));
    // 10 × 10000000000 = 100000000000 is past the line limit.
    EXPECT_EQ(std::nullopt, LineAmountWithin(qty("10"), money("10000000000"), limit));
    EXPECT_EQ(std::nullopt, LineAmountWithin(qty("-10"), money("10000000000"), limit)) << "in either sign";
    // Beyond what Money holds: refused, never wrapped.
    EXPECT_EQ(std::nullopt,
              LineAmountWithin(qty("100000000"), money("100000000"), DocumentLimits::Total));
    // A total past what the file keeps exactly cannot be formed at all.
    DocumentLine big;
    big.sn = 1;
    big.mi = qty("100000000");
    big.bif = money("100000000");
    // Unlike LineAmountWithin, the line recompute refuses such a product by throwing
    // overflow_error.
    EXPECT_THROW(RecomputeLineTotal(big), std::overflow_error);
}
