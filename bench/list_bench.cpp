// Opening a list and showing its first screen, in company files of 1,000
// and 1,000,000 account movements: the first page should cost the same
// whatever the size of the list. Also the list's totals line and row count
// over every row: of the movements of all accounts (1,000 or 1,000,000
// rows) and of the account list (100 or 100,000 accounts).
//
// The files are generated once into bench/data/list_bench/ beside this
// program.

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
    options.accounts = rows / 10;
    options.movements = rows;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("list-v2-%1").arg(rows), options);
}

std::vector<ListColumn> columns()
{
    return {{"ID", "İşlem No", ColumnFormat::Integer}, {"Tarih", "Tarih", ColumnFormat::Date},
            {"Tur", "İşlem Türü", ColumnFormat::Text},   {"Borc", "Borç", ColumnFormat::Money},
            {"Alacak", "Alacak", ColumnFormat::Money},   {"CariID", "Cari No", ColumnFormat::Integer}};
}

const BoundSql kList{QStringLiteral("select * from Data"), {}};

// The lists whose totals are measured (the first argument).
enum TotalsList { Movements, Accounts };

struct Totals {
    const char* label;
    BoundSql list;
    std::vector<ListColumn> columns;
    std::vector<QByteArray> sums;
};

const Totals& totalsList(int which)
{
    static const Totals lists[] = {
        {"movements", kList, columns(), {"Borc", "Alacak"}},
        {"accounts",
         {QStringLiteral("Select * from Cari"), {}},
         {{"ID", "Cari No", ColumnFormat::Integer}, {"Unvan", "Ünvan", ColumnFormat::Text},
          {"Borc", "Borç", ColumnFormat::Money}, {"Alacak", "Alacak", ColumnFormat::Money},
          {"Bakiye", "Bakiye", ColumnFormat::Money}},
         {"Borc", "Alacak", "Bakiye"}},
    };
    return lists[which];
}

// The list open in a model on the file of `rows` movements.
template <class Measure>
void onTotalsList(benchmark::State& state, Measure measure)
{
    const Totals& t = totalsList(int(state.range(0)));
    Database& db = company(int(state.range(1)));
    ListModel model(t.columns, [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    model.setQuery(t.list);
    for (auto _ : state)
        measure(model, t);
    state.SetLabel(t.label);
    state.counters["rows"] = double(model.countAll());
}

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
    onTotalsList(state, [](ListModel& model, const Totals& t) { benchmark::DoNotOptimize(model.sumMoney(t.sums)); });
}

void CountList(benchmark::State& state)
{
    onTotalsList(state, [](ListModel& model, const Totals&) { benchmark::DoNotOptimize(model.countAll()); });
}

BENCHMARK(OpenListFirstScreen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SumList)
    ->ArgsProduct({{Movements, Accounts}, {1000, 1000000}})
    ->ArgNames({"list", "file"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CountList)
    ->ArgsProduct({{Movements, Accounts}, {1000, 1000000}})
    ->ArgNames({"list", "file"})
    ->Unit(benchmark::kMillisecond);

} // namespace
