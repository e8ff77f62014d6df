/*
 * Writes, changes and deletes hand-made stock movements, and answers the voucher window's checks
 * on movements and cards. Each write checks the quantity outside the transaction. It then runs its
 * reads, refusals and writes inside one runPosting call, so a StoreError from any step leaves
 * nothing written. The ledger functions it calls require that open transaction. A new voucher
 * moves the card through PostStockMovement; a change rewrites the row and rebuilds the card from
 * all its rows; a delete takes the row's quantity back through ReverseStockMovement.
 */
#include "stock_docs/StockVoucher.h"

#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Posting.h"
#include "store/RecordColumns.h"

#include <utility>

namespace ferlo {

namespace {

Quantity requireQuantity(const StockSlip& slip)
{
    // Checked before runPosting, so an empty box is refused without opening a transaction.
    if (!slip.miktar)
        throw StoreError(StockSlipText::QuantityEmpty);
    return *slip.miktar;
}

// The movement as it stands inside the transaction; refuses one that is
// gone or was made by a document.
StockMovementRow requireManualMovement(Database& db, qint64 movementId)
{
    // Read inside the posting, so a row deleted in the meantime raises instead of being changed.
    const StockMovementRow row = RequireStockMovement(db, movementId);
    if (row.madeByDocument())
        throw StoreError(
            QStringLiteral("Belgeden oluşturulmuş stok hareketi yalnız belgesinden değiştirilir (ID %1).").arg(movementId));
    return row;
}

} // namespace

std::optional<StockMovementRow> ReadStockMovement(Database& db, qint64 id)
{
    using R = StockMovementRow;
    // Column-name-to-member mapping for nextRecord, built once on the first call.
    static const ColumnField<R> columns[] = {
        {"ID", &R::id}, {"Tarih", &R::tarih}, {"Saat", &R::saat}, {"Tur", &R::tur},
        {"Aciklama", &R::aciklama}, {"Giren", &R::giren}, {"Cikan", &R::cikan}, {"StokID", &R::stokId},
        {"CariID", &R::cariId}, {"FistID", &R::fistId}, {"FistKod", &R::fistKod},
    };
    Query q = db.query("select * from StokData where ID=:ID");
    q.bind(":ID", id);
    return nextRecord(q, columns);
}

StockMovementRow RequireStockMovement(Database& db, qint64 id)
{
    std::optional<StockMovementRow> row = ReadStockMovement(db, id);
    if (!row)
        throw StoreError(QStringLiteral("Stok hareketi bulunamadı (ID %1).").arg(id));
    return std::move(*row);
}

bool IsInvoiceMovement(const StockMovementRow& row)
{
    // A NULL FistID reads as 0, outside the range, so such a row counts as a dispatch note.
    const qint64 fistId = row.fistId.value_or(0);
    return fistId >= 1 && fistId <= 16;
}

std::optional<QString> DocumentReferralQuestion(const StockMovementRow& row, bool forDelete)
{
    if (!row.madeByDocument())
        return std::nullopt;
    // The purpose words fill the %1 of either question.
    const QString purpose = forDelete ? QStringLiteral("Silmek İçin") : QStringLiteral("Değişim İçin");
    if (IsInvoiceMovement(row))
        return QStringLiteral("Bu Kayıt Faturadan Oluşturulmuş. %1 Fatura Kaydına Gidilsin Mi?").arg(purpose);
    return QStringLiteral("Bu Kayıt İrsaliyeden Oluşturulmuş. %1 İrsaliye Kaydına Gidilsin Mi?").arg(purpose);
}

bool IsCampaignStock(Database& db, qint64 stokId)
{
    Query q = db.query("select KampanyaID from Stok where ID=:ID");
    q.bind(":ID", stokId);
    return q.next() && q.integer("KampanyaID") == 1;
}

bool IsAtCriticalQuantity(Database& db, qint64 stokId)
{
    Query q = db.query("select KritikAdet,Kalan from Stok where ID=:ID");
    q.bind(":ID", stokId);
    // A missing card or a NULL Kalan never warns.
    if (!q.next() || q.isNull("Kalan"))
        return false;
    const Quantity critical = Quantity::fromInt(q.integer("KritikAdet"));
    // Worked: with KritikAdet 5, the warning shows at Kalan 5 or below but not at 6. With
    // KritikAdet 0 it never shows, whatever Kalan is.
    return critical > Quantity() && q.quantity("Kalan") <= critical;
}

qint64 SaveNewStockSlip(Database& db, qint64 stokId, TStockDirection direction, const StockSlip& slip)
{
    const Quantity miktar = requireQuantity(slip);
    return runPosting(db, [&] {
        // The card is read here, inside the transaction: its totals move
        // from what the file holds now, whatever a list showed earlier.
        if (!ReadStockQuantities(db, stokId))
            throw StoreError(QStringLiteral("Stok kartı bulunamadı (Stok No %1).").arg(stokId));
        // A missing card has already raised above; IsCampaignStock on its own would simply return
        // false for it.
        if (IsCampaignStock(db, stokId))
            throw StoreError(StockSlipText::Campaign);
        StockMovementInput m;
        m.stokId = stokId;
        m.tarih = slip.tarih;
        m.saat = slip.saat;
        m.aciklama = slip.aciklama.trimmed();
        m.miktar = miktar;
        PostStockMovement(db, m, direction);
        // Read straight after the post, whose last statement is the StokData insert, and before
        // the template is saved, so the ID is the new movement's.
        const qint64 id = db.lastInsertId();
        if (slip.saveTemplate)
            SaveDescriptionTemplate(db, StockTemplateTable, m.aciklama);
        return id;
    });
}

qint64 SaveChangedStockSlip(Database& db, qint64 movementId, const StockSlip& slip)
{
    const Quantity miktar = requireQuantity(slip);
    const QString description = slip.aciklama.trimmed();
    return runPosting(db, [&] {
        const StockMovementRow row = requireManualMovement(db, movementId);
        const char* sql = nullptr;
        // The filled column fixes the direction; when both columns are filled, Giren is taken.
        if (row.giren)
            sql = "update StokData SET Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Giren=:Giren WHERE ID=:ID";
        else if (row.cikan)
            sql = "update StokData SET Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Cikan=:Cikan WHERE ID=:ID";
        else
            throw StoreError(QStringLiteral("Stok hareketinin miktar sütunu boş (ID %1).").arg(movementId));
        Query q = db.query(sql);
        q.bind(":Tarih", slip.tarih).bind(":Saat", slip.saat).bind(":Aciklama", description);
        // The bound name follows the same test as the statement, so it always names that
        // statement's own parameter.
        q.bind(row.giren ? ":Giren" : ":Cikan", miktar).bind(":ID", movementId);
        q.exec();
        // Run after the update so the sums include the new quantity. Rebuilding from all rows
        // needs no old quantity to subtract.
        RecomputeStockQuantities(db, row.stokId);
        if (slip.saveTemplate)
            SaveDescriptionTemplate(db, StockTemplateTable, description);
        return row.stokId;
    });
}

qint64 DeleteManualStockMovement(Database& db, qint64 movementId)
{
    return runPosting(db, [&] {
        const StockMovementRow row = requireManualMovement(db, movementId);
        const bool in = row.giren.has_value();
        // Worked: a row with Cikan 3, on a card with Cikan 10 and Kalan 7, leaves the card at
        // Cikan 7 and Kalan 10.
        const Quantity miktar = (in ? row.giren : row.cikan).value_or(Quantity());
        // The row's own ID with fistKod 0 deletes only this row.
        ReverseStockMovement(db, row.stokId, row.id, miktar, 0, in ? TStockDirection::Giren : TStockDirection::Cikan);
        return row.stokId;
    });
}

} // namespace ferlo
