// The statements of the instalment movements list: today's rows, and the
// filter by kind, field, typed text and dates, every typed value bound.

#include "TestSupport.h"

#include "cheques_instalments/InstalmentMovementRules.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// A fixed today keeps the rows dated the 20th as "today's rows" on any run.
const QDate Today(2026, 5, 20);

QDate may(int day)
{
    return QDate(2026, 5, day);
}

// Accounts 1 "ABA TİCARET", 2 "ABC LTD", 3 "O'NEIL" and rows (ID: account,
// date, kind, amount, description):
//   1: 1, 20th, Borç Dekontu 100, "1. taksit"
//   2: 2, 20th, Nakit Ödeme 50, "100% peşin"
//   3: 2, 18th, Nakit Ödeme 70, "kasa"
//   4: 3, 20th, Nakit Tahsilat 30, "x_y"
//   5: 1, 10th, Alacak Dekontu 250, "eski"
class InstalmentMovementRulesTest : public CompanyFileTest {
protected:
    // The titles are picked for the filter cases: two share the prefix "AB", and one holds an
    // apostrophe, written doubled inside the SQL literal.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan) values (1,'ABA TİCARET'),(2,'ABC LTD'),(3,'O''NEIL')");
            db().exec("insert into Taksitler (ID,CariID,Tarih,Saat,Tur,Aciklama,Borc,Alacak,TaksitID) values "
                      "(1,1,'2026-05-20','10:00:00','Borç Dekontu','1. taksit',100,NULL,1),"
                      "(2,2,'2026-05-20','11:00:00','Nakit Ödeme','100% peşin',50,NULL,2),"
                      "(3,2,'2026-05-18','12:00:00','Nakit Ödeme','kasa',70,NULL,2),"
                      "(4,3,'2026-05-20','13:00:00','Nakit Tahsilat','x_y',NULL,30,3),"
                      "(5,1,'2026-05-10','14:00:00','Alacak Dekontu','eski',NULL,250,1)");
        });
    }

    // Sorting makes each case compare against its expected list whatever order the statement
    // returns.
    QList<qint64> ids(const BoundSql& bound)
    {
        QList<qint64> found = selectedIds(bound);
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(InstalmentMovementRulesTest, TodaysRowsWithTheAccountsTitle)
{
    // Rows 3 and 5 carry other dates and are left out, and each row that is kept brings its
    // account's title through the join.
    Query q = db().query(InstalmentMovementsOn(Today));
    QStringList found;
    while (q.next())
        found << QString::number(q.integer("ID")) + ":" + q.text("Unvan");
    found.sort();
    EXPECT_EQ(QStringList({"1:ABA TİCARET", "2:ABC LTD", "4:O'NEIL"}), found);
    // Asking for the 18th finds only row 3, so the day is taken from the argument and is not fixed
    // to today.
    EXPECT_EQ(QList<qint64>({3}), ids(InstalmentMovementsOn(may(18))));
}

TEST_F(InstalmentMovementRulesTest, FilterByKindFieldTextAndDates)
{
    const QDate none;
    // An invalid QDate leaves that end of the range open, and with both ends open the filter keeps
    // to Today's rows.
    struct Case {
        const char* what;
        const char* kind;
        const char* field;
        const char* text;
        QDate first, last;
        QList<qint64> found;
    };
    // For example, the first case keeps the "Nakit Ödeme" rows 2 and 3. "ab" matches both ABA and
    // ABC titles whatever the letter case, and the open dates keep today only, which leaves row 2.
    // Alacak "25" matches 250 by its first digits. An empty Borç text keeps the today rows whose
    // Borç is not NULL, which are 1 and 2.
    const Case cases[] = {
        {"kind, title prefix, today", "Nakit Ödeme", "Ünvan", "ab", none, none, {2}},
        {"every kind, empty text, today", "Tümü", "Ünvan", "", none, none, {1, 2, 4}},
        {"from a first date", "Tümü", "Ünvan", "", may(15), none, {1, 2, 3, 4}},
        {"up to a last date", "Tümü", "Ünvan", "", none, may(18), {3, 5}},
        {"between two dates", "Nakit Ödeme", "Ünvan", "ABC", may(18), may(19), {3}},
        {"the row number", "Tümü", "İşlem No", "4", none, none, {4}},
        {"the account number", "Tümü", "Cari No", "1", may(1), none, {1, 5}},
        {"the description, blanks trimmed", "Tümü", "Açıklama", "  1. ", none, none, {1}},
        {"an empty Borç holds no value", "Tümü", "Borç", "", none, none, {1, 2}},
        {"Alacak by its first digits", "Tümü", "Alacak", "25", may(1), none, {5}},
        {"an apostrophe is a letter of the title", "Tümü", "Ünvan", "O'N", none, none, {4}},
        {"a percent sign is itself", "Tümü", "Açıklama", "100%", none, none, {2}},
        {"an underscore is itself", "Tümü", "Açıklama", "x_", none, none, {4}},
        {"a percent sign alone finds no wildcard", "Tümü", "Açıklama", "%", none, none, {}},
        {"SQL typed as text", "Tümü", "Ünvan", "' or '1'='1", may(1), none, {}},
        {"a kind that is not in the box", "Kasa", "Ünvan", "", none, none, {}},
        {"a field that is not in the box", "Tümü", "Tur", "", none, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Today is passed so that cases with both dates open can be limited to that day.
        const BoundSql bound = FilterInstalmentMovements(QString::fromUtf8(c.kind), QString::fromUtf8(c.field),
                                                         QString::fromUtf8(c.text), c.first, c.last, Today);
        // The second check rebuilds the statement with an empty text, and equal SQL shows the
        // typed value travels only as a bound parameter.
        EXPECT_EQ(c.found, ids(bound));
        // The statement's text never holds what was typed.
        EXPECT_EQ(FilterInstalmentMovements(QString::fromUtf8(c.kind), QString::fromUtf8(c.field), QString(), c.first,
                                            c.last, Today)
                      .sql,
                  bound.sql);
    }
}

TEST(InstalmentMovementFilterBoxes, KindsAndFieldsInTheirOrder)
{
    // "Tümü" heads the kinds and is the choice the cases use to mean every kind.
    EXPECT_EQ(QStringList({"Tümü", "Borç Dekontu", "Alacak Dekontu", "Gelen Havale/Eft", "Gönderilen Havale/Eft",
                           "K.Kartı İle Tahsilat", "K.Kartı İle Ödeme", "Nakit Tahsilat", "Nakit Ödeme"}),
              InstalmentMovementFilter::kinds());
    EXPECT_EQ(QStringList({"İşlem No", "Ünvan", "Cari No", "Açıklama", "Borç", "Alacak"}),
              InstalmentMovementFilter::fields());
    // defaultField() is an index into fields(), and here it points at the title entry.
    EXPECT_EQ(QStringLiteral("Ünvan"), InstalmentMovementFilter::fields().value(InstalmentMovementFilter::defaultField()));
}
