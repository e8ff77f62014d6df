#pragma once

#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ferlo {

class Database;
struct FoundStock;

// The stock count voucher (document kind 25): for each counted stock the
// signed difference between the counted and the stored quantity. A save
// writes one StokSayimFisi row and one StokData row per stock, recomputes
// each stock's totals from its movements and adds the dispatch-note header.
// A saved count is shown again but never changed or deleted.

constexpr int StockCountKind = 25;

namespace StockCountText {
inline const QString Duplicate = QStringLiteral("Bu Stok Kaydı Eklenmiş.");
inline const QString NoDifference = QStringLiteral("\"Fark\" Girişi Yapılmamış");
inline const QString Unchangeable = QStringLiteral("Kayıtlı Stok Sayım Fişi Değiştirilemez ve Silinemez.");
} // namespace StockCountText

// One counted stock.
struct StockCountLine {
    qint64 stokNo = 0;
    QString aciklama;              // StokAdi
    Quantity kalan;                // the stored Kalan when the line was added (0 for NULL)
    QString birim;
    std::optional<Quantity> fark;  // empty until the user types it
};

struct StockCountSlip {
    QDate tarih;
    QTime saat;
    QString aciklama; // as typed; stored trimmed
    std::vector<StockCountLine> lines;
};

// A quantity as the count shows it ("#,##0.####"): Turkish grouping, the
// decimals it has and no trailing zeros ("1.234,5", "-2,5", "10", "0").
QString CountQuantityText(Quantity value);

// Whether `text` may stand in the difference cell while it is typed: an
// optional leading minus, digits, at most one comma and at most three
// decimals, at most 15 characters.
bool IsCountDifferenceTyping(const QString& text);
// The difference a finished text gives; nothing for an empty or incomplete
// text ("-", ",") and for anything IsCountDifferenceTyping refuses.
std::optional<Quantity> ParseCountDifference(const QString& text);

// AddStockLine: appends the stock as a line with an empty difference. False
// (nothing added) when the count already holds that stock.
bool AddCountLine(std::vector<StockCountLine>& lines, const FoundStock& stock);

// RecomputeTotals: the sum of the positive differences and the sum of the
// negative ones (negative or 0).
struct StockCountTotals {
    Quantity fazla;
    Quantity eksik;
};
StockCountTotals CountTotals(const std::vector<StockCountLine>& lines);

// A count refused before anything was written: line `row` has no
// difference (empty or 0).
class StockCountRefused : public std::runtime_error {
public:
    explicit StockCountRefused(int row) : std::runtime_error("stock count line without a difference"), m_row(row) {}
    int row() const { return m_row; }
    const QString& message() const { return StockCountText::NoDifference; }

private:
    int m_row;
};

// SaveNewSlip: writes the count under `kod` inside the caller's posting (it
// neither begins nor commits): per line the StokSayimFisi row, the StokData
// row ("Stok Sayım Fişi", Giren for a positive difference, Cikan for a
// negative one, FistID 25, no account, no FistKod) and the stock's totals
// recomputed from its rows; then the Irsaliye header (Durum "-", no account,
// no amount) and SonEklenenFistKod = `kod`. Raises StockCountRefused, having
// written nothing, when any line lacks a difference; other errors raise.
void SaveNewStockCount(Database& db, qint64 kod, const StockCountSlip& slip);

// The lines of the saved count `kod`, in the order they were written: the
// stock's current name, the stored Kalan, BirimAdi and Fark.
std::vector<StockCountLine> LoadStockCountLines(Database& db, qint64 kod);

} // namespace ferlo
