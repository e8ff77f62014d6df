// Hand-made stock vouchers: a new stock-in or stock-out moves the card from
// what the file holds, a change rewrites the row in its own column and
// recomputes the card, a delete takes the quantity back; movements made by
// documents are never changed or deleted here. Each is one transaction.

#include "TestSupport.h"

#include "stock_docs/StockVoucher.h"

#include <stdexcept>

using namespace ferlo;

namespace {

// Parses the test's own quantity text and throws on text that does not parse, so a typo fails the
// test instead of passing a default. It accepts a dot as the decimal mark ("1.5").
Quantity qty(const char* text)
{
    Quantity q;
    if (!Quantity::parse(QString::fromLatin1(text), &q))
        throw std::invalid_argument(text);
    return q;
}

// A NULL column reads as "NULL" so it can be told apart from zero. Other values use the display
// form with a comma and two decimals, such as "5,00".
QString orNull(const Query& q, const char* column)
{
    return q.isNull(column) ? QStringLiteral("NULL") : q.quantity(column).toDisplay();
}

// Gives the voucher tests card and row builders, readers that turn totals and rows into one
// comparable string, and a snapshot of everything a refused posting must leave unchanged.
class StockVoucherTest : public ferlo::test::CompanyFileTest {
protected:
    // A card with stored totals given as SQL values ("NULL", "2").
    qint64 addCard(const char* giren = "NULL", const char* cikan = "NULL", const char* kalan = "NULL",
                   const char* extra = "")
    {
        // The arguments are pasted into the statement as SQL text, so "NULL" becomes a real NULL
        // and "2" a number. A non-empty extra adds the KampanyaID column with that value:
        // addCard("1","NULL","1","1") makes a campaign card.
        db().exec(QStringLiteral("insert into Stok (StokAdi,Giren,Cikan,Kalan%1) values ('Kart',%2,%3,%4%5)")
                      .arg(QString::fromLatin1(*extra ? ",KampanyaID" : ""), QString::fromLatin1(giren),
                           QString::fromLatin1(cikan), QString::fromLatin1(kalan),
                           QString::fromLatin1(*extra ? "," : "") + QString::fromLatin1(extra))
                      .toUtf8()
                      .constData());
        return db().lastInsertId();
    }

    // A movement row as another part of the program leaves it.
    qint64 addRow(qint64 stokId, const char* tur, const char* giren, const char* cikan, const char* fistKod = "NULL",
                  const char* fistId = "NULL")
    {
        // The quantities and the two document columns are pasted as SQL text so that "NULL" stays
        // NULL; the kind and card are bound. The old date, time and 'eski' description differ from
        // every slip's, so a rewrite of the row shows in row().
        Query q = db().query(QStringLiteral("insert into StokData (Tarih,Saat,Tur,Aciklama,Giren,Cikan,StokID,FistKod,"
                                            "FistID) values ('2024-01-02','08:00:00',:Tur,'eski',%1,%2,:StokID,%3,%4)")
                                 .arg(QString::fromLatin1(giren), QString::fromLatin1(cikan),
                                      QString::fromLatin1(fistKod), QString::fromLatin1(fistId)));
        q.bind(":Tur", QString::fromUtf8(tur)).bind(":StokID", stokId);
        q.exec();
        return db().lastInsertId();
    }

    // "Giren / Cikan / Kalan" of a card, NULL as "NULL".
    QString totals(qint64 stokId)
    {
        Query q = db().query("select Giren,Cikan,Kalan from Stok where ID=:ID");
        q.bind(":ID", stokId);
        // A card that is not found reads as "no card" instead of failing the query.
        if (!q.next())
            return QStringLiteral("no card");
        return orNull(q, "Giren") + " / " + orNull(q, "Cikan") + " / " + orNull(q, "Kalan");
    }

