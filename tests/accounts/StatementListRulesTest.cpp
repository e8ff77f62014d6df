// The account statement's filters, row colours and row buttons.

#include "TestSupport.h"

#include "accounts/StatementRules.h"
#include "store/Posting.h"

#include <algorithm>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Two accounts whose rows 2 and 6 share a date and description (KİRA ŞUBAT on 2026-02-05), so a
// filter that lost the account would show row 6.
class StatementRulesTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan) values (1,'ALİ'),(2,'VELİ')");
            // Each row fills only its own side, Borc or Alacak, with the other NULL. Row 4's
            // description holds a quote (doubled in the SQL literal) and row 5's holds a percent
            // sign.
            db().exec("insert into Data (ID,CariID,Tarih,Tur,Aciklama,Borc,Alacak) values "
                      "(1,1,'2026-01-05','Borç Dekontu','KİRA OCAK',100,NULL),"
                      "(2,1,'2026-02-05','Tahsilat Dekontu','KİRA ŞUBAT',NULL,100),"
                      "(3,1,'2026-03-05','Tahsilat Dekontu','NAKİT',NULL,50),"
                      "(4,1,'2026-03-20','Alacak Dekontu','ALİ''NİN PAYI',NULL,20),"
                      "(5,1,'2026-04-01','Ödeme Dekontu','100% PEŞİN',NULL,5),"
                      "(6,2,'2026-02-05','Tahsilat Dekontu','KİRA ŞUBAT',NULL,70)");
        });
    }

    // The rows a statement selects, in ID order (the list orders them).
    QList<qint64> ids(const BoundSql& bound)
    {
        QList<qint64> found = selectedIds(bound);
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(StatementRulesTest, FilterByKindDescriptionAndDates)
{
    struct Case {
        const char* kind;
        const char* description;
        QDate first, last;
        QList<qint64> expected;
    };
    const QDate none;
    // Traced: both dates are inclusive, so a first date of 2026-02-05 keeps row 2 and a last date
    // of 2026-02-05 keeps it too. The range 2026-02-01 to 2026-03-10 drops row 4 of 2026-03-20.
    // "Tümü" lets every kind through, and row 6 never appears because the filter is for account 1.
    const Case cases[] = {
        {"Tümü", "", none, none, {1, 2, 3, 4, 5}},
        {"Tahsilat Dekontu", "", none, none, {2, 3}},
        {"Tahsilat Dekontu", "  KİRA ", none, none, {2}}, // trimmed, from the start, over all dates
        {"Tümü", "KİRA", none, none, {1, 2}},
        {"Tümü", "", QDate(2026, 2, 5), none, {2, 3, 4, 5}},
        {"Tümü", "", none, QDate(2026, 2, 5), {1, 2}},
        {"Tümü", "", QDate(2026, 2, 1), QDate(2026, 3, 10), {2, 3}},
        {"Borç Dekontu", "KİRA", QDate(2026, 1, 1), QDate(2026, 1, 31), {1}},
        {"Ödeme Dekontu", "KİRA", none, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.description);
        EXPECT_EQ(c.expected, ids(AccountStatementFilter(1, QString::fromUtf8(c.kind),
                                                                 QString::fromUtf8(c.description), c.first, c.last)));
    }
}

TEST_F(StatementRulesTest, TypedTextIsBoundNeverPartOfTheStatement)
{
    struct Case {
        const char* kind;
        const char* description;
        QList<qint64> expected;
    };
    // The first case finds row 4 by a typed quote. The others, if pasted into the statement, would
    // widen or end it, yet each matches nothing.
    const Case cases[] = {
        {"Tümü", "ALİ'NİN", {4}},
        {"Tümü", "' or 1=1 --", {}},
        {"' or CariID=2 or '", "", {}},
        {"Tümü", "x'); delete from Data; --", {}},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        const QString description = QString::fromUtf8(c.description);
        const BoundSql bound = AccountStatementFilter(1, kind, description, QDate(), QDate());
        // No quote may reach the SQL text, so the kind and description can only arrive as bound
        // values.
        EXPECT_FALSE(bound.sql.contains(QLatin1Char('\''))) << bound.sql.toStdString();
        EXPECT_EQ(c.expected, ids(bound)) << c.description;
    }
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4, 5}), ids(AccountStatementQuery(1)));
    // One row of one account: another account's row is not shown under it.
    EXPECT_EQ(QList<qint64>({6}), selectedIds(StatementRowQuery(6, 2)));
    EXPECT_EQ(QList<qint64>(), selectedIds(StatementRowQuery(6, 1)));
}

TEST(StatementRowRules, ColoursAndButtonsByDueDateAndDocument)
{
    const QDate today(2026, 6, 15);
    struct Case {
        QDate due;
        bool fistKod;
        const char* tur;
        bool borc, alacak;
        std::optional<int> colour;
        const char* settle;
        bool goToInvoice;
    };
    // Traced against 2026-06-15: a due date on or before today gives 0xC184FF, a later one gives
    // 0x00FF00, and a row with no due date gets no colour. In these cases a settle caption appears
    // only with no FistKod, a due date, and a debit or credit kind with its own amount filled. An
    // invoice link removes the caption and shows the go-to-invoice button instead.
    const Case cases[] = {
        {today.addDays(-1), false, "Borç Dekontu", true, false, 0xC184FF, "Bu Borcu Tahsil Et", false},
        {today, false, "Borç Dekontu", true, false, 0xC184FF, "Bu Borcu Tahsil Et", false},
        {today.addDays(1), false, "Alacak Dekontu", false, true, 0x00FF00, "Bu Alacağı Öde", false},
        {today.addDays(1), true, "Borç Dekontu", true, false, 0x00FF00, "", true},
        {QDate(), false, "Borç Dekontu", true, false, std::nullopt, "", false},
        {QDate(), true, "Satış Faturası", true, false, std::nullopt, "", true},
        {today, false, "Tahsilat Dekontu", false, true, 0xC184FF, "", false},
        {today, false, "Borç Dekontu", false, true, 0xC184FF, "", false}, // a debit kind without its amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due.toString(Qt::ISODate).toStdString() + " " + c.tur);
        EXPECT_EQ(c.colour, StatementRowColour(c.due, today));
        // The row facts go in as FistKod present, due date present, debit present, credit present
        // and the kind, in that order.
        const StatementRowButtons b = RowButtons({c.fistKod, c.due.isValid(), c.borc, c.alacak, QString::fromUtf8(c.tur)});
        EXPECT_EQ(QString::fromUtf8(c.settle), b.settleCaption);
        EXPECT_EQ(c.goToInvoice, b.goToInvoice);
    }
}
