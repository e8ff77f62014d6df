// The first pages of the account tab's lists in company files of 100,000
// and 1,000,000 Data rows (over 100 accounts, so an account holds about
// 1,000 or 10,000 rows; every 20th row has a due date, so the due list
// holds about 5,000 or 50,000; the rows are dated over a year, so today's
// are about 270 or 2,700): one account's statement, today's movements of
// every account, the due list, the due list sorted by its due date both
// ways, and a title search over a month of movements. Each should show its first
// page well under 100 ms whatever the size of the file.

#include "CompanyGenerator.h"
#include "accounts/MovementListRules.h"
#include "store/Database.h"
#include "ui/ListModel.h"

#include <QDate>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

Database& company(int rows)
{
    GeneratorOptions options;
    options.accounts = 100;
    options.movements = rows;
    options.dueEvery = 20;
    return CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("accounts-v1-%1").arg(rows), options);
}

// Opens the list on `query` as the list window does, its first page read.
void firstPage(benchmark::State& state, const BoundSql& query, ListOrder order = {})
{
    Database& db = company(int(state.range(0)));
    ListModel model({{"ID", "İşlem No", ColumnFormat::Integer}, {"Aciklama", "Açıklama", ColumnFormat::Text}},
                    [] { return QStringLiteral("₺"); });
    model.setDatabase(&db);
    for (auto _ : state)
        model.setQuery(query, order);
    state.counters["rows"] = model.rowCount();
    state.counters["listRows"] = double(model.countAll());
}

void FirstPageOfAnAccountsStatement(benchmark::State& state)
{
    // The statement as the account tab opens it.
    firstPage(state, BoundSql{QStringLiteral("select * from Data where CariID=:ID"), {{":ID", qint64(7)}}});
}

void FirstPageOfTodaysMovements(benchmark::State& state)
{
    firstPage(state, MovementsOn(QDate::currentDate()));
}

void FirstPageOfTheDueList(benchmark::State& state)
{
    firstPage(state, DueList());
}

void FirstPageOfTheDueListByDueDate(benchmark::State& state)
{
    firstPage(state, DueList(), ListOrder{"VadeTarihi", state.range(1) != 0});
}

// A title of nine accounts in ten (common), or of none (the month read
// through).
void FirstPageOfATitleSearchOverAMonth(benchmark::State& state)
{
    const QDate today = QDate::currentDate();
    const QString title = state.range(1) == 0 ? QStringLiteral("MÜŞTERİ 0000") : QStringLiteral("YOK");
    firstPage(state, FilterMovements(QStringLiteral("Tümü"), QStringLiteral("Ünvan"), title, today.addDays(-30),
                                     today, today));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int rows : {100000, 1000000})
        b->Args({rows});
    b->Unit(benchmark::kMillisecond);
}

// Each size with a second argument, 0 or 1.
void sizesTwice(benchmark::internal::Benchmark* b)
{
    for (int rows : {100000, 1000000})
        for (int second : {0, 1})
            b->Args({rows, second});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(FirstPageOfAnAccountsStatement)->Apply(sizes);
BENCHMARK(FirstPageOfTodaysMovements)->Apply(sizes);
BENCHMARK(FirstPageOfTheDueList)->Apply(sizes);
BENCHMARK(FirstPageOfTheDueListByDueDate)->Apply(sizesTwice);
BENCHMARK(FirstPageOfATitleSearchOverAMonth)->Apply(sizesTwice);

} // namespace
