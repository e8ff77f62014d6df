/*
 * Checks that ListModel pages through a Kasa table of a few thousand rows while holding only a
 * bounded window of them. SetUp fills the table from a fixed seed, so ties and NULLs land in the
 * same places on every run. expected() works out the full ID order on its own: it reads every row
 * and sorts it in memory. held() reports the IDs the model holds right now. Each test calls
 * setQuery (or showFirstPage) before paging. It then compares the window, or the rows gathered
 * across windows, with the matching slice of the expected order.
 */
#include "TestSupport.h"

#include "store/Posting.h"
#include "ui/ListModel.h"

#include <QRandomGenerator>
#include <algorithm>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// SetUp's loop counts from 2 up to Rows, so it inserts Rows - 1 rows. Rows + 5 is used later as an
// ID that the list should not hold.
constexpr int Rows = 3000;

// A list of a few thousand cash boxes whose names and amounts repeat, and
// some of which are NULL, so that every order has ties and NULLs to get
// past.
class ListWindow : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // All inserts run inside a single posting and reuse one prepared statement, rebinding both
        // parameters on each pass.
        runPosting(db(), [&] {
            Query q = db().query("insert into Kasa (KasaAdi,Giren) values (:KasaAdi,:Giren)");
            // The fixed seed makes the names, amounts and NULLs the same on every run, so a
            // failing order can be reproduced.
            QRandomGenerator random(7);
            for (int i = 2; i <= Rows; ++i) {
                // n runs from 0 to 39. n == 0 (1 in 40) gives a NULL name. Any other n gives a
                // two-digit padded name, for example n = 5 gives "KUTU05", so each name repeats
                // many times.
                const quint32 n = random.bounded(40u);
                if (n == 0)
                    q.bind(":KasaAdi", null);
                else
                    q.bind(":KasaAdi", QStringLiteral("KUTU%1").arg(n, 2, 10, QLatin1Char('0')));
                // This holds for n in {0, 7, 14, 21, 28, 35}, 6 of the 40 values. Every NULL name
                // therefore also has a NULL amount.
                if (n % 7 == 0)
                    q.bind(":Giren", null);
                else
                    q.bind(":Giren", Money::fromParts(qint64(random.bounded(25u)), 50));
                q.exec();
            }
        });
        // The model gets the database only after the rows exist. No query runs until a test calls
        // setQuery.
        model.setDatabase(&db());
    }

    // Every ID of `list` in `order`, sorted here: NULLs first going up, ties
    // by ID in the same direction.
    QList<qint64> expected(const BoundSql& list, const ListOrder& order)
    {
        // value is the sort column's value for one row, and stays a null QVariant when sorting by
        // ID. id breaks ties and is the whole key for ID orders.
        struct Key {
            QVariant value;
            qint64 id;
        };
        std::vector<Key> keys;
        Query q = db().query(list);
        while (q.next()) {
            Key k{QVariant(), q.integer("ID")};
            // The default ListOrder has an empty field. Both that and "ID" leave every value null,
            // so less falls straight through to comparing IDs.
            if (!order.field.isEmpty() && order.field != "ID") {
                // The statements are "select *", so the sort column is found by name. If no column
                // matches, the value stays null and the row sorts as a NULL.
                for (int c = 0; c < q.columnCount(); ++c)
                    if (q.columnName(c) == QString::fromUtf8(order.field))
                        k.value = q.value(c);
            }
            keys.push_back(k);
        }
        // A NULL sorts before any non-NULL value. Two non-NULL values are decided by
        // QVariant::compare unless they are Equivalent. Anything still tied falls back to ID.
        auto less = [](const Key& a, const Key& b) {
            if (a.value.isNull() != b.value.isNull())
                return a.value.isNull();
            if (!a.value.isNull()) {
                const QPartialOrdering c = QVariant::compare(a.value, b.value);
                if (c != QPartialOrdering::Equivalent)
                    return c == QPartialOrdering::Less;
            }
            return a.id < b.id;
        };
        // For descending orders the ascending result is reversed whole, so NULLs end up last and
        // ties run by falling ID. For example, (NULL,3), (A,1), (A,2) sorts to 3,1,2 and reverses
        // to 2,1,3.
        std::sort(keys.begin(), keys.end(), less);
        if (order.descending)
            std::reverse(keys.begin(), keys.end());
        QList<qint64> ids;
        for (const Key& k : keys)
            ids << k.id;
        return ids;
    }

    // Only the rows in the model's current window, in row order, not the whole list.
    QList<qint64> held()
    {
        QList<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids << model.idAt(row);
        return ids;
    }

    // Two display columns, so model column 1 is KasaAdi, which the last test reads.
    ListModel model{{{"ID", "No", ColumnFormat::Integer}, {"KasaAdi", "Ad", ColumnFormat::Text}},
                    [] { return QStringLiteral("₺"); }};
};