    // "Tarih|Saat|Tur|Aciklama|Giren|Cikan|StokID|CariID|FistID|FistKod" of a row.
    QString row(qint64 id)
    {
        Query q = db().query("select * from StokData where ID=:ID");
        q.bind(":ID", id);
        // A row that is not found reads as "no row"; the delete test relies on this.
        if (!q.next())
            return QStringLiteral("no row");
        // Integer columns read as "NULL" when empty, the same way orNull does for quantities.
        auto optInt = [&q](const char* c) { return q.isNull(c) ? QStringLiteral("NULL") : QString::number(q.integer(c)); };
        return QStringList{q.text("Tarih"),      q.text("Saat"),        q.text("Tur"),      q.text("Aciklama"),
                           orNull(q, "Giren"),   orNull(q, "Cikan"),    optInt("StokID"),   optInt("CariID"),
                           optInt("FistID"),     optInt("FistKod")}
            .join('|');
    }

    QStringList templates()
    {
        QStringList list;
        // Ordered by ID, so the list shows the templates in the order they were saved.
        Query q = db().query("select Aciklama from TempStok order by ID");
        while (q.next())
            list << q.text("Aciklama");
        return list;
    }

    // The default description has spaces at both ends, and the expected rows show it saved as
    // "Sayım farkı". Every slip has date 2024-05-06 and time 10:11:12.
    static StockSlip slip(std::optional<Quantity> miktar, const char* aciklama = "  Sayım farkı  ",
                          bool saveTemplate = false)
    {
        StockSlip s;
        s.tarih = QDate(2024, 5, 6);
        s.saat = QTime(10, 11, 12);
        s.aciklama = QString::fromUtf8(aciklama);
        // std::nullopt stands for a quantity box left empty.
        s.miktar = miktar;
        s.saveTemplate = saveTemplate;
        return s;
    }

    // Everything a refused or failed posting must leave as it was.
    QString snapshot()
    {
        // Joins every card's totals, every movement row and every template in ID order. Two
        // snapshots are equal only if nothing in these three tables changed.
        QStringList s;
        Query c = db().query("select ID,Giren,Cikan,Kalan from Stok order by ID");
        while (c.next())
            s << QString::number(c.integer("ID")) + ":" + orNull(c, "Giren") + "/" + orNull(c, "Cikan") + "/"
                     + orNull(c, "Kalan");
        Query r = db().query("select ID from StokData order by ID");
        while (r.next())
            s << row(r.integer("ID"));
        s << templates();
        return s.join('\n');
    }
};

} // namespace

