#pragma once

#include "store/Money.h"
#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

class Database;

// What the stock look-up by number or barcode returns: the fields the
// document windows and the till read.
struct FoundStock {
    qint64 ID = 0;
    QString StokAdi;
    Money SatisFiyati;
    QString SatisKDV;
    QString Birim;
    qint64 KdvOrani = 0;
    qint64 KritikAdet = 0;
    std::optional<Quantity> Kalan; // NULL on a card that never moved
    bool isCampaign = false; // KampanyaID = 1: a campaign bundle
};

// FindStock: by "StokNo" or "Barkod", the value always a bound text (a
// barcode with letters or leading zeros is found as it is typed). Nothing
// when no card has it, or for another "by".
std::optional<FoundStock> FindStock(Database& db, const QString& by, const QString& value);

// How a window names the stock card it is about: "Stok: 12 - ÇAY 1000 GR";
// empty when no card has that number. Errors raise.
QString StockCardCaption(Database& db, qint64 stokId);

// The stock search of the stock list, the card window, the picker and the
// bulk price update: the field by its caption ("Stok No", "Stok Adı" ...,
// from the fixed list below; an unknown caption finds nothing), the
// position "Başında", "İçinde" or "Sonunda", and optional date limits. The
// text is a bound value.
namespace StockSearch {
const QStringList& fields();    // "Stok No", "Stok Adı" (the default), ...
const QStringList& positions(); // "Başında" (the default), "İçinde", "Sonunda"
} // namespace StockSearch
BoundSql FilterStockList(const QString& field, const QString& text, const QString& position,
                         const QDate& first = QDate(), const QDate& last = QDate());

} // namespace ferlo
