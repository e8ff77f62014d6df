// The stock look-up by barcode and by number in company files of 100,000
// and 1,000,000 stock cards (it should not grow with the file), and the
// name search of the stock list (a "contains" search) at 100,000 cards:
// on the main connection, and its first page as the search box reads it on
// the read connection, cold (a fresh connection, its cache empty) and warm
// (the connection of the searches before); and what opening the read
// connection costs (keying the file), paid once when the file is opened.

#include "CompanyGenerator.h"
#include "stock_docs/StockLookup.h"
#include "store/Database.h"
#include "store/ReadConnection.h"
#include "ui/ListModel.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <map>
#include <memory>

using namespace ferlo;

namespace {

Database& company(int cards)
{
    GeneratorOptions options;
    options.stock = cards;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("stock-v1-%1").arg(cards), options);
}

void FindStockByBarcode(benchmark::State& state)
{
    const int cards = int(state.range(0));
    Database& db = company(cards);
    qint64 n = 0;
    for (auto _ : state) {
        const QString barcode = generatedBarcode(1 + (n++ * 7919) % cards);
        benchmark::DoNotOptimize(FindStock(db, QStringLiteral("Barkod"), barcode));
    }
}

void FindStockByNumber(benchmark::State& state)
{
    const int cards = int(state.range(0));
    Database& db = company(cards);
    qint64 n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindStock(db, QStringLiteral("StokNo"), QString::number(1 + (n++ * 7919) % cards)));
}

void SearchStockNameContains(benchmark::State& state)
{
    Database& db = company(int(state.range(0)));
    qint64 rows = 0;
    for (auto _ : state) {
        // The first screen of the list: the search runs until its first page.
        Query q = db.query(FilterStockList(QStringLiteral("Stok Adı"), QStringLiteral("12345"), QStringLiteral("İçinde")));
        rows = 0;
        while (rows < 200 && q.next())
            ++rows;
    }
    state.counters["rows"] = double(rows);
}

// The first page of a name search found in many cards, not all ("123": about
// one card in two hundred), as the search box reads it.
BoundSql containsFirstPage()
{
    return ListModel::firstPageQuery(
        FilterStockList(QStringLiteral("Stok Adı"), QStringLiteral("123"), QStringLiteral("İçinde")));
}

void OpenReadConnection(benchmark::State& state)
{
    const QString path = company(int(state.range(0))).path();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadConnection::open(path));
}

void ContainsSearchFirstPageCold(benchmark::State& state)
{
    const QString path = company(int(state.range(0))).path();
    const std::atomic<bool> stop{false};
    size_t rows = 0;
    for (auto _ : state) {
        // Opened beforehand, as the session does when it opens the file:
        // what is measured is the read with an empty cache.
        state.PauseTiming();
        auto reader = ReadConnection::open(path);
        state.ResumeTiming();
        rows = reader->read(containsFirstPage(), stop).rows.size();
    }
    state.counters["rows"] = double(rows);
}

void ContainsSearchFirstPageWarm(benchmark::State& state)
{
    auto reader = ReadConnection::open(company(int(state.range(0))).path());
    const std::atomic<bool> stop{false};
    size_t rows = 0;
    for (auto _ : state)
        rows = reader->read(containsFirstPage(), stop).rows.size();
    state.counters["rows"] = double(rows);
}

BENCHMARK(FindStockByBarcode)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindStockByNumber)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchStockNameContains)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenReadConnection)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainsSearchFirstPageCold)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainsSearchFirstPageWarm)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