TEST_F(StockVoucherTest, NewVoucherWritesOneRowAndMovesTheCardFromItsStoredTotals)
{
    struct Case {
        const char* name;
        const char *giren, *cikan, *kalan; // the card before
        TStockDirection direction;
        const char* miktar;
        const char* wantTotals;
        const char* wantRow;
    };
    // The card's stored totals plus the slip's quantity give the result, in the slip direction's
    // column. For example, a stock-out of 3 on 2 / NULL / 2 gives Cikan 3 (NULL counts as 0) and
    // Kalan -1, so a negative balance is not refused. The new row fills only its own direction's
    // quantity and has no document columns.
    const Case cases[] = {
        {"stock-in of 5 on a new card", "NULL", "NULL", "NULL", TStockDirection::Giren, "5", "5,00 / NULL / 5,00",
         "2024-05-06|10:11:12|Stok Giriş|Sayım farkı|5,00|NULL|%1|NULL|NULL|NULL"},
        {"stock-out of 3 on 2 held", "2", "NULL", "2", TStockDirection::Cikan, "3", "2,00 / 3,00 / -1,00",
         "2024-05-06|10:11:12|Stok Çıkış|Sayım farkı|NULL|3,00|%1|NULL|NULL|NULL"},
        {"stock-out of 1.5", "10", "4", "6", TStockDirection::Cikan, "1.5", "10,00 / 5,50 / 4,50",
         "2024-05-06|10:11:12|Stok Çıkış|Sayım farkı|NULL|1,50|%1|NULL|NULL|NULL"},
        // The card as the file holds it counts, even when it has drifted from
        // its rows: the voucher adds to it, it does not recompute.
        {"stock-in on a drifted card", "10", "0", "100", TStockDirection::Giren, "5", "15,00 / 0,00 / 105,00",
         "2024-05-06|10:11:12|Stok Giriş|Sayım farkı|5,00|NULL|%1|NULL|NULL|NULL"},
        {"a quantity of 0 is allowed", "1", "1", "0", TStockDirection::Giren, "0", "1,00 / 1,00 / 0,00",
         "2024-05-06|10:11:12|Stok Giriş|Sayım farkı|0,00|NULL|%1|NULL|NULL|NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 card = addCard(c.giren, c.cikan, c.kalan);
        // A second card with 1 / 2 / 3, which must keep those totals after the voucher on the
        // first card.
        const qint64 other = addCard("1", "2", "3");

        // SaveNewStockSlip returns the ID of the row it wrote.
        const qint64 id = SaveNewStockSlip(db(), card, c.direction, slip(qty(c.miktar)));

        // No transaction may stay open after the save.
        EXPECT_FALSE(db().transaction().isActive()) << "committed";
        // Reading again after reopen() shows that the writes reached the file and were not only
        // pending.
        reopen();
        EXPECT_EQ(QString::fromUtf8(c.wantTotals), totals(card));
        EXPECT_EQ(QStringLiteral("1,00 / 2,00 / 3,00"), totals(other));
        EXPECT_EQ(QString::fromUtf8(c.wantRow).arg(card), row(id));
        // The returned ID is the newest row, so no other movement was written after it.
        EXPECT_EQ(id, db().scalarInt("select max(ID) from StokData"));
    }
}

// A template is saved only when the box is ticked and the trimmed description is not empty. The
// unticked "Şablonsuz" and the ticked but blank "   " add none, while a ticked change adds one
// just like a new voucher.
TEST_F(StockVoucherTest, TemplateIsStoredTrimmedOnlyWhenTickedAndNotEmpty)
{
    const qint64 card = addCard();
    SaveNewStockSlip(db(), card, TStockDirection::Giren, slip(qty("1"), "  Depoya giriş  ", true));
    SaveNewStockSlip(db(), card, TStockDirection::Giren, slip(qty("1"), "Şablonsuz", false));
    SaveNewStockSlip(db(), card, TStockDirection::Cikan, slip(qty("1"), "   ", true));
    // A row without document columns counts as hand-made, so it may be changed.
    const qint64 manual = addRow(card, "Stok Giriş", "2", "NULL");
    SaveChangedStockSlip(db(), manual, slip(qty("3"), " Düzeltme ", true));

    EXPECT_EQ((QStringList{"Depoya giriş", "Düzeltme"}), templates());
}

TEST_F(StockVoucherTest, RefusalsOfANewVoucherWriteNothing)
{
    const qint64 card = addCard("4", "1", "3");
    // A card with KampanyaID 1, which a voucher must refuse.
    const qint64 bundle = addCard("1", "NULL", "1", "1");
    struct Case {
        const char* name;
        qint64 stokId;
        std::optional<Quantity> miktar;
        QString wantText; // empty: only that it is refused
    };
    // A card ID with no card behind it is refused, but only the refusal is checked, not its text.
    const Case cases[] = {
        {"empty quantity", card, std::nullopt, StockSlipText::QuantityEmpty},
        {"card gone", card + 100, qty("1"), QString()},
        {"campaign bundle", bundle, qty("1"), StockSlipText::Campaign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = snapshot();
        try {
            // Each slip has a ticked template, so a template written before the refusal would show
            // in the snapshot.
            SaveNewStockSlip(db(), c.stokId, TStockDirection::Cikan, slip(c.miktar, "x", true));
            // Reached only if the save returned instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const StoreError& e) {
            if (!c.wantText.isEmpty()) {
                EXPECT_EQ(c.wantText, e.message());
            }
        }
        EXPECT_FALSE(db().transaction().isActive());
        EXPECT_EQ(before, snapshot());
    }
}

// The trigger makes the template insert fail. The template is the last write, so the movement and
// the card totals are already written when it fails. Equal snapshots show that the new voucher and
// the change are each undone as one unit.
TEST_F(StockVoucherTest, AFailureAfterTheMovementRollsTheWholeVoucherBack)
{
    const qint64 card = addCard("4", "1", "3");
    const qint64 manual = addRow(card, "Stok Giriş", "4", "NULL");
    // A second row, so the change's recomputation has more than one row to add up.
    addRow(card, "Stok Çıkış", "NULL", "1");
    // The template is the last write of each posting.
    db().exec("create trigger Engel before insert on TempStok begin select raise(abort,'engel'); end");
    const QString before = snapshot();

    // The slips have a ticked, non-empty description, so each posting reaches the template insert.
    EXPECT_THROW(SaveNewStockSlip(db(), card, TStockDirection::Giren, slip(qty("2"), "a", true)), StoreError);
    EXPECT_EQ(before, snapshot());
    EXPECT_THROW(SaveChangedStockSlip(db(), manual, slip(qty("9"), "a", true)), StoreError);
    EXPECT_EQ(before, snapshot());
    EXPECT_FALSE(db().transaction().isActive());
}

// The stored totals 999 / NULL / -4 are replaced by sums over the card's rows. Take "count
// shortage": 10 in, then 2 + 1.25 out, gives 10 / 3,25 / 6,75. The changed row keeps its kind and
// its column: a count row with Giren stays in Giren, and one with Cikan stays in Cikan.
TEST_F(StockVoucherTest, ChangeRewritesTheRowInItsOwnColumnAndRecomputesTheCard)
{
    struct Case {
        const char* name;
        const char* tur;
        const char *giren, *cikan; // the changed row's columns
        const char* miktar;
        const char* wantRowTail; // Tur|Aciklama|Giren|Cikan
        const char* wantTotals;
    };
    // Besides the changed row the card holds a stock-in of 10 and a
    // stock-out of 2, and stored totals that match none of it.
    const Case cases[] = {
        {"stock-out 3 to 1", "Stok Çıkış", "NULL", "3", "1", "Stok Çıkış|Sayım farkı|NULL|1,00",
         "10,00 / 3,00 / 7,00"},
        {"stock-in 4 to 6.5", "Stok Giriş", "4", "NULL", "6.5", "Stok Giriş|Sayım farkı|6,50|NULL",
         "16,50 / 2,00 / 14,50"},
        {"count surplus", "Stok Sayım Fişi", "2", "NULL", "5", "Stok Sayım Fişi|Sayım farkı|5,00|NULL",
         "15,00 / 2,00 / 13,00"},
        {"count shortage", "Stok Sayım Fişi", "NULL", "0.5", "1.25", "Stok Sayım Fişi|Sayım farkı|NULL|1,25",
         "10,00 / 3,25 / 6,75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored totals that match none of the rows, so the expected totals can only come from a
        // recomputation.
        const qint64 card = addCard("999", "NULL", "-4");
        addRow(card, "Stok Giriş", "10", "NULL");
        addRow(card, "Stok Çıkış", "NULL", "2");
        const qint64 changed = addRow(card, c.tur, c.giren, c.cikan);
        const qint64 other = addCard("1", "2", "3");
        // The other card's row of 50 would not add up to its 1 / 2 / 3, so those unchanged totals
        // show that only the changed row's card is recomputed.
        addRow(other, "Stok Giriş", "50", "NULL");

        // SaveChangedStockSlip returns the card of the row it changed.
        EXPECT_EQ(card, SaveChangedStockSlip(db(), changed, slip(qty(c.miktar))));

        reopen();
        // The row takes the slip's date, time and trimmed description. Its card and empty document
        // columns stay as they were.
        EXPECT_EQ(QStringLiteral("2024-05-06|10:11:12|") + QString::fromUtf8(c.wantRowTail)
                      + QStringLiteral("|%1|NULL|NULL|NULL").arg(card),
                  row(changed));
        EXPECT_EQ(QString::fromUtf8(c.wantTotals), totals(card));
        EXPECT_EQ(QStringLiteral("1,00 / 2,00 / 3,00"), totals(other));
    }
}

TEST_F(StockVoucherTest, DeleteTakesTheRowsQuantityBackFromTheCard)
{
    struct Case {
        const char* name;
        const char* tur;
        const char *giren, *cikan;
        const char* wantTotals; // from 20 / 5 / 15
    };
    // Only the deleted row's quantity is taken back from the stored totals; there is no
    // recomputation. The kept row of 1 and the deleted row never added up to 20 / 5 / 15. For
    // example, a stock-out of 3 gives Cikan 5 - 3 = 2 and Kalan 15 + 3 = 18.
    const Case cases[] = {
        {"stock-in", "Stok Giriş", "4", "NULL", "16,00 / 5,00 / 11,00"},
        {"stock-out", "Stok Çıkış", "NULL", "3", "20,00 / 2,00 / 18,00"},
        {"count surplus", "Stok Sayım Fişi", "1.5", "NULL", "18,50 / 5,00 / 13,50"},
        {"count shortage", "Stok Sayım Fişi", "NULL", "0.25", "20,00 / 4,75 / 15,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 card = addCard("20", "5", "15");
        const qint64 kept = addRow(card, "Stok Giriş", "1", "NULL");
        const qint64 gone = addRow(card, c.tur, c.giren, c.cikan);

        // DeleteManualStockMovement returns the card of the deleted row.
        EXPECT_EQ(card, DeleteManualStockMovement(db(), gone));

        reopen();
        EXPECT_EQ(QStringLiteral("no row"), row(gone));
        // Only the chosen row goes; the card's other row remains.
        EXPECT_NE(QStringLiteral("no row"), row(kept));
        EXPECT_EQ(QString::fromUtf8(c.wantTotals), totals(card));
    }
}

TEST_F(StockVoucherTest, MovementsOfDocumentsAndMissingOnesAreNeitherChangedNorDeleted)
{
    const qint64 card = addCard("7", "3", "4");
    // The invoice row has FistKod 12 and FistID 3, and the dispatch-note row has FistKod 15 and
    // FistID 17. Document rows like these must be refused.
    const qint64 invoiceRow = addRow(card, "Stok Çıkış", "NULL", "3", "12", "3");
    const qint64 dispatchRow = addRow(card, "Stok Giriş", "7", "NULL", "15", "17");
    const qint64 empty = addRow(card, "Stok Giriş", "NULL", "NULL");
    const QString before = snapshot();

    // The third ID has no row, and it is refused the same way for both the change and the delete.
    for (qint64 id : {invoiceRow, dispatchRow, empty + 100}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(SaveChangedStockSlip(db(), id, slip(qty("1"), "x", true)), StoreError);
        EXPECT_THROW(DeleteManualStockMovement(db(), id), StoreError);
        EXPECT_EQ(before, snapshot());
    }
    // A row with neither quantity has no column to change.
    EXPECT_THROW(SaveChangedStockSlip(db(), empty, slip(qty("1"))), StoreError);
    try {
        // Even on a document row the empty quantity is the reason given, so the quantity is
        // checked before the row is.
        SaveChangedStockSlip(db(), invoiceRow, slip(std::nullopt));
        ADD_FAILURE() << "not refused";
    } catch (const StoreError& e) {
        EXPECT_EQ(StockSlipText::QuantityEmpty, e.message());
    }
    EXPECT_EQ(before, snapshot());
    EXPECT_FALSE(db().transaction().isActive());
}

// Needs no database. Only a row with a FistKod gets a question, and FistID 1 to 16 takes the
// invoice wording. Any other FistID, including 0 and a missing one, takes the dispatch-note
// wording. The second argument chooses between the change and the delete wording.
TEST(StockVoucherReferralTest, DocumentMovementsAreReferredToTheirInvoiceOrDispatchNote)
{
    struct Case {
        std::optional<qint64> fistKod, fistId;
        const char* change; // nullptr: no question
        const char* remove;
    };
    const Case cases[] = {
        {12, 1, "Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?",
         "Bu Kayıt Faturadan Oluşturulmuş. Silmek İçin Fatura Kaydına Gidilsin Mi?"},
        {12, 16, "Bu Kayıt Faturadan Oluşturulmuş. Değişim İçin Fatura Kaydına Gidilsin Mi?",
         "Bu Kayıt Faturadan Oluşturulmuş. Silmek İçin Fatura Kaydına Gidilsin Mi?"},
        {12, 17, "Bu Kayıt İrsaliyeden Oluşturulmuş. Değişim İçin İrsaliye Kaydına Gidilsin Mi?",
         "Bu Kayıt İrsaliyeden Oluşturulmuş. Silmek İçin İrsaliye Kaydına Gidilsin Mi?"},
        {12, 0, "Bu Kayıt İrsaliyeden Oluşturulmuş. Değişim İçin İrsaliye Kaydına Gidilsin Mi?",
         "Bu Kayıt İrsaliyeden Oluşturulmuş. Silmek İçin İrsaliye Kaydına Gidilsin Mi?"},
        {12, std::nullopt, "Bu Kayıt İrsaliyeden Oluşturulmuş. Değişim İçin İrsaliye Kaydına Gidilsin Mi?",
         "Bu Kayıt İrsaliyeden Oluşturulmuş. Silmek İçin İrsaliye Kaydına Gidilsin Mi?"},
        // A count has a FistID but no FistKod: it is changed here.
        {std::nullopt, 25, nullptr, nullptr},
        {std::nullopt, std::nullopt, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // -1 labels the cases that have no FistID.
        SCOPED_TRACE(c.fistId.value_or(-1));
        StockMovementRow r;
        r.fistKod = c.fistKod;
        r.fistId = c.fistId;
        EXPECT_EQ(c.change ? std::optional<QString>(QString::fromUtf8(c.change)) : std::nullopt,
                  DocumentReferralQuestion(r, false));
        EXPECT_EQ(c.remove ? std::optional<QString>(QString::fromUtf8(c.remove)) : std::nullopt,
                  DocumentReferralQuestion(r, true));
    }
}

TEST_F(StockVoucherTest, CriticalQuantityAndCampaignBundle)
{
    struct Case {
        const char* kritik;
        const char* kalan;
        bool want;
    };
    // A card is at its critical quantity when Kalan is at or below a KritikAdet above 0: 5 against
    // 5, 4.5 or -2 is, 5.01 is not. A NULL Kalan, or a KritikAdet of 0 or NULL, never counts.
    const Case cases[] = {
        {"5", "5", true},    {"5", "4.5", true}, {"5", "-2", true},    {"5", "5.01", false},
        {"5", "NULL", false}, {"0", "-1", false}, {"NULL", "-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kritik) + " / " + c.kalan);
        // The values are pasted as SQL text so that "NULL" becomes a real NULL.
        db().exec(QStringLiteral("insert into Stok (StokAdi,KritikAdet,Kalan) values ('K',%1,%2)")
                      .arg(QString::fromLatin1(c.kritik), QString::fromLatin1(c.kalan))
                      .toUtf8()
                      .constData());
        EXPECT_EQ(c.want, IsAtCriticalQuantity(db(), db().lastInsertId()));
    }
    // A card that does not exist is not at its critical quantity.
    EXPECT_FALSE(IsAtCriticalQuantity(db(), 999));

    // Only KampanyaID 1 makes a campaign card here. 0, NULL and a missing card do not.
    EXPECT_TRUE(IsCampaignStock(db(), addCard("NULL", "NULL", "NULL", "1")));
    EXPECT_FALSE(IsCampaignStock(db(), addCard("NULL", "NULL", "NULL", "0")));
    EXPECT_FALSE(IsCampaignStock(db(), addCard()));
    EXPECT_FALSE(IsCampaignStock(db(), 999));
}
