#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace ferlo {

class Database;

// The stock direction of a document: Giren, stock comes in; Cikan, stock
// goes out. Each fills the Stok and StokData column of its own name.
enum class TStockDirection { Giren, Cikan };

// The column text of a direction: "Giren" or "Cikan".
QString stockDirectionColumn(TStockDirection direction);

// TStockMovementType: the texts stored in StokData.Tur.
namespace StockMovementType {
inline const QString StokGiris = QStringLiteral("Stok Giriş");
inline const QString StokCikis = QStringLiteral("Stok Çıkış");
inline const QString StokSayimFisi = QStringLiteral("Stok Sayım Fişi");
} // namespace StockMovementType

// One movement of a document line. cariId, fistKod and fistId are stored as
// given, NULL when absent; an invalid date or time is stored as NULL.
struct StockMovementInput {
    qint64 stokId = 0;
    std::optional<qint64> cariId;
    QDate tarih;
    QTime saat;
    QString aciklama;
    std::optional<qint64> fistKod;
    std::optional<qint64> fistId;
    Quantity miktar;
};

// PostStockMovement, ReverseStockMovement and RecomputeStockQuantities are
// parts of a posting: they raise StoreError when no transaction is open.

// Raises the card's direction total by the quantity and moves Kalan with it
// (up for Giren, down for Cikan; Kalan may go negative), then inserts the
// StokData row ("Stok Giriş" or "Stok Çıkış") with the quantity in the
// direction's column and the other column NULL. A stock number without a
// card changes no card but still gets its row. Runs inside the caller's
// transaction and never begins, commits or rolls back; every error raises
// to the caller, whose posting rolls back.
void PostStockMovement(Database& db, const StockMovementInput& movement, TStockDirection direction);

// Takes a posted quantity back from the card (the opposite of
// PostStockMovement), then deletes movement rows: the row `movementId` when
// it is above 0; otherwise, when `fistKod` is above 0, every row of that
// document whatever its stock; with both 0 none. A document of several lines
// is reversed by one call per line with movementId 0: the first call deletes
// all its rows, each call takes back its own line's quantity. Errors raise.
void ReverseStockMovement(Database& db, qint64 stokId, qint64 movementId, Quantity miktar, qint64 fistKod,
                          TStockDirection direction);

// Rebuilds Giren, Cikan and Kalan of one card from the sums of its StokData
// rows of every type, counts included; a card without rows gets 0, not NULL.
// Errors raise.
void RecomputeStockQuantities(Database& db, qint64 stokId);

// The stored totals of a stock card as they stand; NULL stays empty.
struct StockQuantities {
    std::optional<Quantity> Giren, Cikan, Kalan;
};

// Nothing when there is no such card.
std::optional<StockQuantities> ReadStockQuantities(Database& db, qint64 stokId);

} // namespace ferlo
