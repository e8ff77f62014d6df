#pragma once

#include "quick_sale/ItemEntry.h"
#include "store/Money.h"

#include <QString>
#include <vector>

namespace ferlo {

class Database;

// One shortcut button of the till (a row of HSKisayol).
struct ShortcutButton {
    qint64 ID = 0;
    int SiraNo = 0;
    qint64 stokNo = 0;   // the stock card's ID
    QString StokAdi;     // the name as stored with the shortcut
    Money SatisFiyati;   // the price as stored with the shortcut
    QString ResimYolu;   // picture file; empty: none
};

// One shortcut group (a row of StokGrup) with its buttons in SiraNo order.
struct ShortcutGroup {
    qint64 ID = 0;
    QString GrupAdi;
    quint32 ZeminRenk = 0xFFFFFF; // red in the lowest byte, blue in the highest
    int ButEbat = 0;              // side of the square buttons in pixels
    std::vector<ShortcutButton> buttons;
};

// The groups in the file's order, each with its shortcuts by ascending
// SiraNo. A file without the HSKisayol table gets it first. Errors raise.
std::vector<ShortcutGroup> LoadShortcutGroups(Database& db);

// The lower caption of a button: "<stokNo> - <price> <currency>".
QString ShortcutPriceCaption(const ShortcutButton& button, const QString& currency);

// A pressed shortcut sells its stock: nothing over the limit; a stock card
// that is gone adds nothing and flashes "Stok Bulunamadı "; otherwise the
// stock goes into the basket as any entry. The keypad buffer is emptied.
EntryResult SellShortcut(Database& db, Till& till, qint64 stokNo);

} // namespace ferlo
