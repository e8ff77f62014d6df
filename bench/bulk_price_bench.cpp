// The bulk price update over a company file of 100,000 stock cards: one run
// raises every card's sale price by 1 % in one posting, with the till's
// shortcut buttons of 200 cards following. The goal is under 5 s a run.

#include "CompanyGenerator.h"
#include "stock_docs/BulkPriceUpdate.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

Database& company()
{
    GeneratorOptions options;
    options.stock = 100000;
    Database& db = CachedGeneratedCompany(BenchDataFolder(), QStringLiteral("bulk-price-v1-100000"), options);
    // A till with shortcut buttons for the first 200 cards.
    if (db.scalarInt("select count(*) from HSKisayol") == 0) {
        runPosting(db, [&db] {
            db.exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi) "
                    "select ID,ID,StokAdi,SatisFiyati,'GENEL' from Stok where ID<=200");
        });
    }
    return db;
}

void BM_BulkPrice100k(benchmark::State& state)
{
    Database& db = company();
    // The window's opening list, in its order.
    const BoundSql list{QStringLiteral("select * from (select ID,Tarih,StokAdi,AlisFiyati,SatisFiyati,Birim from stok) "
                                       "order by ID"),
                        {}};
    Money rate;
    Money::parse(QStringLiteral("1"), &rate);
    qint64 updated = 0;
    for (auto _ : state) {
        const BulkPriceResult result =
            RunBulkPriceUpdate(db, list, BulkPriceAction::RaiseSale, BulkPriceMode::Rate, rate);
        if (result.status != BulkPriceResult::Status::Updated)
            state.SkipWithError("the run was refused");
        updated = result.updatedCards;
    }
    state.counters["cards"] = double(updated);
}
BENCHMARK(BM_BulkPrice100k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
