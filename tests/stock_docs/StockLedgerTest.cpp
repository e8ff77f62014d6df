// Stock movements and the stored totals of a card: posting raises the
// direction's total and Kalan and writes one row, reversing takes a line's
// quantity back and deletes rows by movement or document, recomputing
// rebuilds the totals from the rows. Errors raise so the posting rolls back.

#include "TestSupport.h"

#include "stock_docs/StockLedger.h"
#include "store/Posting.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ferlo {
// Readable quantities in failure messages.
inline void PrintTo(const Quantity& q, std::ostream* os)
{
    *os << q.toDouble();
}
} // namespace ferlo

using namespace ferlo;

namespace {

using OptQty = std::optional<Quantity>;
// Short name for std::nullopt, so the case tables can mark NULL totals compactly.
constexpr std::nullopt_t NUL = std::nullopt;

Quantity qty(const char* text)
{
    Quantity q;
    if (!Quantity::parse(QString::fromLatin1(text), &q))
        throw std::invalid_argument(text);
    return q;
}

// One stored StokData row.
struct Row {
    // The optional members separate a NULL column from a stored 0, which several tests check.
    qint64 id = 0;
    QString tur;
    OptQty giren, cikan;
    qint64 stokId = 0;
    std::optional<qint64> fistKod;
};

class StockLedgerTest : public ferlo::test::CompanyFileTest {
protected:
    // A stock card with the given stored totals (NULL as a new card has).
    qint64 addCard(OptQty giren = NUL, OptQty cikan = NUL, OptQty kalan = NUL)
    {
        // An omitted total is bound as an empty optional and stored as NULL, the state of a card
        // that has never moved; the new card's ID is returned.
        Query q = db().query("insert into Stok (StokAdi,Giren,Cikan,Kalan) values ('Kart',:Giren,:Cikan,:Kalan)");
        q.bind(":Giren", giren).bind(":Cikan", cikan).bind(":Kalan", kalan);
        q.exec();
        return db().lastInsertId();
    }

    StockQuantities totals(qint64 stokId)
    {
        // A missing card records a failure but returns an empty StockQuantities so the test keeps
        // running.
        std::optional<StockQuantities> t = ReadStockQuantities(db(), stokId);
        EXPECT_TRUE(t.has_value()) << "no card " << stokId;
        return t.value_or(StockQuantities{});
    }

    // Compares optionals, so a NULL total does not match an expected 0.
    void expectTotals(qint64 stokId, OptQty giren, OptQty cikan, OptQty kalan)
    {
        const StockQuantities t = totals(stokId);
        EXPECT_EQ(giren, t.Giren) << "Giren of card " << stokId;
        EXPECT_EQ(cikan, t.Cikan) << "Cikan of card " << stokId;
        EXPECT_EQ(kalan, t.Kalan) << "Kalan of card " << stokId;
    }

    std::vector<Row> rows()
    {
        std::vector<Row> out;
        // Ordered by ID, so the last element is the most recently posted row.
        Query q = db().query("select ID,Tur,Giren,Cikan,StokID,FistKod from StokData order by ID");
        while (q.next()) {
            Row r;
            r.id = q.integer("ID");
            r.tur = q.text("Tur");
            if (!q.isNull("Giren"))
                r.giren = q.quantity("Giren");
            if (!q.isNull("Cikan"))
                r.cikan = q.quantity("Cikan");
            r.stokId = q.integer("StokID");
            if (!q.isNull("FistKod"))
                r.fistKod = q.integer("FistKod");
            out.push_back(r);
        }
        return out;
    }

    std::vector<qint64> rowIds()
    {
        std::vector<qint64> ids;
        for (const Row& r : rows())
            ids.push_back(r.id);
        return ids;
    }

    // A document line's movement, posted in its own committed posting.
    qint64 post(qint64 stokId, Quantity miktar, TStockDirection direction, std::optional<qint64> fistKod = 7)
    {
        // Fills fixed cari, date, time, description and FistID; only the card, quantity, direction
        // and FistKod vary. Each call commits on its own, and the returned lastInsertId is the new
        // StokData row, as the first ledger test checks.
        StockMovementInput m;
        m.stokId = stokId;
        m.cariId = 3;
        m.tarih = QDate(2024, 3, 5);
        m.saat = QTime(14, 30, 15);
        m.aciklama = QStringLiteral("[7 Kodlu] Fatura İşlemi");
        m.fistKod = fistKod;
        m.fistId = 3;
        m.miktar = miktar;
        runPosting(db(), [&] { PostStockMovement(db(), m, direction); });
        return db().lastInsertId();
    }
};

} // namespace

