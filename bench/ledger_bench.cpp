// Recomputing the stored totals of one account, one stock card and one cash
// box in company files of 10,000, 100,000 and 1,000,000 rows per ledger
// (over 10,000 accounts, 10,000 stock cards and 100 cash boxes). The time
// should follow the card's own rows, not the size of the file.
//
// The census before an account or a stock card is deleted, in a file of
// 100,000 accounts, 1,000,000 stock cards and 1,000,000 rows per ledger: it
// should cost what an empty file's does (goal: under 5 ms).
//
// The files are generated once into bench/data/ledger_bench/ beside this
// program and reused by later runs.

#include "CompanyGenerator.h"
#include "accounts/AccountDeletion.h"
#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "stock_docs/StockCard.h"
#include "stock_docs/StockLedger.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace ferlo;

namespace {

constexpr int kCards = 10000;
constexpr int kBoxes = 100;

// The company file with `rows` rows in each ledger, generated when missing.
Database& company(int rows)
{
    GeneratorOptions options;
    options.accounts = kCards;
    options.stock = kCards;
    options.movements = rows;
    options.cashBoxes = kBoxes;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("ledger-v1-%1").arg(rows), options);
}

// Runs `recompute(id)` over the cards in turn, inside one posting that is
// thrown away at the end, so the file stays as generated.
template <class Recompute>
void measure(benchmark::State& state, int cards, const char* rowsPerCard, Recompute recompute)
{
    struct Discard {};
    const int rows = int(state.range(0));
    Database& db = company(rows);
    try {
        runPosting(db, [&] {
            qint64 id = 0;
            for (auto _ : state) {
                recompute(db, 1 + id % cards);
                ++id;
            }
            throw Discard{};
        });
    } catch (const Discard&) {
    }
    state.counters[rowsPerCard] = double(rows) / cards;
}

void RecomputeAccount(benchmark::State& state)
{
    measure(state, kCards, "rows_per_account", [](Database& db, qint64 id) { RecomputeAccountBalance(db, id); });
}

void RecomputeStock(benchmark::State& state)
{
    measure(state, kCards, "rows_per_card", [](Database& db, qint64 id) { RecomputeStockQuantities(db, id); });
}

void RecomputeCashBox(benchmark::State& state)
{
    measure(state, kBoxes, "rows_per_box", [](Database& db, qint64 id) { RecomputeCashBoxBalance(db, id); });
}

constexpr int kCensusAccounts = 100000;
constexpr int kCensusStockCards = 1000000;

Database& censusCompany()
{
    GeneratorOptions options;
    options.accounts = kCensusAccounts;
    options.stock = kCensusStockCards;
    options.movements = 1000000;
    options.cashBoxes = kBoxes;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("census-v1"), options);
}

// The ten tables asked about accounts spread over the file. Generated
// accounts have account movements; no stock, cash or bank row names an
// account, so those questions find nothing, the costliest answer.
void CensusOfAccount(benchmark::State& state)
{
    Database& db = censusCompany();
    qint64 n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AccountCensus(db, 1 + (n++ * 7919) % kCensusAccounts));
}

// The movements of stock cards spread over the file: about one stock
// movement a card; the document lines, producer receipts and count lines
// are empty in a generated file.
void CensusOfStockCard(benchmark::State& state)
{
    Database& db = censusCompany();
    qint64 n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(StockCardHasMovements(db, 1 + (n++ * 7919) % kCensusStockCards));
}

BENCHMARK(RecomputeAccount)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecomputeStock)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecomputeCashBox)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CensusOfAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(CensusOfStockCard)->Unit(benchmark::kMicrosecond);

} // namespace
