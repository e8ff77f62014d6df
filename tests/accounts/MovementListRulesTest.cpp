// The statements of the movement and due lists over every account: today's
// movements by default, the kind and field filters, every combination of
// the due list's three dates, hostile search texts taken as text, and the
// day counter in calendar days.

#include "store/Values.h"
#include "TestSupport.h"

#include "accounts/MovementListRules.h"
#include "store/Posting.h"

#include <algorithm>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

const QDate Today(2026, 5, 20);
const QString All = QStringLiteral("Tümü");
const QString Title = QStringLiteral("Ünvan");

QDate may(int day)
{
    return QDate(2026, 5, day);
}

// Accounts 1 "ALİ TİCARET" and 2 "VELİ LTD"; rows (ID: account, entry
// date, kind, due date):
//   1: 1, 18th, Borç Dekontu 100, due 25th
//   2: 1, 20th, Alacak Dekontu 40, due 20th
//   3: 2, 20th, Tahsilat Dekontu 60 "O'NEIL %5"
//   4: 2, 15th, Borç Dekontu 250, due 19th
//   5: 2, 19th, Nakit Tahsilat 10
class MovementListRulesTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan,Hesap) values (1,'ALİ TİCARET','Aktif'),(2,'VELİ LTD','Aktif')");
            db().exec("insert into Data (ID,CariID,Tarih,Tur,Aciklama,Borc,Alacak,VadeTarihi) values "
                      "(1,1,'2026-05-18','Borç Dekontu','SATIŞ',100,NULL,'2026-05-25'),"
                      "(2,1,'2026-05-20','Alacak Dekontu','İADE',NULL,40,'2026-05-20'),"
                      "(3,2,'2026-05-20','Tahsilat Dekontu','O''NEIL %5',NULL,60,NULL),"
                      "(4,2,'2026-05-15','Borç Dekontu','SATIŞ',250,NULL,'2026-05-19'),"
                      "(5,2,'2026-05-19','Nakit Tahsilat','KASA',NULL,10,NULL)");
        });
    }

    QList<qint64> ids(const BoundSql& bound)
    {
        QList<qint64> found = selectedIds(bound);
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(MovementListRulesTest, TheWholeListsAreTodaysMovementsAndEveryDueRow)
{
    EXPECT_EQ(ids(MovementsOn(Today)), (QList<qint64>{2, 3}));
    EXPECT_EQ(ids(MovementsOn(may(19))), (QList<qint64>{5}));
    EXPECT_EQ(ids(DueList()), (QList<qint64>{1, 2, 4}));
    // The account's title comes with each row.
    Query q = db().query(MovementsOn(may(18)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("Unvan"), QStringLiteral("ALİ TİCARET"));
    EXPECT_EQ(q.integer("CariID"), 1);
}

TEST_F(MovementListRulesTest, TheMovementFilterBindsKindFieldTextAndDates)
{
    struct Case {
        const char* what;
        QString kind, field, text;
        QDate first, last;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"nothing chosen: today's rows", All, Title, QString(), {}, {}, {2, 3}},
        {"a title's beginning, today", All, Title, QStringLiteral("ALİ"), {}, {}, {2}},
        {"a title, every day from the first date", All, Title, QStringLiteral("VELİ"), may(1), {}, {3, 4, 5}},
        {"up to the last date", All, Title, QString(), {}, may(18), {1, 4}},
        {"between both dates", All, Title, QString(), may(18), may(19), {1, 5}},
        {"a kind", QStringLiteral("Borç Dekontu"), Title, QString(), may(1), {}, {1, 4}},
        {"a kind the box does not list is found under Tümü", All, QStringLiteral("Açıklama"), QStringLiteral("KASA"),
         may(1), {}, {5}},
        {"the account number", All, QStringLiteral("Cari No"), QStringLiteral("2"), may(1), {}, {3, 4, 5}},
        {"the row number", All, QStringLiteral("İşlem No"), QStringLiteral("4"), may(1), {}, {4}},
        {"a debit's beginning", All, QStringLiteral("Borç"), QStringLiteral("25"), may(1), {}, {4}},
        {"a credit's beginning", All, QStringLiteral("Alacak"), QStringLiteral("4"), may(1), {}, {2}},
        {"blanks around the text", All, Title, QStringLiteral("  VELİ "), may(1), {}, {3, 4, 5}},
        {"an apostrophe is text", All, QStringLiteral("Açıklama"), QStringLiteral("O'NEIL"), {}, {}, {3}},
        {"an injection is text", All, Title, QStringLiteral("' or '1'='1"), may(1), {}, {}},
        {"a kind that is no kind of the box", QStringLiteral("Borç Dekontu' or '1'='1"), Title, QString(), may(1),
         {}, {}},
        {"a field that is no field of the box", All, QStringLiteral("Unvan=Unvan or 1"), QString(), may(1), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ids(FilterMovements(c.kind, c.field, c.text, c.first, c.last, Today)), c.expected);
    }
}

TEST_F(MovementListRulesTest, TheDueFilterFollowsEveryCombinationOfItsThreeDates)
{
    struct Case {
        QDate first, last, due;
        const char* datePart;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {may(15), may(19), may(24),
         " and Data.VadeTarihi<=:VadeTarihi and Data.Tarih>=:IlkTarih and Data.Tarih<=:SonTarih", {4}},
        {may(15), may(19), {}, " and Data.Tarih>=:IlkTarih and Data.Tarih<=:SonTarih", {1, 4}},
        {may(16), {}, may(24), " and Data.VadeTarihi<=:VadeTarihi and Data.Tarih>=:IlkTarih", {2}},
        {may(16), {}, {}, " and Data.Tarih>=:IlkTarih", {1, 2}},
        {{}, may(19), may(24), " and Data.VadeTarihi<=:VadeTarihi and Data.Tarih<=:SonTarih", {4}},
        {{}, may(19), {}, " and Data.Tarih<=:SonTarih", {1, 4}},
        // The due date alone: that one day, not every day up to it.
        {{}, {}, may(20), " and Data.VadeTarihi=:VadeTarihi", {2}},
        // None: no date condition after the search.
        {{}, {}, {}, "Cari.Unvan Like :Ara", {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("first %1, last %2, due %3")
                         .arg(c.first.toString(Qt::ISODate), c.last.toString(Qt::ISODate),
                              c.due.toString(Qt::ISODate))
                         .toStdString());
        const BoundSql bound = FilterDueList(All, Title, QString(), c.first, c.last, c.due);
        EXPECT_TRUE(bound.sql.endsWith(QLatin1String(c.datePart)))
            << bound.sql.toStdString();
        EXPECT_EQ(ids(bound), c.expected);
    }
}

TEST_F(MovementListRulesTest, TheDueFilterKeepsToDueRowsAndBindsItsKindAndText)
{
    struct Case {
        const char* what;
        QString kind, field, text;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"debits", QStringLiteral("Borç Dekontu"), Title, QString(), {1, 4}},
        {"credits", QStringLiteral("Alacak Dekontu"), Title, QString(), {2}},
        {"a kind of the movement list only", QStringLiteral("Tahsilat Dekontu"), Title, QString(), {}},
        {"a row without a due date is never shown", All, QStringLiteral("Açıklama"), QStringLiteral("O'NEIL"), {}},
        {"a title", All, Title, QStringLiteral("VELİ"), {4}},
        {"an injection is text", All, QStringLiteral("Açıklama"), QStringLiteral("%' or 1=1 or '"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ids(FilterDueList(c.kind, c.field, c.text, {}, {}, {})), c.expected);
    }
}

TEST(MovementListDayCounter, CountsCalendarDaysFromToday)
{
    EXPECT_EQ(values::daysUntil(Today, Today), 0);
    EXPECT_EQ(values::daysUntil(Today.addDays(-1), Today), -1);
    EXPECT_EQ(values::daysUntil(Today.addDays(1), Today), 1);
    EXPECT_EQ(values::daysUntil(Today.addDays(30), Today), 30);
    EXPECT_EQ(values::daysUntil(QDate(2027, 1, 1), QDate(2026, 12, 31)), 1);
}

TEST_F(MovementListRulesTest, FirstPagesAreReadInOrderFromAnIndex)
{
    // An account's statement, today's movements and the due list (in ID
    // order, and by due date both ways): each page is read along an index
    // in the list's order, not sorted afterwards, so it costs one page in a
    // file of any size.
    const BoundSql statement{QStringLiteral("select * from Data where CariID=:ID"), {{":ID", qint64(1)}}};
    struct Case {
        const char* what;
        BoundSql list;
        const char* order;
        bool byIndex; // false: along the table itself, in ID order
    };
    const Case cases[] = {
        {"statement", statement, "ID ASC", true},
        {"today's movements", MovementsOn(Today), "ID ASC", true},
        {"due list", DueList(), "ID ASC", false},
        {"due list by due date", DueList(), "\"VadeTarihi\" ASC, ID ASC", true},
        {"due list by due date, the latest first", DueList(), "\"VadeTarihi\" DESC, ID DESC", true},
    };
    for (const Case& c : cases) {
        // As a list reads its first page.
        const BoundSql page{QStringLiteral("select * from (") + c.list.sql + QStringLiteral(") order by ") +
                                QLatin1String(c.order) + QStringLiteral(" limit 201"),
                            c.list.params};
        const QString plan = test::queryPlan(db(), page).join(QStringLiteral(" | "));
        SCOPED_TRACE(std::string(c.what) + ": " + plan.toStdString());
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE")));
        EXPECT_EQ(c.byIndex, plan.contains(QLatin1String("TABLE Data USING INDEX Hiz")));
    }
    // The statement's totals still sum from the narrow index of the amounts.
    const QString sums =
        test::queryPlan(db(), aggregateOver(statement, QStringLiteral("sum(\"Borc\"),sum(\"Alacak\")"))).join(' ');
    EXPECT_TRUE(sums.contains(QLatin1String("COVERING INDEX HizDataCari "))) << sums.toStdString();
}