TEST(StockDirectionTest, ColumnTextsAndMovementTypes)
{
    EXPECT_EQ(QStringLiteral("Giren"), stockDirectionColumn(TStockDirection::Giren));
    EXPECT_EQ(QStringLiteral("Cikan"), stockDirectionColumn(TStockDirection::Cikan));
    EXPECT_EQ(QStringLiteral("Stok Giriş"), StockMovementType::StokGiris);
    EXPECT_EQ(QStringLiteral("Stok Çıkış"), StockMovementType::StokCikis);
    EXPECT_EQ(QStringLiteral("Stok Sayım Fişi"), StockMovementType::StokSayimFisi);
}

TEST_F(StockLedgerTest, PostingMovesOnlyTheDirectionsTotalAndKalanAndWritesOneRow)
{
    struct Case {
        const char* name;
        OptQty giren, cikan, kalan; // the card before
        TStockDirection direction;
        Quantity miktar;
        OptQty wantGiren, wantCikan, wantKalan;
    };
    // Worked case "3 out of 2 on hand": Cikan 0 + 3 = 3, Kalan 2 - 3 = -1, Giren stays 2. On a new
    // card the moved column and Kalan start from zero while the other column stays NULL.
    const Case cases[] = {
        {"5 in to a new card", NUL, NUL, NUL, TStockDirection::Giren, qty("5"), qty("5"), NUL, qty("5")},
        {"3 out of 2 on hand", qty("2"), qty("0"), qty("2"), TStockDirection::Cikan, qty("3"), qty("2"), qty("3"),
         qty("-1")},
        {"3 out of a new card", NUL, NUL, NUL, TStockDirection::Cikan, qty("3"), NUL, qty("3"), qty("-3")},
        {"2.5 in", qty("10"), qty("1"), qty("9"), TStockDirection::Giren, qty("2.5"), qty("12.5"), qty("1"),
         qty("11.5")},
        {"2.5 out", qty("10"), qty("1"), qty("9"), TStockDirection::Cikan, qty("2.5"), qty("10"), qty("3.5"),
         qty("6.5")},
        // Kalan moves from its own stored value, not from Giren - Cikan.
        {"drifted Kalan", qty("10"), qty("1"), qty("4"), TStockDirection::Giren, qty("1"), qty("11"), qty("1"),
         qty("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 card = addCard(c.giren, c.cikan, c.kalan);
        // A second card with totals 1 / 2 / 3 must come out unchanged, showing that only the named
        // card is updated.
        const qint64 other = addCard(qty("1"), qty("2"), qty("3"));
        const qint64 rowsBefore = count("select count(*) from StokData");

        const qint64 id = post(card, c.miktar, c.direction);

        expectTotals(card, c.wantGiren, c.wantCikan, c.wantKalan);
        expectTotals(other, qty("1"), qty("2"), qty("3"));
        EXPECT_EQ(rowsBefore + 1, count("select count(*) from StokData"));
        const std::vector<Row> all = rows();
        ASSERT_FALSE(all.empty());
        const Row& r = all.back();
        EXPECT_EQ(id, r.id);
        EXPECT_EQ(card, r.stokId);
        // The direction picks both the Tur text and the column that holds the quantity.
        if (c.direction == TStockDirection::Giren) {
            EXPECT_EQ(QStringLiteral("Stok Giriş"), r.tur);
            EXPECT_EQ(OptQty(c.miktar), r.giren);
            EXPECT_EQ(NUL, r.cikan) << "the other column stays NULL, not 0";
        } else {
            EXPECT_EQ(QStringLiteral("Stok Çıkış"), r.tur);
            EXPECT_EQ(NUL, r.giren) << "the other column stays NULL, not 0";
            EXPECT_EQ(OptQty(c.miktar), r.cikan);
        }
    }
}

TEST_F(StockLedgerTest, PostedRowKeepsTheCallersValuesAndNullsForAbsentOnes)
{
    const qint64 card = addCard();
    StockMovementInput m;
    m.stokId = card;
    m.cariId = 42;
    m.tarih = QDate(2024, 12, 31);
    m.saat = QTime(9, 5, 7);
    m.aciklama = QStringLiteral("[15 Kodlu] İrsaliye İşlemi ÇĞÜŞÖİ");
    m.fistKod = 15;
    m.fistId = 17;
    m.miktar = qty("1.25");
    // The first posting sets every optional field, so its row must carry them all back.
    runPosting(db(), [&] { PostStockMovement(db(), m, TStockDirection::Giren); });

    m.cariId.reset();
    m.fistKod.reset();
    m.fistId.reset();
    // The second posting has cari, FistKod and FistID reset, so those columns must be stored as
    // NULL.
    runPosting(db(), [&] { PostStockMovement(db(), m, TStockDirection::Cikan); });

    // Reading after reopen shows the rows were committed to the file and are not just visible on
    // the old connection.
    reopen();
    Query q = db().query("select Tarih,Saat,Aciklama,StokID,CariID,FistID,FistKod from StokData order by ID");
    ASSERT_TRUE(q.next());
    // Date and time are stored as text in the forms yyyy-MM-dd and HH:mm:ss.
    EXPECT_EQ(QStringLiteral("2024-12-31"), q.text("Tarih"));
    EXPECT_EQ(QStringLiteral("09:05:07"), q.text("Saat"));
    EXPECT_EQ(m.aciklama, q.text("Aciklama"));
    EXPECT_EQ(card, q.integer("StokID"));
    EXPECT_EQ(42, q.integer("CariID"));
    EXPECT_EQ(17, q.integer("FistID"));
    EXPECT_EQ(15, q.integer("FistKod"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull("CariID"));
    EXPECT_TRUE(q.isNull("FistID"));
    EXPECT_TRUE(q.isNull("FistKod"));
    EXPECT_FALSE(q.next());
}

TEST_F(StockLedgerTest, AStockNumberWithoutACardStillGetsItsRowAndNoCardChanges)
{
    const qint64 card = addCard(qty("4"), qty("1"), qty("3"));
    // card + 100 names no card, since this test adds only one.
    const qint64 missing = card + 100;

    // The posting must still write its movement row while changing no card and creating none.
    post(missing, qty("2"), TStockDirection::Cikan);

    EXPECT_FALSE(ReadStockQuantities(db(), missing).has_value()) << "no card is made";
    EXPECT_EQ(1, count("select count(*) from Stok"));
    expectTotals(card, qty("4"), qty("1"), qty("3"));
    const std::vector<Row> all = rows();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(missing, all[0].stokId);
    EXPECT_EQ(OptQty(qty("2")), all[0].cikan);
}

TEST_F(StockLedgerTest, ReversingADocumentLineByLineDeletesAllItsRowsAndRestoresEachCard)
{
    const qint64 a = addCard(qty("10"), qty("4"), qty("6"));
    const qint64 b = addCard(qty("0"), qty("0"), qty("0"));
    const StockQuantities aBefore = totals(a);
    const StockQuantities bBefore = totals(b);
    // Document 8 raises card a to Giren 11, Kalan 7 and must survive every reversal of document 7.
    const qint64 otherDoc = post(a, qty("1"), TStockDirection::Giren, 8);

    // Document 7: two lines on card a, one on card b.
    post(a, qty("2.5"), TStockDirection::Cikan, 7);
    post(b, qty("3"), TStockDirection::Cikan, 7);
    post(a, qty("1.25"), TStockDirection::Cikan, 7);
    // Card a: Cikan 4 + 2.5 + 1.25 = 7.75, Kalan 7 - 3.75 = 3.25; card b goes 3 out, to -3.
    expectTotals(a, qty("11"), qty("7.75"), qty("3.25"));
    expectTotals(b, qty("0"), qty("3"), qty("-3"));

    // The first call removes every row of the document, b's too, and takes
    // back only its own line's quantity from its own card.
    runPosting(db(), [&] { ReverseStockMovement(db(), a, 0, qty("2.5"), 7, TStockDirection::Cikan); });
    EXPECT_EQ(std::vector<qint64>{otherDoc}, rowIds());
    // Card a: Cikan 7.75 - 2.5 = 5.25, Kalan 3.25 + 2.5 = 5.75; b keeps its totals though its row
    // is gone.
    expectTotals(a, qty("11"), qty("5.25"), qty("5.75"));
    expectTotals(b, qty("0"), qty("3"), qty("-3"));

    // These calls find no document 7 rows left, yet each still takes its quantity back from its
    // card: b returns to 0 / 0 / 0 and a to 11 / 4 / 7.
    runPosting(db(), [&] {
        ReverseStockMovement(db(), b, 0, qty("3"), 7, TStockDirection::Cikan);
        ReverseStockMovement(db(), a, 0, qty("1.25"), 7, TStockDirection::Cikan);
    });
    EXPECT_EQ(std::vector<qint64>{otherDoc}, rowIds()) << "another document's rows stay";
    expectTotals(b, bBefore.Giren, bBefore.Cikan, bBefore.Kalan);
    expectTotals(a, *aBefore.Giren + qty("1"), aBefore.Cikan, *aBefore.Kalan + qty("1"));

    // And the last document too: card a is back exactly where it started.
    runPosting(db(), [&] { ReverseStockMovement(db(), a, 0, qty("1"), 8, TStockDirection::Giren); });
    EXPECT_TRUE(rowIds().empty());
    expectTotals(a, aBefore.Giren, aBefore.Cikan, aBefore.Kalan);
}

TEST_F(StockLedgerTest, ReversingDeletesByMovementFirstThenByDocumentElseNothing)
{
    struct Case {
        const char* name;
        bool byMovement; // pass the ID of the second row, else 0
        qint64 fistKod;
        std::vector<int> keptRows; // indexes into the three posted rows
    };
    // A non-zero movement ID deletes only that row, even when a FistKod is also given; FistKod 7
    // alone deletes both document 7 rows; 99, or zero for both, deletes none.
    const std::vector<Case> cases = {
        {"movement only", true, 0, {0, 2}},
        {"movement wins over the document", true, 7, {0, 2}},
        {"document", false, 7, {2}},
        {"document without rows", false, 99, {0, 1, 2}},
        {"neither", false, 0, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows are cleared and a fresh card is made for each case, so the three posted IDs are the
        // only rows present.
        db().exec("delete from StokData");
        const qint64 card = addCard(qty("20"), qty("5"), qty("15"));
        const qint64 ids[] = {post(card, qty("1"), TStockDirection::Giren, 7),
                              post(card, qty("2"), TStockDirection::Giren, 7),
                              post(card, qty("4"), TStockDirection::Giren, 8)};
        // Giren 20 + 1 + 2 + 4 = 27 and Kalan 15 + 7 = 22.
        expectTotals(card, qty("27"), qty("5"), qty("22"));

        runPosting(db(), [&] {
            ReverseStockMovement(db(), card, c.byMovement ? ids[1] : 0, qty("2"), c.fistKod, TStockDirection::Giren);
        });

        std::vector<qint64> kept;
        for (int i : c.keptRows)
            kept.push_back(ids[i]);
        EXPECT_EQ(kept, rowIds());
        // The totals change whatever is deleted.
        expectTotals(card, qty("25"), qty("5"), qty("20"));
    }
}

TEST_F(StockLedgerTest, ReversingAStockOutRaisesKalan)
{
    const qint64 card = addCard(qty("3"), qty("5"), qty("-2"));
    // Cikan 5 - 0.75 = 4.25 and Kalan -2 + 0.75 = -1.25; Giren is left alone.
    runPosting(db(), [&] { ReverseStockMovement(db(), card, 0, qty("0.75"), 0, TStockDirection::Cikan); });
    expectTotals(card, qty("3"), qty("4.25"), qty("-1.25"));

    // A NULL card reads as zeros.
    const qint64 fresh = addCard();
    // On a card with NULL totals Cikan becomes 0 - 2 = -2 and Kalan 0 + 2 = 2, while Giren stays
    // NULL.
    runPosting(db(), [&] { ReverseStockMovement(db(), fresh, 0, qty("2"), 0, TStockDirection::Cikan); });
    expectTotals(fresh, NUL, qty("-2"), qty("2"));
}

TEST_F(StockLedgerTest, RecomputeWithoutRowsWritesZerosNotNull)
{
    const qint64 fresh = addCard();
    const qint64 drifted = addCard(qty("7"), qty("2"), qty("1"));
    // Another card's rows do not count.
    const qint64 other = addCard();
    post(other, qty("9"), TStockDirection::Giren);

    runPosting(db(), [&] {
        // With no rows of their own, both cards must get 0 in every column, not NULL; the drifted
        // 7 / 2 / 1 is overwritten.
        RecomputeStockQuantities(db(), fresh);
        RecomputeStockQuantities(db(), drifted);
    });

    expectTotals(fresh, qty("0"), qty("0"), qty("0"));
    expectTotals(drifted, qty("0"), qty("0"), qty("0"));
    // The other card was not recomputed, so its Cikan is still NULL.
    expectTotals(other, qty("9"), NUL, qty("9"));
}

TEST_F(StockLedgerTest, RecomputeRestoresTheSumsOfEveryRowTypeAfterDrift)
{
    const qint64 card = addCard();
    const qint64 other = addCard();
    post(card, qty("10.1"), TStockDirection::Giren);
    post(card, qty("0.2"), TStockDirection::Giren);
    post(card, qty("3.35"), TStockDirection::Cikan);
    post(other, qty("100"), TStockDirection::Giren);
    // Count rows: one surplus, one shortage.
    for (const char* sql : {"insert into StokData (Tur,Giren,StokID,FistID) values (:Tur,1.5,:StokID,25)",
                            "insert into StokData (Tur,Cikan,StokID,FistID) values (:Tur,0.25,:StokID,25)"}) {
        Query q = db().query(sql);
        q.bind(":Tur", StockMovementType::StokSayimFisi).bind(":StokID", card);
        q.exec();
    }
    // Deliberately wrong totals, one of them NULL, which the recompute must replace in full.
    Query drift = db().query("update Stok set Giren=999,Cikan=NULL,Kalan=-4 where ID=:ID");
    drift.bind(":ID", card);
    drift.exec();

    runPosting(db(), [&] { RecomputeStockQuantities(db(), card); });

    // Sums over all row types: Giren 10.1 + 0.2 + 1.5 = 11.8, Cikan 3.35 + 0.25 = 3.6, Kalan 11.8
    // - 3.6 = 8.2.
    expectTotals(card, qty("11.8"), qty("3.6"), qty("8.2"));
    expectTotals(other, qty("100"), NUL, qty("100"));
}

TEST_F(StockLedgerTest, TheWriteRoutinesRefuseToRunOutsideATransaction)
{
    const qint64 card = addCard(qty("5"), qty("1"), qty("4"));
    // Committed through post, leaving the card at 6 / 1 / 5 and one row, both of which must be
    // untouched afterwards.
    const qint64 row = post(card, qty("1"), TStockDirection::Giren);
    StockMovementInput m;
    m.stokId = card;
    m.miktar = qty("2");
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"PostStockMovement", [&] { PostStockMovement(db(), m, TStockDirection::Cikan); }},
        {"ReverseStockMovement",
         [&] { ReverseStockMovement(db(), card, row, qty("1"), 7, TStockDirection::Giren); }},
        {"RecomputeStockQuantities", [&] { RecomputeStockQuantities(db(), card); }},
    };
    // Each routine, called with no transaction open, must throw StoreError and must not leave a
    // transaction open.
    for (const auto& [name, run] : routines) {
        EXPECT_THROW(run(), StoreError) << name;
        EXPECT_FALSE(db().transaction().isActive()) << name;
    }
    EXPECT_EQ(std::vector<qint64>{row}, rowIds());
    expectTotals(card, qty("6"), qty("1"), qty("5"));
}

TEST_F(StockLedgerTest, AnErrorInsidePostingRaisesAndThePostingLeavesNothing)
{
    struct Case {
        const char* name;
        const char* setup; // run inside the posting's transaction, before the movement
        Quantity miktar;
    };
    const Case cases[] = {
        {"the row cannot be written",
         "create trigger Engel before insert on StokData begin select raise(abort,'engel'); end", qty("2")},
        {"the movement table is gone", "drop table StokData", qty("2")},
        {"the card cannot be updated",
         "create trigger Engel before update on Stok begin select raise(abort,'engel'); end", qty("2")},
        {"the total overflows", "select 1", Quantity::fromThousandths(Quantity::MaxUnits)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so the card and the kept row are the only data in each case.
        db().exec("delete from StokData");
        db().exec("delete from Stok");
        const qint64 card = addCard(qty("5"), qty("1"), qty("4"));
        // Document 6 makes the card 6 / 1 / 5; this row and these totals must survive the failed
        // posting.
        const qint64 kept = post(card, qty("1"), TStockDirection::Giren, 6);

        StockMovementInput m;
        m.stokId = card;
        m.tarih = QDate(2024, 1, 2);
        m.fistKod = 7;
        m.miktar = c.miktar;
        bool stillOpen = false;
        // The inner catch records whether the transaction is still open at the moment of the
        // throw, then rethrows so runPosting does the rollback.
        EXPECT_ANY_THROW(runPosting(db(), [&] {
            db().exec(c.setup);
            try {
                PostStockMovement(db(), m, TStockDirection::Giren);
            } catch (...) {
                stillOpen = db().transaction().isActive();
                throw;
            }
        }));
        EXPECT_TRUE(stillOpen) << "the movement must leave the rollback to its caller";
        EXPECT_FALSE(db().transaction().isActive());

        // After reopen, the dropped table, the trigger made inside the transaction and any partial
        // writes must all be gone, leaving only the kept row and totals.
        reopen();
        EXPECT_EQ(std::vector<qint64>{kept}, rowIds());
        expectTotals(card, qty("6"), qty("1"), qty("5"));
        EXPECT_EQ(0, count("select count(*) from sqlite_master where name='Engel'"));
    }
}
