// Opening a list and showing its first screen, in company files of 1,000
// and 1,000,000 account movements: the first page should cost the same
// whatever the size of the list. Also summing the whole list (the totals
// line) over every row.
//
// The files are generated once into bench/data/ beside this program.

#include "CompanyGenerator.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "ui/ListModel.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace ferlo;

namespace {

Database& company(int rows)
{
    GeneratorOptions options;
    options.accounts = 1000;
    options.movements = rows;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("list-v1-%1").arg(rows), options);
}

std::vector<ListColumn> columns()
{
    return {{"ID", "İşlem No", ColumnFormat::Integer}, {"Tarih", "Tarih", ColumnFormat::Date},
            {"Tur", "İşlem Türü", ColumnFormat::Text},   {"Borc", "Borç", ColumnFormat::Money},
            {"Alacak", "Alacak", ColumnFormat::Money},   {"CariID", "Cari No", ColumnFormat::Integer}};
}

const BoundSql kList{QStringLiteral("select * from Data"), {}};

void OpenListFirstScreen(benchmark::State& state)
{
    Database& db = company(int(state.range(0)));
    ListModel model(columns(), [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    for (auto _ : state) {
        model.setQuery(kList);
        // The first screen: about forty rows drawn with their formats.
        for (int row = 0; row < 40 && row < model.rowCount(); ++row)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(row, c)));
    }
    state.counters["rows_read"] = model.rowCount();
}

void SumList(benchmark::State& state)
{
    Database& db = company(int(state.range(0)));
    ListModel model(columns(), [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    model.setQuery(kList);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.sumMoney({"Borc", "Alacak"}));
}

BENCHMARK(OpenListFirstScreen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SumList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
