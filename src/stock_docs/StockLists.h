#pragma once

#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ferlo {

class Database;

// The statements of the two movement lists of the stock tab: the movements
// of one stock card ("Stok Hesabı") and the movements of all stocks
// ("Hareketler"). Each row carries its card's unit as "Birim". Typed text
// and the chosen kind are always bound values; columns come from fixed
// lists only.

namespace StockMovementFilter {
// "Tümü" (the default), "Stok Giriş", "Stok Çıkış", "Stok Sayım Fişi".
const QStringList& kinds();
// The search fields of the all-movements list: "İşlem No", "Stok Adı"
// (the default), "Açıklama", "Giren", "Çıkan".
const QStringList& fields();
} // namespace StockMovementFilter

// Every movement of one stock card.
BoundSql StockAccountList(qint64 stokId);

// The movements of one stock card whose description begins with `text`,
// of the kind (none for "Tümü") and between the dates (an invalid date is
// no limit).
BoundSql FilterStockMovements(qint64 stokId, const QString& kind, const QString& text, const QDate& first,
                              const QDate& last);

// The movements of all stocks on `day`, with the stock's name.
BoundSql AllStockMovementsOn(const QDate& day);

// The movements of all stocks whose field (by its caption; an unknown
// caption finds nothing) begins with `text`, of the kind, between the
// dates; with neither date, those of `today` only.
BoundSql FilterAllStockMovements(const QString& kind, const QString& field, const QString& text, const QDate& first,
                                 const QDate& last, const QDate& today);

// The unit of a sum over the rows of a stock list (rows that carry
// "Birim"): the one unit they all share; empty when their units differ or
// they have none. Errors raise.
QString SharedUnit(Database& db, const BoundSql& list);

// The document a movement was made by: FistID 1 to 16 are invoices, any
// other a dispatch note.
bool MovementOfInvoice(qint64 fistId);

} // namespace ferlo
