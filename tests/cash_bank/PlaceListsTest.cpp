// The statements of the cash-box and bank lists over both ledgers: the
// one-place filter, the all-places filter with its search fields, today's
// rows by default, hostile search texts taken as text, the go-to keys, and
// first pages that are read from an index without sorting the place's rows.

#include "TestSupport.h"

#include "cash_bank/PlaceLists.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// The day treated as today: the fixture's "today" rows carry it, and it is passed wherever the
// functions take today's date.
const QDate Today(2026, 5, 20);

// One ledger as the list statements see it: its movement table, the column that names the place,
// and the card-table name used to build the field labels and the name column.
struct LedgerCase {
    const char* name;
    Ledger ledger;
    const char* table;
    const char* place;
    const char* placeName;
};

// Every test below runs its checks once for each of these two ledgers.
const LedgerCase ledgers[] = {{"cash", Ledger::Cash, "KasaData", "KasaID", "Kasa"},
                              {"bank", Ledger::Bank, "BankaData", "BankaID", "Banka"}};

// Places 1 "MERKEZ" and 2 "ŞUBE" in both ledgers with the same rows: IDs 1,
// 10, 11 in place 1 and 2, 100 in place 2, of kinds both ledgers keep.
class PlaceListsTest : public CompanyFileTest {
protected:
    // Cash box 2 is inserted, while bank 2 already exists in a fresh file and is only renamed;
    // both ledgers end with places 1 MERKEZ and 2 ŞUBE.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("update Kasa set KasaAdi='MERKEZ' where ID=1");
            db().exec("insert into Kasa (ID,KasaAdi) values (2,'ŞUBE')");
            db().exec("update Banka set BankaAdi='MERKEZ' where ID=1");
            db().exec("update Banka set BankaAdi='ŞUBE' where ID=2");
            for (const LedgerCase& l : ledgers) {
                // The same column list for both tables; only the table and its place column
                // change.
                const QString insert =
                    QStringLiteral("insert into %1 (ID,Kod,Tarih,Tur,Aciklama,Giren,Cikan,%2,FistKod,CekSenKod) values ")
                        .arg(QLatin1String(l.table), QLatin1String(l.place));
                // The descriptions begin with letters, a percent sign and an underscore, and row 2
                // has none; rows 10 and 100 share FistKod 7, and row 10 alone carries CekSenKod 5,
                // which the go-to cases use.
                db().exec((insert + QStringLiteral(
                                        "(1,40,'2026-05-18','Giriş','AÇILIŞ',100,NULL,1,NULL,NULL),"
                                        "(10,41,'2026-05-20','Çek Tahsilat','ALİ VELİ',50.5,NULL,1,7,5),"
                                        "(11,42,'2026-05-20','Çıkış','%50 İNDİRİM',NULL,20,1,NULL,NULL),"
                                        "(2,43,'2026-05-20','Virman Girişi',NULL,5,NULL,2,NULL,NULL),"
                                        "(100,44,'2026-05-19','Çıkış','alış_faturası',NULL,30,2,7,NULL)"))
                              .toUtf8()
                              .constData());
            }
        });
    }

    // Sorts the IDs, so each comparison does not depend on the order the statement returns.
    QList<qint64> ids(const BoundSql& bound)
    {
        QList<qint64> found = selectedIds(bound);
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(PlaceListsTest, TheOnePlaceFilterBindsKindTextAndDates)
{
    // "Tümü" as the kind means any kind.
    const QString all = QStringLiteral("Tümü");
    struct Case {
        const char* what;
        QString kind, text;
        QDate first, last;
        QList<qint64> expected;
    };
    // Each case filters place 1; the expected IDs come from the fixture rows, so "al" finds only
    // row 10 because alış_faturası is in place 2, and "%" finds only row 11 because its
    // description alone begins with a percent sign.
    const Case cases[] = {
        {"nothing chosen: the place's rows", all, QString(), {}, {}, {1, 10, 11}},
        {"a kind", QStringLiteral("Çıkış"), QString(), {}, {}, {11}},
        {"a kind of the list that the place has not", QStringLiteral("Virman Girişi"), QString(), {}, {}, {}},
        {"a text that is no kind of the list", QStringLiteral("Giriş' or '1'='1"), QString(), {}, {}, {}},
        {"the beginning of the description, ASCII letters in either case", all, QStringLiteral("al"), {}, {}, {10}},
        {"the description trimmed", all, QStringLiteral("  AÇI  "), {}, {}, {1}},
        {"blanks only are no search", all, QStringLiteral("   "), {}, {}, {1, 10, 11}},
        {"not the middle of it", all, QStringLiteral("VELİ"), {}, {}, {}},
        {"the first date", all, QString(), Today, {}, {10, 11}},
        {"the last date", all, QString(), {}, QDate(2026, 5, 19), {1}},
        {"both dates", all, QString(), QDate(2026, 5, 18), QDate(2026, 5, 18), {1}},
        {"everything at once", QStringLiteral("Çıkış"), QStringLiteral("%50"), Today, Today, {11}},
        {"a statement as text is only text", all, QStringLiteral("' or 1=1 --"), {}, {}, {}},
        {"a percent sign is itself", all, QStringLiteral("%"), {}, {}, {11}},
        {"an underscore is itself", all, QStringLiteral("_"), {}, {}, {}},
    };
    for (const LedgerCase& l : ledgers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.what);
            // The same cases must hold for both ledgers, since the fixture gives each the same
            // rows.
            EXPECT_EQ(c.expected, ids(FilterPlaceMovements(l.ledger, 1, c.kind, c.text, c.first, c.last)));
        }
        // Place 2's unfiltered list holds rows 2 and 100.
        EXPECT_EQ(QList<qint64>({2, 100}), ids(PlaceMovementList(l.ledger, 2)));
        // "alış_" finds row 100, so the underscore matches only itself and the lower-case Turkish
        // letters match as given.
        EXPECT_EQ(QList<qint64>({100}),
                  ids(FilterPlaceMovements(l.ledger, 2, all, QStringLiteral("alış_"), {}, {})));
    }
}

