#pragma once

#include "quick_sale/ScaleBarcode.h"
#include "quick_sale/TillBasket.h"

#include <QString>
#include <vector>

namespace ferlo {

// The till input that keypad keys feed (KeypadTarget).
namespace KeypadTarget {
inline const QString EditBarkod = QStringLiteral("EditBarkod");
inline const QString EditStokNo = QStringLiteral("EditStokNo");
inline const QString EditFaturaNo = QStringLiteral("EditFaturaNo");
inline const QString EditIndirim = QStringLiteral("EditIndirim");
inline const QString EditIndirim1 = QStringLiteral("EditIndirim1");
inline const QString DBEdit31 = QStringLiteral("DBEdit31"); // cash part of a split payment
inline const QString DBEdit32 = QStringLiteral("DBEdit32"); // card part of a split payment
inline const QString DBGridHizliSatis = QStringLiteral("DBGridHizliSatis");
inline const QString DBEditAlinanPara = QStringLiteral("DBEditAlinanPara");
} // namespace KeypadTarget

// Which field of the current basket line the keypad writes.
enum class BasketEntryMode { Miktar, BirimFiyat };

// The keypad's state between keys.
struct KeypadState {
    QString target;               // KeypadTarget
    QString buffer;               // KeypadBuffer: the characters typed for the target
    bool commaPending = false;    // KeypadCommaPending
    BasketEntryMode mode = BasketEntryMode::Miktar;
    bool splitWindowOpen = false; // the split-payment window shows DBEdit31 and DBEdit32
};

// The company fields of the receipt header (from Sirket).
struct ReceiptCompany {
    QString SirketUnvan, SirketAdres, il, ilce, SirketVergiDairesi, SirketVergiNo;
};

// The till tab's state that lives as long as the program: the basket, the
// held sale, the set-up loaded with the shortcut panel and the counters.
struct Till {
    TillBasket basket;
    std::vector<TBasketLine> held; // BufHizliSatisBeklet: the held sale, empty when none
    KeypadState keypad;
    ScaleSettings scale;
    int warningSound = 0;          // [HS] i: 0 sounds on
    ReceiptCompany company;
    quint16 saleCounter = 0;       // TillSaleCounter: sales since the set-up
    int receiptCounter = 0;        // ReceiptCounter: receipts since the program started

    bool soundsOn() const { return warningSound == 0; }
};

} // namespace ferlo
