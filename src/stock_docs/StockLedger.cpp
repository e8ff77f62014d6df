/*
 * Keeps a stock card's Giren, Cikan and Kalan totals in step with its StokData movement rows.
 * PostStockMovement and ReverseStockMovement first move the card by a quantity through
 * moveCardTotals, then insert or delete rows. Each picks its fixed statements by direction through
 * sqlOf. RecomputeStockQuantities instead rebuilds all three totals from the sums of the card's
 * rows. All three require an open transaction before writing, so a card change and its row change
 * commit or roll back together.
 */
#include "stock_docs/StockLedger.h"

#include "store/Database.h"

namespace ferlo {

QString stockDirectionColumn(TStockDirection direction)
{
    return direction == TStockDirection::Giren ? QStringLiteral("Giren") : QStringLiteral("Cikan");
}

namespace {

// The fixed statements of each direction. The direction's column is bound
// as :Miktar; the other quantity column is left alone (NULL in a new row).
struct DirectionSql {
    const char* updateCard;
    const char* insertRow;
};

// Both statement pairs are built once, on the first call, and returned by reference. The update
// sets only the direction's own column, so a post or a reversal never touches the opposite total.
const DirectionSql& sqlOf(TStockDirection direction)
{
    static const DirectionSql giren{
        "update Stok set Giren=:Miktar,Kalan=:Kalan where ID=:ID",
        "insert into StokData (Tarih,Saat,Tur,Aciklama,Giren,StokID,CariID,FistID,FistKod) "
        "values (:Tarih,:Saat,:Tur,:Aciklama,:Miktar,:StokID,:CariID,:FistID,:FistKod)"};
    static const DirectionSql cikan{
        "update Stok set Cikan=:Miktar,Kalan=:Kalan where ID=:ID",
        "insert into StokData (Tarih,Saat,Tur,Aciklama,Cikan,StokID,CariID,FistID,FistKod) "
        "values (:Tarih,:Saat,:Tur,:Aciklama,:Miktar,:StokID,:CariID,:FistID,:FistKod)"};
    return direction == TStockDirection::Giren ? giren : cikan;
}

// Moves the card's direction total by `delta` and Kalan with it: the same
// way for Giren, the opposite way for Cikan. A missing card reads as zeros
// and the update then changes no row.
void moveCardTotals(Database& db, qint64 stokId, TStockDirection direction, Quantity delta)
{
    // A missing card and NULL totals both count as zero, so the first movement of a card that
    // never moved starts from 0.
    const StockQuantities old = ReadStockQuantities(db, stokId).value_or(StockQuantities{});
    const bool in = direction == TStockDirection::Giren;
    const Quantity column = (in ? old.Giren : old.Cikan).value_or(Quantity()) + delta;
    // Worked: from Giren 10, Cikan 6, Kalan 4, a Cikan delta of 3 gives Cikan 9 and Kalan 1. A
    // reversal passes a negative delta, so a Giren delta of -5 on the same card gives Giren 5 and
    // Kalan -1.
    const Quantity kalan = in ? old.Kalan.value_or(Quantity()) + delta : old.Kalan.value_or(Quantity()) - delta;

    Query q = db.query(sqlOf(direction).updateCard);
    q.bind(":Miktar", column).bind(":Kalan", kalan).bind(":ID", stokId);
    q.exec();
}

} // namespace

void PostStockMovement(Database& db, const StockMovementInput& m, TStockDirection direction)
{
    // Checked before any write, so a call outside a posting changes nothing.
    db.transaction().require("PostStockMovement");
    // The card moves first and the row is inserted after it. If the insert fails it raises, and
    // the caller's rollback also undoes the card update.
    moveCardTotals(db, m.stokId, direction, m.miktar);

    Query q = db.query(sqlOf(direction).insertRow);
    q.bind(":Tarih", m.tarih).bind(":Saat", m.saat);
    q.bind(":Tur", direction == TStockDirection::Giren ? StockMovementType::StokGiris : StockMovementType::StokCikis);
    q.bind(":Aciklama", m.aciklama).bind(":Miktar", m.miktar).bind(":StokID", m.stokId);
    q.bind(":CariID", m.cariId).bind(":FistID", m.fistId).bind(":FistKod", m.fistKod);
    q.exec();
}

void ReverseStockMovement(Database& db, qint64 stokId, qint64 movementId, Quantity miktar, qint64 fistKod,
                          TStockDirection direction)
{
    db.transaction().require("ReverseStockMovement");
    // The negated quantity takes the original post back through the same column and the same Kalan
    // rule.
    moveCardTotals(db, stokId, direction, -miktar);

    // movementId wins over fistKod: a caller that gives a row ID deletes only that row, even when
    // a document code is also given.
    if (movementId > 0) {
        Query q = db.query("DELETE FROM StokData WHERE ID=:ID");
        q.bind(":ID", movementId);
        q.exec();
    } else if (fistKod > 0) {
        Query q = db.query("DELETE FROM StokData WHERE FistKod=:FistKod");
        q.bind(":FistKod", fistKod);
        q.exec();
    }
}

void RecomputeStockQuantities(Database& db, qint64 stokId)
{
    db.transaction().require("RecomputeStockQuantities");
    Quantity giren, cikan;
    {
        // Every row of the card counts, whatever its Tur, so count rows and document rows enter
        // the totals through whichever column they fill.
        Query q = db.query("Select Sum(Giren) as Giren,Sum(Cikan) as Cikan from StokData where StokID=:StokID");
        q.bind(":StokID", stokId);
        if (q.next()) {
            giren = q.quantity("Giren");
            cikan = q.quantity("Cikan");
        }
    }
    // Kalan is derived, not summed: rows totalling Giren 12 and Cikan 5 give Kalan 7.
    const Quantity kalan = giren - cikan;

    Query q = db.query("update Stok set Giren=:Giren,Cikan=:Cikan,Kalan=:Kalan where ID=:ID");
    q.bind(":Giren", giren).bind(":Cikan", cikan).bind(":Kalan", kalan).bind(":ID", stokId);
    q.exec();
}

std::optional<StockQuantities> ReadStockQuantities(Database& db, qint64 stokId)
{
    Query q = db.query("select Giren,Cikan,Kalan from Stok where ID=:ID");
    q.bind(":ID", stokId);
    // No row means there is no card. A card whose totals are all NULL still returns a value, with
    // empty fields.
    if (!q.next())
        return std::nullopt;
    return StockQuantities{q.optQuantity("Giren"), q.optQuantity("Cikan"), q.optQuantity("Kalan")};
}

} // namespace ferlo