const BoundSql All{QStringLiteral("select * from Kasa"), {}};
// LIKE 'KUTU1%' matches only the names built from n = 10..19. NULL names never match, so Named
// holds about a quarter of the rows and has no NULL sort values when ordered by name.
const BoundSql Named{QStringLiteral("select * from Kasa where KasaAdi like :p"), {{":p", QStringLiteral("KUTU1%")}}};

struct OrderCase {
    const char* name;
    ListOrder order;
};

// {} is the default order, which expected() treats as ascending by ID.
const OrderCase Orders[] = {
    {"by ID", {}},
    {"by ID, larger first", {"ID", true}},
    {"by name", {"KasaAdi", false}},
    {"by name, Z to A", {"KasaAdi", true}},
    {"by amount", {"Giren", false}},
    {"by amount, larger first", {"Giren", true}},
};

} // namespace

// In every list and order, scrolling forward must yield each ID once and in order, and so must
// scrolling back from the end.
TEST_F(ListWindow, ScrollingToTheEndAndBackReadsEveryRowOnceInOrderWithinBoundedPages)
{
    for (const BoundSql& list : {All, Named}) {
        for (const OrderCase& c : Orders) {
            SCOPED_TRACE(c.name);
            const QList<qint64> all = expected(list, c.order);
            model.setQuery(list, c.order);
            QList<qint64> seen = held();
            // fetchMore may drop earlier pages, so the new rows are found after the previously
            // last ID. If that ID were no longer held, indexOf would give -1 and the whole window
            // would be appended, which fails the comparison.
            while (model.canFetchMore(QModelIndex())) {
                const qint64 last = model.idAt(model.rowCount() - 1);
                model.fetchMore(QModelIndex());
                // The window never grows past MaxPages pages, however far the scroll goes.
                ASSERT_LE(model.rowCount(), ListModel::MaxPages * ListModel::PageSize);
                const QList<qint64> now = held();
                seen += now.mid(now.indexOf(last) + 1);
            }
            EXPECT_EQ(all, seen) << "forward";
            EXPECT_EQ(all.last(), model.idAt(model.rowCount() - 1));

            // Scrolling back starts from the window left at the end and prepends, in turn, the
            // rows held before the previously first ID.
            QList<qint64> back = held();
            while (model.canFetchPrevious()) {
                const qint64 first = model.idAt(0);
                model.fetchPrevious();
                ASSERT_LE(model.rowCount(), ListModel::MaxPages * ListModel::PageSize);
                const QList<qint64> now = held();
                back = now.mid(0, now.indexOf(first)) + back;
            }
            EXPECT_EQ(all, back) << "backward";
            EXPECT_EQ(all.first(), model.idAt(0));
        }
    }
}

