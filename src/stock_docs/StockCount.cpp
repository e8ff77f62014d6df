/*
 * Checks the typed differences of a stock count voucher, keeps one line per stock and sums the
 * surplus and the shortfall, then writes a count inside the caller's posting and reads a saved one
 * back. A save checks every line before writing anything. For each line it then stores the count
 * row and a StokData movement whose direction follows the sign of the difference, and recomputes
 * that stock's quantities before going on to the next line. The dispatch-note header and the
 * voucher sequence are written last.
 */
#include "stock_docs/StockCount.h"

#include "stock_docs/DocumentKinds.h"
#include "stock_docs/StockLedger.h"
#include "stock_docs/StockLookup.h"
#include "store/Database.h"
#include "store/Sequences.h"

#include <QRegularExpression>
#include <algorithm>

namespace ferlo {

QString CountQuantityText(Quantity value)
{
    QString text = value.toDisplay();
    // Trailing zeros are stripped only after a decimal comma, so "10" keeps its zero, "2,500"
    // becomes "2,5", and "3,000" becomes "3," and then "3".
    while (text.endsWith(QLatin1Char('0')) && text.contains(QLatin1Char(',')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

bool IsCountDifferenceTyping(const QString& text)
{
    // Partial texts such as "", "-", "," and "-," also match, because typing has to pass through
    // them.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]*(,[0-9]{0,3})?$"));
    if (text.size() > 15 || !shape.match(text).hasMatch())
        return false;
    // Digits beyond what a quantity holds are refused as they are typed.
    Quantity value;
    // A text with no digit passes as unfinished; a text with digits must also parse, so a digit
    // more than Quantity holds is refused.
    return !text.contains(QRegularExpression(QStringLiteral("[0-9]"))) || Quantity::parseTyped(text, &value);
}

std::optional<Quantity> ParseCountDifference(const QString& text)
{
    Quantity value;
    // A text must pass both the shape check and the parse; failing either gives nothing.
    if (!IsCountDifferenceTyping(text) || !Quantity::parseTyped(text, &value))
        return std::nullopt;
    return value;
}

bool AddCountLine(std::vector<StockCountLine>& lines, const FoundStock& stock)
{
    // Lines are compared by stock ID only, so the same stock cannot be counted twice in one
    // voucher.
    if (std::any_of(lines.begin(), lines.end(), [&](const StockCountLine& l) { return l.stokNo == stock.ID; }))
        return false;
    StockCountLine line;
    line.stokNo = stock.ID;
    line.aciklama = stock.StokAdi;
    // A NULL stored quantity is kept as 0.
    line.kalan = stock.Kalan.value_or(Quantity());
    line.birim = stock.Birim;
    lines.push_back(std::move(line));
    return true;
}

StockCountTotals CountTotals(const std::vector<StockCountLine>& lines)
{
    StockCountTotals totals;
    for (const StockCountLine& line : lines) {
        // An empty difference counts as 0 and falls into eksik, where it adds nothing; for example
        // 5, -2, empty and -1 give fazla 5 and eksik -3.
        const Quantity fark = line.fark.value_or(Quantity());
        if (fark > Quantity())
            totals.fazla += fark;
        else
            totals.eksik += fark;
    }
    return totals;
}

void SaveNewStockCount(Database& db, qint64 kod, const StockCountSlip& slip)
{
    // Every line is checked before the first row is written.
    for (size_t i = 0; i < slip.lines.size(); ++i)
        if (!slip.lines[i].fark || slip.lines[i].fark->isZero())
            throw StockCountRefused(int(i));

    const QString aciklama = slip.aciklama.trimmed();
    const QString tur = DocumentKindName(StockCountKind);
    for (const StockCountLine& line : slip.lines) {
        {
            Query q = db.query("INSERT INTO StokSayimFisi (Kod,Tarih,Saat,StokID,Kalan,Fark,BirimAdi) "
                               "VALUES (:Kod,:Tarih,:Saat,:StokID,:Kalan,:Fark,:BirimAdi)");
            q.bind(":Kod", kod).bind(":Tarih", slip.tarih).bind(":Saat", slip.saat).bind(":StokID", line.stokNo);
            q.bind(":Kalan", line.kalan).bind(":Fark", *line.fark).bind(":BirimAdi", line.birim);
            q.exec();
        }
        {
            // A zero difference cannot reach this point; a positive one is written as Giren, and a
            // negative one is negated into Cikan, so -3 is stored as Cikan 3.
            const bool in = *line.fark > Quantity();
            Query q = db.query(in ? "insert into StokData (Tarih,Saat,Tur,Aciklama,Giren,StokID,FistID) "
                                    "values (:Tarih,:Saat,:Tur,:Aciklama,:Giren,:StokID,:FistID)"
                                  : "insert into StokData (Tarih,Saat,Tur,Aciklama,Cikan,StokID,FistID) "
                                    "values (:Tarih,:Saat,:Tur,:Aciklama,:Cikan,:StokID,:FistID)");
            q.bind(":Tarih", slip.tarih).bind(":Saat", slip.saat).bind(":Tur", StockMovementType::StokSayimFisi);
            q.bind(":Aciklama", aciklama).bind(in ? ":Giren" : ":Cikan", in ? *line.fark : -*line.fark);
            q.bind(":StokID", line.stokNo).bind(":FistID", StockCountKind);
            q.exec();
        }
        // Runs after this line's movement is written, so the recomputed totals include it.
        RecomputeStockQuantities(db, line.stokNo);
    }
    {
        Query q = db.query("INSERT INTO Irsaliye (Kod,Tarih,Saat,Tur,Aciklama,Durum,FistID) "
                           "VALUES (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Durum,:FistID)");
        q.bind(":Kod", kod).bind(":Tarih", slip.tarih).bind(":Saat", slip.saat).bind(":Tur", tur);
        q.bind(":Aciklama", aciklama).bind(":Durum", "-").bind(":FistID", StockCountKind);
        q.exec();
    }
    // Records kod as the last voucher code added.
    writeBackNumber(db, Sequence::Fist, kod);
}

std::vector<StockCountLine> LoadStockCountLines(Database& db, qint64 kod)
{
    Query q = db.query("select c.StokID as StokID, s.StokAdi as StokAdi, c.Kalan as Kalan, c.BirimAdi as BirimAdi, "
                       "c.Fark as Fark from StokSayimFisi c "
                       "left join Stok s on s.ID=c.StokID where c.Kod=:Kod order by c.ID");
    q.bind(":Kod", kod);
    std::vector<StockCountLine> lines;
    while (q.next()) {
        StockCountLine line;
        line.stokNo = q.integer("StokID");
        line.aciklama = q.text("StokAdi");
        line.kalan = q.optQuantity("Kalan").value_or(Quantity());
        line.birim = q.text("BirimAdi");
        line.fark = q.optQuantity("Fark");
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace ferlo
