// The first pages of the cash-box and bank lists in company files of
// 100,000 and 1,000,000 rows in each of KasaData and BankaData (ten places
// each, the rows dated over 1,000 days): one place's movements, today's
// movements of every place, and one place's movements searched by the
// beginning of their description. Each should cost about one page whatever
// the size of the file.

#include "CompanyGenerator.h"
#include "cash_bank/PlaceLists.h"
#include "store/Database.h"
#include "ui/ListModel.h"

#include <QDate>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

Database& company(int rows)
{
    GeneratorOptions options;
    options.placeMovements = rows;
    options.cashBoxes = 10;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("places-v1-%1").arg(rows), options);
}

Ledger ledgerOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? Ledger::Cash : Ledger::Bank;
}

// Opens the list on `query` as the list window does, its first page read.
void firstPage(benchmark::State& state, const BoundSql& query)
{
    Database& db = company(int(state.range(0)));
    ListModel model({{"ID", "İşlem No", ColumnFormat::Integer}, {"Aciklama", "Açıklama", ColumnFormat::Text}},
                    [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    for (auto _ : state)
        model.setQuery(query);
    state.counters["rows"] = model.rowCount();
    state.SetLabel(ledgerOf(state) == Ledger::Cash ? "KasaData" : "BankaData");
}

void FirstPageOfOnePlace(benchmark::State& state)
{
    firstPage(state, PlaceMovementList(ledgerOf(state), 3));
}

void FirstPageOfTodaysMovements(benchmark::State& state)
{
    firstPage(state, AllPlaceMovementsOn(ledgerOf(state), QDate::currentDate()));
}

void FirstPageOfADescriptionSearch(benchmark::State& state)
{
    firstPage(state, FilterPlaceMovements(ledgerOf(state), 3, QStringLiteral("Tümü"), QStringLiteral("ELEK"), {}, {}));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int rows : {100000, 1000000})
        for (int ledger : {0, 1})
            b->Args({rows, ledger});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(FirstPageOfOnePlace)->Apply(sizes);
BENCHMARK(FirstPageOfTodaysMovements)->Apply(sizes);
BENCHMARK(FirstPageOfADescriptionSearch)->Apply(sizes);

} // namespace
