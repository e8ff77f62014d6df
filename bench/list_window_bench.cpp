// A list reopened on its current row after a posting, near the end of a
// list of 1,000 and 1,000,000 rows (it should cost about one page either
// way), with the memory it holds afterwards; scrolling a list of 1,000,000
// rows to its end and the memory that takes; and a new stock card saved at
// 1,000,000 cards, the stock list then reopened on it.

#include "CompanyGenerator.h"
#include "session/SqlCatalogue.h"
#include "stock_docs/StockCard.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "ui/ListModel.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

Database& movements(int rows)
{
    GeneratorOptions options;
    options.accounts = 1000;
    options.movements = rows;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("list-v1-%1").arg(rows), options);
}

Database& stockCards(int cards)
{
    GeneratorOptions options;
    options.stock = cards;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("stock-v1-%1").arg(cards), options);
}

// The resident memory of this program, in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

std::vector<ListColumn> movementColumns()
{
    return {{"ID", "İşlem No", ColumnFormat::Integer}, {"Tarih", "Tarih", ColumnFormat::Date},
            {"Tur", "İşlem Türü", ColumnFormat::Text},   {"Borc", "Borç", ColumnFormat::Money},
            {"Alacak", "Alacak", ColumnFormat::Money},   {"CariID", "Cari No", ColumnFormat::Integer}};
}

const BoundSql kMovements{QStringLiteral("select * from Data"), {}};

void ReopenListOnARowNearTheEnd(benchmark::State& state)
{
    Database& db = movements(int(state.range(0)));
    ListModel model(movementColumns(), [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    model.setQuery(kMovements);
    const double empty = residentMiB();
    const qint64 last = db.scalarInt("select max(ID) from Data");
    qint64 n = 0;
    for (auto _ : state) {
        const qint64 id = last - 10 - (n++ % 50);
        if (model.reopenAt(id) < 0)
            state.SkipWithError("the row was not found");
    }
    state.counters["rows_held"] = model.rowCount();
    state.counters["MiB_above_empty_list"] = residentMiB() - empty;
}

void ScrollListToTheEnd(benchmark::State& state)
{
    Database& db = movements(int(state.range(0)));
    ListModel model(movementColumns(), [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    const double before = residentMiB();
    for (auto _ : state) {
        model.setQuery(kMovements);
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
    }
    state.counters["rows_held"] = model.rowCount();
    state.counters["MiB_above_start"] = residentMiB() - before;
}

void SaveNewStockCardAndReopenTheList(benchmark::State& state)
{
    Database& db = stockCards(int(state.range(0)));
    SqlCatalogue catalogue;
    catalogue.LoadSqlCatalogue();
    ListModel model({{"ID", "Stok No", ColumnFormat::Integer}, {"StokAdi", "Stok Adı", ColumnFormat::Text}},
                    [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    model.setQuery(BoundSql{QStringLiteral("select * from Stok"), {}});
    model.reopenAt(1);
    qint64 n = 0;
    for (auto _ : state) {
        StockCard card;
        card.StokAdi = QStringLiteral("ÖLÇÜM KARTI %1").arg(++n);
        card.Birim = QStringLiteral("Adet");
        const qint64 id = SaveNewStockCard(db, catalogue, card);
        if (model.reopenAt(id) < 0) {
            state.SkipWithError("the new card is not in the list");
            break;
        }
    }
    // After the timed loop: the file stays as it was generated.
    runPosting(db, [&] { db.exec("delete from Stok where StokAdi like 'ÖLÇÜM KARTI %'"); });
}

BENCHMARK(ReopenListOnARowNearTheEnd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollListToTheEnd)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SaveNewStockCardAndReopenTheList)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