// For each chosen position, reopenAt must land on that ID and load a window identical to the same
// slice of a fresh, full read.
TEST_F(ListWindow, ReopeningOnARowLandsOnItAmongTheRowsAFreshReadShowsAroundIt)
{
    for (const BoundSql& list : {All, Named}) {
        for (const OrderCase& c : Orders) {
            SCOPED_TRACE(c.name);
            const QList<qint64> all = expected(list, c.order);
            model.setQuery(list, c.order);
            // The positions cover both ends of the list, its middle, and the neighbours 99 and
            // 100.
            for (const int at : {0, 1, 99, 100, int(all.size()) / 2, int(all.size()) - 2, int(all.size()) - 1}) {
                const qint64 id = all[at];
                const int row = model.reopenAt(id);
                ASSERT_GE(row, 0) << id;
                EXPECT_EQ(id, model.idAt(row));
                // row is the ID's index inside the new window, so at - row is its first row's
                // position in the full list. For example, at = 100 and row = 40 means the window
                // starts at list row 60.
                const int first = at - row;
                EXPECT_EQ(all.mid(first, model.rowCount()), held()) << "the same rows as a fresh read, id " << id;
                // Earlier rows must be reachable exactly when the window does not start at list
                // row 0, and later rows exactly when it stops short of the end.
                EXPECT_EQ(first > 0, model.canFetchPrevious());
                EXPECT_EQ(first + model.rowCount() < all.size(), model.canFetchMore(QModelIndex()));
            }
        }
    }
}

// An ID outside the list gives -1, and the model then holds the list's first page.
TEST_F(ListWindow, AnIdTheListDoesNotHoldShowsTheFirstPage)
{
    model.setQuery(Named, {"KasaAdi", false});
    const QList<qint64> all = expected(Named, {"KasaAdi", false});
    // fetchMore runs first, so any reset by reopenAt is visible in held().
    model.fetchMore(QModelIndex());
    EXPECT_EQ(-1, model.reopenAt(1)) << "box 1 is not named KUTU1..";
    EXPECT_EQ(all.mid(0, ListModel::PageSize), held());
    // locateId with an ID no inserted row has must also give -1 and leave the first page as it is.
    EXPECT_EQ(-1, model.locateId(Rows + 5));
    EXPECT_EQ(all.mid(0, ListModel::PageSize), held());
}

// toEnd must hold exactly the last PageSize rows, with nothing after them and rows before them.
TEST_F(ListWindow, TheEndOfTheListIsItsLastPage)
{
    for (const OrderCase& c : Orders) {
        SCOPED_TRACE(c.name);
        const QList<qint64> all = expected(All, c.order);
        model.setQuery(All, c.order);
        model.toEnd();
        EXPECT_EQ(all.mid(all.size() - ListModel::PageSize), held());
        EXPECT_FALSE(model.canFetchMore(QModelIndex()));
        EXPECT_TRUE(model.canFetchPrevious());
    }
}

TEST_F(ListWindow, ARowReadElsewhereStartsTheListAndTheModelGoesOnFromIt)
{
    // What a reader on another connection hands over: the first page of the
    // list's own statement.
    const ListOrder order{"KasaAdi", true};
    // firstPageQuery's statement runs on the test's own connection. Its column names and values
    // are copied out the same way a reader on another connection would pass them to showFirstPage.
    Query q = db().query(ListModel::firstPageQuery(Named, order));
    QStringList columns;
    for (int c = 0; c < q.columnCount(); ++c)
        columns << q.columnName(c);
    std::vector<std::vector<QVariant>> rows;
    while (q.next()) {
        std::vector<QVariant> row;
        for (int c = 0; c < q.columnCount(); ++c)
            row.push_back(q.value(c));
        rows.push_back(row);
    }
    model.showFirstPage(Named, order, columns, rows);
    // fetchAll keeps reading after the handed-over page. Because the window is bounded, only its
    // tail is compared, and that tail must be the end of the expected order.
    model.fetchAll();
    const QList<qint64> all = expected(Named, order);
    EXPECT_EQ(all.mid(all.size() - model.rowCount()), held());
    // Every Named row starts with "KUTU1", so column 1 (KasaAdi) of the first held row must too.
    EXPECT_EQ(QStringLiteral("KUTU1"), model.data(model.index(0, 1)).toString().left(5));
}
