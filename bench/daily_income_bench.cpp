// The daily income table of a busy day: 2,000 sales invoices of 3 lines
// each on the day, among as many sales of other days and 1,000 purchase
// invoices, over 1,000 stock cards. Goal: under 1 s for the day.

#include "cash_bank/PlaceMovementChanges.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

constexpr int kStock = 1000;
constexpr int kSalesOfTheDay = 2000;
constexpr int kLines = 3;
// The day being measured; fill places every invoice's date relative to it.
const QDate kDay(2026, 3, 5);

std::unique_ptr<Database> g_db;

void fill(Database& db)
{
    runPosting(db, [&] {
        Query stock = db.query("insert into Stok (ID,StokAdi,AlisFiyati) values (:ID,:StokAdi,:AlisFiyati)");
        for (int i = 1; i <= kStock; ++i) {
            stock.bind(":ID", i).bind(":StokAdi", QStringLiteral("STOK %1").arg(i));
            stock.bind(":AlisFiyati", Money::fromParts(5 + i % 20, 25));
            stock.exec();
        }
        Query header = db.query("insert into Fatura (Kod,FistID,Tarih) values (:Kod,:FistID,:Tarih)");
        Query line = db.query("insert into AnaData (Kod,StokID,Miktar,BirimFiyat,Indirim) "
                              "values (:Kod,:StokID,:Miktar,:BirimFiyat,:Indirim)");
        qint64 kod = 0;
        // Each invoice takes the next Kod from 1 and three lines on cards 1 + (Kod × 3 + i) mod
        // 1,000, so Kod 1 uses cards 4, 5 and 6.
        auto invoice = [&](int kind, const QDate& date) {
            ++kod;
            header.bind(":Kod", kod).bind(":FistID", kind).bind(":Tarih", date);
            header.exec();
            for (int i = 0; i < kLines; ++i) {
                line.bind(":Kod", kod).bind(":StokID", 1 + (kod * kLines + i) % kStock);
                line.bind(":Miktar", Quantity::fromInt(1 + i)).bind(":BirimFiyat", Money::fromParts(9 + i, 90));
                // Only the third line of each invoice carries a discount; the other lines bind
                // null.
                if (i == 2)
                    line.bind(":Indirim", Quantity::fromInt(10));
                else
                    line.bind(":Indirim", null);
                line.exec();
            }
        };
        const int sales[] = {2, 3, 5, 8};
        // Each pass writes a sale on the day, a sale 1 to 30 days earlier, and on every second
        // pass a kind-1 invoice on the day. That makes 5,000 invoices and 15,000 lines in all, in
        // one posting.
        for (int n = 0; n < kSalesOfTheDay; ++n) {
            invoice(sales[n % 4], kDay);
            invoice(sales[n % 4], kDay.addDays(-1 - n % 30));
            if (n % 2 == 0)
                invoice(1, kDay);
        }
    });
}

void DailyIncomeOfADay(benchmark::State& state)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        const DailyIncome income = ComputeDailyIncome(*g_db, kDay, kDay);
        lines = income.lines.size();
        // DoNotOptimize on the total keeps the computation from being dropped as unused.
        benchmark::DoNotOptimize(income.total);
    }
    state.counters["lines"] = double(lines);
}

BENCHMARK(DailyIncomeOfADay)->Name("BM_DailyIncomeOfADay")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The file is created and filled once, before any benchmark runs, so the timed loop only
    // reads.
    g_db = CreateCompanyFile(dir.filePath(QStringLiteral("Data/Pfm.pmd")));
    fill(*g_db);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The database is closed here, while the temporary folder still exists, before `dir` removes
    // that folder at the end of main.
    g_db.reset();
    return 0;
}