TEST_F(PlaceListsTest, TheAllPlacesFilterSearchesAFieldByItsBeginningOnTodayByDefault)
{
    const QString all = QStringLiteral("Tümü");
    const QDate longAgo(2000, 1, 1);
    struct Case {
        const char* what;
        QString kind;
        int field; // index in the search fields
        QString text;
        QDate first, last;
        QList<qint64> expected;
    };
    // The field is an index into PlaceListFilter::fields. With no dates the rows are today's, as
    // in the first case, which gives 2, 10 and 11; a first date of longAgo lifts that default, so
    // "1" finds 1, 10, 11 and 100 but not 2.
    const Case cases[] = {
        {"the default field, empty: today's rows with a place", all, 1, QString(), {}, {}, {2, 10, 11}},
        {"a number by the beginning of its text", all, 0, QStringLiteral("1"), longAgo, {}, {1, 10, 11, 100}},
        {"İşlem No 10", all, 0, QStringLiteral("10"), longAgo, {}, {10, 100}},
        {"the place's name", all, 1, QStringLiteral("Şu"), longAgo, {}, {2, 100}},
        {"the description", all, 2, QStringLiteral("ALİ"), {}, {}, {10}},
        {"an empty description field: rows that have one", all, 2, QString(), {}, {}, {10, 11}},
        {"an amount", all, 3, QStringLiteral("50"), {}, {}, {10}},
        {"the other amount", all, 4, QStringLiteral("20"), {}, {}, {11}},
        {"a kind", QStringLiteral("Çıkış"), 1, QString(), longAgo, {}, {11, 100}},
        {"only the first date: that day and later", all, 1, QString(), QDate(2026, 5, 19), {}, {2, 10, 11, 100}},
        {"only the last date: that day and earlier", all, 1, QString(), {}, QDate(2026, 5, 19), {1, 100}},
        {"a statement as text is only text", all, 1, QStringLiteral("' or 1=1 --"), longAgo, {}, {}},
        {"a percent sign is itself", all, 2, QStringLiteral("%"), longAgo, {}, {11}},
        {"an underscore is itself", all, 2, QStringLiteral("_"), longAgo, {}, {}},
        {"a text that is no kind of the list", QStringLiteral("Senet Tahsilat"), 1, QString(), longAgo, {}, {}},
    };
    for (const LedgerCase& l : ledgers) {
        const QStringList fields = PlaceListFilter::fields(l.ledger);
        // Field 1 is labelled after the card table, for example "Kasa Adı".
        EXPECT_EQ(QStringLiteral("%1 Adı").arg(QLatin1String(l.placeName)), fields.value(1)) << l.name;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.what);
            // Every case passes Today, which is the default date the empty-date cases fall back
            // to.
            EXPECT_EQ(c.expected, ids(FilterAllPlaceMovements(l.ledger, c.kind, fields.value(c.field), c.text,
                                                              c.first, c.last, Today)));
        }
        // An unknown field name such as "Kod" finds no row, even over every date.
        EXPECT_TRUE(ids(FilterAllPlaceMovements(l.ledger, all, QStringLiteral("Kod"), QString(), longAgo, {}, Today))
                        .isEmpty())
            << "an unknown field finds nothing";
        // The list before any filter: today's rows only, with the names.
        EXPECT_EQ(QList<qint64>({2, 10, 11}), ids(AllPlaceMovementsOn(l.ledger, Today))) << l.name;
        // The list's place-name column is named after the card table, such as KasaAdi, and is
        // joined onto each row.
        const QByteArray nameField = QStringLiteral("%1Adi").arg(QLatin1String(l.placeName)).toUtf8();
        QStringList names;
        Query q = db().query(AllPlaceMovementsOn(l.ledger, Today));
        while (q.next())
            names << QStringLiteral("%1 %2").arg(q.integer("ID")).arg(q.text(nameField.constData()));
        names.sort();
        EXPECT_EQ(QStringList({"10 MERKEZ", "11 MERKEZ", "2 ŞUBE"}), names) << l.name;
    }
}

