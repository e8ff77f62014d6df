// The statements of the document lists' filter bars: kind, status, field
// and text as bound values, the date and due-date limits, the invoice
// text trimmed and the others' text as typed.

#include "TestSupport.h"

#include "stock_docs/DocumentListFilters.h"
#include "store/Posting.h"

#include <algorithm>

using namespace ferlo;

namespace {

// The filter bars' text for no restriction on kind or status, and the name of the title field.
const QString All = QStringLiteral("Tümü");
const QString Title = QStringLiteral("Cari Ünvan");

class DocumentListFilterTest : public ferlo::test::CompanyFileTest {
protected:
    // The six invoices reach the edge cases: a NULL title and description (1234), the pattern
    // letters % and _ in a title and a description (5), and an apostrophe followed by an SQL
    // comment (6). Their IDs 1, 12, 120 and 1234 share leading digits. The three other tables get
    // identical rows, so one list of expectations serves all of them.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Fatura (ID,Kod,Tarih,Tur,Unvan,Aciklama,Tutar,Durum,Vade,CariID,FistID) values "
                      "(1,501,'2026-05-01','Mal Alış','ABC LTD','AÇILIŞ',100,'',NULL,7,1),"
                      "(12,512,'2026-05-10','Toptan Satış','ab ticaret','x',1250.5,'Nakit',NULL,8,2),"
                      "(120,620,'2026-05-20','Toptan Satış','ABD','y',30,'Çek','2026-06-01',12,2),"
                      "(1234,734,'2026-05-25','Perakende Satış',NULL,NULL,40,'Taksit','2026-05-15',7,3),"
                      "(5,505,'2026-06-02','Mal Alış','%50 İNDİRİM','a_b',12,'',NULL,9,1),"
                      "(6,506,'2026-06-03','Mal Alış','x'' or 1=1 --','',7,'Veresiye',NULL,9,1)");
            for (const char* table : {"Irsaliye", "Siparis", "Teklif"})
                db().exec(QStringLiteral(
                              "insert into %1 (ID,Kod,Tarih,Tur,Unvan,Aciklama,Tutar,Durum,CariID) values "
                              "(1,801,'2026-05-01','K1','ABC','AÇ',100,'Bekliyor',7),"
                              "(2,802,'2026-05-10','K2','ab ','BC',125,'Faturalı',8),"
                              "(23,823,'2026-05-20','K1','ab c','',30,'Bekliyor',12),"
                              "(4,804,'2026-05-25','K2',NULL,NULL,40,'Sevk',7)")
                              .arg(QLatin1String(table))
                              .toUtf8()
                              .constData());
        });
    }

    // Sorted, so the comparison does not depend on the order in which the statement returns its
    // rows.
    QList<qint64> ids(const BoundSql& bound)
    {
        QList<qint64> found = selectedIds(bound);
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(DocumentListFilterTest, InvoicesByKindStatusFieldAndText)
{
    struct Case {
        const char* what;
        QString kind, status, field, text;
        QList<qint64> expected;
    };
    // Text matches the start of the field. "AB" finds ABC LTD, ab ticaret and ABD, but not 1234,
    // whose NULL title matches nothing, not even the empty text. "Fatura No" with "12" finds IDs
    // 12, 120 and 1234, and "Fatura Kod" with "5" finds the codes 501, 512, 505 and 506. Status
    // "Beklemede" stands for the empty Durum, which rows 1 and 5 have.
    const Case cases[] = {
        {"every titled invoice", All, All, Title, "", {1, 5, 6, 12, 120}},
        {"title, start, any case of ASCII", All, All, Title, "AB", {1, 12, 120}},
        {"trailing blank trimmed", All, All, Title, "ab ", {1, 12, 120}},
        {"leading blank trimmed", All, All, Title, "  ABC", {1}},
        {"invoice number begins with", All, All, "Fatura No", "12", {12, 120, 1234}},
        {"invoice code", All, All, "Fatura Kod", "5", {1, 5, 6, 12}},
        {"account number", All, All, "Cari No", "7", {1, 1234}},
        {"description", All, All, "Açıklama", "AÇ", {1}},
        {"amount", All, All, "Tutar", "12", {5, 12}},
        {"kind", "Toptan Satış", All, Title, "", {12, 120}},
        {"kind and text", "Mal Alış", All, Title, "A", {1}},
        {"waiting: empty status", All, "Beklemede", "Fatura No", "", {1, 5}},
        {"cash", All, "Nakit", "Fatura No", "", {12}},
        {"cheque", All, "Çek", "Fatura No", "", {120}},
        {"instalment", All, "Taksit", "Fatura No", "", {1234}},
        {"on account", All, "Veresiye", "Fatura No", "", {6}},
        {"card: none", All, "K.Kartı", "Fatura No", "", {}},
        {"a status and a kind", "Mal Alış", "Beklemede", "Fatura No", "", {1, 5}},
        {"apostrophe text found as text", All, All, Title, "x' or 1=1 --", {6}},
        {"' or 1=1 -- finds nothing", All, All, Title, "' or 1=1 --", {}},
        {"% is a pattern letter here", All, All, Title, "%", {1, 5, 6, 12, 120}},
        {"_ any one letter", All, All, "Açıklama", "_", {1, 5, 12, 120}},
        {"unknown field finds nothing", All, All, "Unvan; drop table Fatura", "", {}},
    };
    // The three empty dates mean no date limits.
    for (const Case& c : cases)
        EXPECT_EQ(ids(FilterInvoiceList(c.kind, c.status, c.field, c.text, {}, {}, {})), c.expected) << c.what;
    // Nothing was harmed by the hostile texts.
    EXPECT_EQ(ids(BoundSql{"select ID from Fatura", {}}).size(), 6);
}

TEST_F(DocumentListFilterTest, InvoicesByTheEightDateCases)
{
    // A first date alone keeps 12, 120, 1234, 5 and 6 (from 10 May on). A last date alone keeps 1,
    // 12, 120 and 1234 (up to 25 May, inclusive). The due date of 31 May keeps only 1234, since
    // 120 is due on 1 June and the others have no Vade.
    const QDate first(2026, 5, 10), last(2026, 5, 25), due(2026, 5, 31);
    struct Case {
        bool first, last, due;
        QList<qint64> expected;
    };
    // Every invoice whose account number is not empty (all six), narrowed.
    const Case cases[] = {
        {true, true, true, {1234}},         {true, true, false, {12, 120, 1234}},
        {true, false, true, {1234}},        {true, false, false, {5, 6, 12, 120, 1234}},
        {false, true, true, {1234}},        {false, true, false, {1, 12, 120, 1234}},
        {false, false, true, {1234}},       {false, false, false, {1, 5, 6, 12, 120, 1234}},
    };
    for (const Case& c : cases) {
        // An empty QDate leaves that side of the range unlimited.
        const BoundSql bound = FilterInvoiceList(All, All, "Cari No", "", c.first ? first : QDate(),
                                                 c.last ? last : QDate(), c.due ? due : QDate());
        EXPECT_EQ(ids(bound), c.expected) << c.first << c.last << c.due;
    }
    // A due date alone: due on or before it, any document date.
    EXPECT_EQ(ids(FilterInvoiceList(All, All, "Cari No", "", {}, {}, QDate(2026, 6, 1))),
              (QList<qint64>{120, 1234}));
}

TEST_F(DocumentListFilterTest, TheOtherListsMatchTheTextAsTyped)
{
    struct Case {
        const char* what;
        QString kind, status, field, text;
        QDate first, last;
        QList<qint64> expected;
    };
    const QDate first(2026, 5, 10), last(2026, 5, 20);
    // Unlike the invoice list, "ab " keeps its blank, so it finds 'ab ' and 'ab c' but not 'ABC'.
    // The empty description text finds row 23's empty Aciklama but not row 4's NULL. The amount
    // "1" finds 100 and 125, and "Cari No" with "1" finds only CariID 12. Both dates are
    // inclusive, so 10 and 20 May are kept.
    const Case cases[] = {
        {"titled", All, All, Title, "", {}, {}, {1, 2, 23}},
        {"trailing blank kept", All, All, Title, "ab ", {}, {}, {2, 23}},
        {"without the blank", All, All, Title, "ab", {}, {}, {1, 2, 23}},
        {"account number", All, All, "Cari No", "1", {}, {}, {23}},
        {"description", All, All, "Açıklama", "", {}, {}, {1, 2, 23}},
        {"amount", All, All, "Tutar", "1", {}, {}, {1, 2}},
        {"kind", "K2", All, "Tutar", "", {}, {}, {2, 4}},
        {"status", All, "Bekliyor", "Tutar", "", {}, {}, {1, 23}},
        {"kind and status", "K1", "Bekliyor", Title, "ABC", {}, {}, {1}},
        {"both dates", All, All, "Tutar", "", first, last, {2, 23}},
        {"first date", All, All, "Tutar", "", first, {}, {2, 4, 23}},
        {"last date", All, All, "Tutar", "", {}, last, {1, 2, 23}},
        {"hostile text", All, All, Title, "' or 1=1 --", {}, {}, {}},
        {"_ any one letter", All, All, Title, "a_ ", {}, {}, {2, 23}},
    };
    // Every table holds the same four rows from SetUp, so each case is checked in each table.
    for (const char* table : {"Irsaliye", "Siparis", "Teklif"})
        for (const Case& c : cases)
            EXPECT_EQ(ids(FilterDocumentList(table, c.kind, c.status, c.field, c.text, c.first, c.last)), c.expected)
                << table << ": " << c.what;
    // The number and code fields are the dispatch notes'.
    EXPECT_EQ(ids(FilterDocumentList("Irsaliye", All, All, "İrsaliye No", "2", {}, {})), (QList<qint64>{2, 23}));
    // "82" is the start of 823 only, not of 801, 802 or 804.
    EXPECT_EQ(ids(FilterDocumentList("Irsaliye", All, All, "İrsaliye Kod", "82", {}, {})), (QList<qint64>{23}));
    // A table outside the three document lists is rejected with invalid_argument.
    EXPECT_THROW(FilterDocumentList("Cari", All, All, Title, "", {}, {}), std::invalid_argument);
}