TEST_F(PlaceListsTest, TheKindListsOfTheTwoLedgers)
{
    // The cash list has 17 entries and the bank list 19, "Tümü" included.
    EXPECT_EQ(17, PlaceListFilter::kinds(Ledger::Cash, false).size());
    EXPECT_EQ(19, PlaceListFilter::kinds(Ledger::Bank, false).size());
    for (const LedgerCase& l : ledgers) {
        const QStringList one = PlaceListFilter::kinds(l.ledger, false);
        QStringList withoutNotes = one;
        withoutNotes.removeAll(QStringLiteral("Senet Tahsilat"));
        withoutNotes.removeAll(QStringLiteral("Senet Ödeme"));
        // With the flag set, the list is the full one less the two Senet kinds, in the same order.
        EXPECT_EQ(withoutNotes, PlaceListFilter::kinds(l.ledger, true)) << l.name;
        EXPECT_EQ(QStringLiteral("Tümü"), one.first());
        // Every kind but "Tümü" is one the ledger stores.
        for (const QString& kind : one.mid(1))
            EXPECT_TRUE(kindDirection(l.ledger, kind)) << l.name << " " << kind.toStdString();
    }
}

TEST_F(PlaceListsTest, AGoToFindsByTheFirstKeyGivenAndNamesThePlaceOfItsFirstRow)
{
    struct Case {
        const char* what;
        std::optional<qint64> kod, fistKod, cekSenKod;
        QList<qint64> expected;
        std::optional<qint64> place;
    };
    // The first key given wins: Kod 43 finds only row 2 even with the other keys set; without Kod,
    // FistKod 7 finds rows 10 and 100, and the place is that of row 10 in place 1; Kod 99 still
    // gives a statement, but it finds no row and no place.
    const Case cases[] = {
        {"the voucher's code", 43, 7, 5, {2}, 2},
        {"the document's code", std::nullopt, 7, 5, {10, 100}, 1},
        {"the paper's code", std::nullopt, std::nullopt, 5, {10}, 1},
        {"a deleted voucher", 99, std::nullopt, std::nullopt, {}, std::nullopt},
    };
    for (const LedgerCase& l : ledgers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.what);
            const std::optional<BoundSql> found = PlaceMovementsByKey(l.ledger, c.kod, c.fistKod, c.cekSenKod);
            ASSERT_TRUE(found);
            EXPECT_EQ(c.expected, ids(*found));
            // PlaceOfFirstMovement runs the statement and gives the place of its first row, or an
            // empty optional when no row is found.
            EXPECT_EQ(c.place, PlaceOfFirstMovement(db(), l.ledger, *found));
        }
        // With no key at all, no statement is returned.
        EXPECT_FALSE(PlaceMovementsByKey(l.ledger, std::nullopt, std::nullopt, std::nullopt)) << l.name;
    }
}

TEST_F(PlaceListsTest, FirstPagesAreReadInOrderFromAnIndex)
{
    // One place's rows, today's rows and a description search: each page is
    // read along an index in the order of the list, not sorted afterwards,
    // so it costs one page in a file of any size.
    for (const LedgerCase& l : ledgers) {
        // Three lists: one place's rows, today's rows over every place, and a description search.
        const BoundSql lists[] = {
            PlaceMovementList(l.ledger, 1),
            AllPlaceMovementsOn(l.ledger, Today),
            FilterPlaceMovements(l.ledger, 1, QStringLiteral("Tümü"), QStringLiteral("ALİ"), {}, {}),
        };
        for (const BoundSql& list : lists) {
            // As a list reads its first page: in ID order, a page at a time.
            const BoundSql page{QStringLiteral("select * from (") + list.sql +
                                    QStringLiteral(") order by ID ASC limit 201"),
                                list.params};
            const QStringList plan = test::queryPlan(db(), page);
            SCOPED_TRACE(std::string(l.name) + ": " + plan.join(" | ").toStdString());
            // In SQLite's query plan, TEMP B-TREE marks a sorting step; its absence means the rows
            // come out of the Hiz index already in order.
            EXPECT_FALSE(plan.join(' ').contains(QLatin1String("TEMP B-TREE")));
            EXPECT_TRUE(plan.join(' ').contains(QStringLiteral("SEARCH TABLE %1 USING INDEX Hiz").arg(QLatin1String(l.table))));
        }
        // The totals line of a place still sums from the narrow index of
        // its amounts, without reading the rows.
        const QStringList sums = test::queryPlan(
            db(), aggregateOver(PlaceMovementList(l.ledger, 1), QStringLiteral("sum(\"Giren\"),sum(\"Cikan\")")));
        EXPECT_TRUE(sums.join(' ').contains(QLatin1String("COVERING INDEX"))) << sums.join(" | ").toStdString();
    }
}
