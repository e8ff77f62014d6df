// The till at 1,000,000 stock cards: a barcode scanned into a basket of 0
// and of 100 lines (look-up, addition, recomputation); a 10-line cash sale
// through PostQuickSale against the same statements on a bare SQLCipher
// handle in one transaction (the ratio of their times is printed); and the
// 50th and 99th percentiles of 1,000 postings one after another.
//
// The company file is generated once into bench/data/till_bench/; the
// postings write into a copy of it, so the kept file stays as generated.

#include "BareHandle.h"
#include "CompanyGenerator.h"
#include "quick_sale/ItemEntry.h"
#include "quick_sale/QuickSalePosting.h"
#include "store/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ferlo;

namespace {

// The number of stock cards in the generated company, and also the modulus in cardOf.
constexpr int kCards = 1000000;
constexpr int kLines = 10;

// Every call of company() uses these options together with kName, so all the benchmarks here share
// one generated file.
GeneratorOptions options()
{
    GeneratorOptions o;
    o.accounts = 1000;
    o.stock = kCards;
    return o;
}

const QString kName = QStringLiteral("till-v1");

Database& company()
{
    return CachedGeneratedCompany(BenchDataFolder(), kName, options());
}

// A fresh copy of the generated file, on disk before the clock runs.
QString companyCopy(const QTemporaryDir& dir)
{
    // The copy lives in `dir` and is removed with it, so the postings of each benchmark start from
    // the generated state.
    const QString generated = company().path();
    return SyncedCopy(generated, dir);
}

// Spread over the cards: every scan and sale touches other cards.
qint64 cardOf(qint64 n)
{
    // 7919 shares no factor with 1,000,000, so any million consecutive n map to distinct cards in
    // 1..kCards. For example, n=1 gives card 7920, n=2 gives 15839 and n=500000 gives 500001.
    return 1 + (n * 7919) % kCards;
}

void ScanToBasket(benchmark::State& state)
{
    Database& db = company();
    Till till;
    till.warningSound = 1;
    // The basket is prefilled before timing with range(0) entries, 0 or 100, from indices 1 to 100
    // of cardOf.
    for (int i = 0; i < state.range(0); ++i)
        EnterStockNumber(db, till, QString::number(cardOf(i + 1)));
    // Scans start at index 500000, so by cardOf's spread their cards differ from those of the
    // prefill.
    qint64 n = 500000;
    for (auto _ : state) {
        const EntryResult r = EnterBarcode(db, till, generatedBarcode(cardOf(n++)));
        benchmark::DoNotOptimize(r);
        // Dropping the last line and pointing current at the new last line means each scan meets a
        // basket of the same length.
        till.basket.lines.pop_back(); // the basket keeps its size
        till.basket.current = int(till.basket.lines.size()) - 1;
    }
    state.SetItemsProcessed(state.iterations());
}

// The basket of sale `n`: ten cards at 1 to 3 pieces.
TillBasket basketOf(Database& db, qint64 n)
{
    Till till;
    till.warningSound = 1;
    for (int i = 0; i < kLines; ++i)
        for (int k = 0; k <= i % 3; ++k)
            EnterStockNumber(db, till, QString::number(cardOf(n * kLines + i)));
    return till.basket;
}

QuickSaleRequest cashSale()
{
    // Every sale gets the same request: cash, account 1, cash box 1, bank 1.
    QuickSaleRequest r;
    r.kind = QuickSaleKind::Nakit;
    r.cariId = 1;
    r.unvan = QStringLiteral("MÜŞTERİ 00001");
    r.kasaId = 1;
    r.bankaId = 1;
    return r;
}

void PostSale10(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = Database::open(companyCopy(dir));
    qint64 n = 0;
    for (auto _ : state) {
        // Building the basket reads the database but is kept out of the timing, so only
        // PostQuickSale is measured.
        state.PauseTiming();
        const TillBasket basket = basketOf(*db, n++);
        QuickSaleRequest r = cashSale();
        state.ResumeTiming();
        PostQuickSale(*db, basket, r);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same statements written straight against the SQLite C API.
class Bare : public BareHandle {
public:
    using BareHandle::BareHandle;
    // Reads three REALs of `sql` for `id` and writes back the first raised by
    // `in` in column `first`, the second... as the balance routines do.
    void addTo(const char* select, const char* update, sqlite3_int64 id, double amount, bool account)
    {
        // Reads row `id` and adds `amount` to the first and third columns read. The results are
        // bound to :A and :C. For example, Borc 100, Bakiye 40 and total 30 write 130 and 70.
        sqlite3_stmt* s = statement(select);
        integer(s, ":ID", id);
        sqlite3_step(s);
        const double a = sqlite3_column_double(s, 0), c = sqlite3_column_double(s, 2);
        sqlite3_reset(s);
        s = statement(update);
        real(s, ":A", a + amount);
        real(s, ":C", account ? c + amount : c + amount);
        integer(s, ":ID", id);
        run(s);
    }
};

void BareSale10(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = companyCopy(dir);
    // A second connection on the same copy, used only by basketOf; Bare writes through its own
    // handle.
    auto db = Database::open(path); // for the baskets only
    Bare b(path);
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TillBasket basket = basketOf(*db, n++);
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at BEGIN, before the sequence is read.
        b.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = b.statement("select SonEklenenFistKod from Kontrol");
        sqlite3_step(s);
        // The stored last number plus one. It keys every row of this sale and is written back to
        // Kontrol just before COMMIT.
        const sqlite3_int64 kod = sqlite3_column_int64(s, 0) + 1;
        sqlite3_reset(s);
        // Built once per sale for all of its stock moves; for example, kod 42 gives "[42 Kodlu]
        // Fatura İşlemi".
        const QByteArray aciklama = QStringLiteral("[%1 Kodlu] Fatura İşlemi").arg(kod).toUtf8();
        double total = 0;
        for (const TBasketLine& line : basket.lines) {
            const double miktar = line.Miktar->toDouble();
            // total sums the Toplam of each line. It feeds the debit record, the cash receipt, the
            // credit record and the balances below.
            total += line.Toplam.toDouble();
            s = b.statement("INSERT INTO AnaData (Kod,StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV) VALUES "
                            "(:Kod,:StokID,:Miktar,:BirimAdi,:BirimFiyat,:Indirim,:KDV,:SatisKDV)");
            Bare::integer(s, ":Kod", kod);
            Bare::integer(s, ":StokID", line.StokNo);
            Bare::real(s, ":Miktar", miktar);
            Bare::text(s, ":BirimAdi", line.Birim.toUtf8());
            Bare::real(s, ":BirimFiyat", line.BirimFiyat->toDouble());
            Bare::real(s, ":Indirim", 0);
            Bare::integer(s, ":KDV", line.KdvOrani);
            Bare::text(s, ":SatisKDV", line.SatisKdv.toUtf8());
            Bare::run(s);
            s = b.statement("insert into StokData (Tarih,Saat,Tur,Aciklama,Cikan,StokID,CariID,FistID,FistKod) values "
                            "(:Tarih,:Saat,:Tur,:Aciklama,:Cikan,:StokID,:CariID,:FistID,:FistKod)");
            Bare::text(s, ":Tarih", today);
            Bare::text(s, ":Saat", now);
            Bare::text(s, ":Tur", "Stok Çıkış");
            Bare::text(s, ":Aciklama", aciklama);
            Bare::real(s, ":Cikan", miktar);
            Bare::integer(s, ":StokID", line.StokNo);
            Bare::integer(s, ":CariID", 1);
            Bare::integer(s, ":FistID", 3);
            Bare::integer(s, ":FistKod", kod);
            Bare::run(s);
            s = b.statement("select Giren,Cikan,Kalan from Stok where ID=:ID");
            Bare::integer(s, ":ID", line.StokNo);
            sqlite3_step(s);
            // Cikan rises by the quantity and Kalan falls by it: Cikan 5, Kalan 20 and miktar 2
            // become 7 and 18.
            const double cikan = sqlite3_column_double(s, 1) + miktar, kalan = sqlite3_column_double(s, 2) - miktar;
            sqlite3_reset(s);
            s = b.statement("update Stok set Cikan=:Cikan, Kalan=:kalan where ID=:ID");
            Bare::real(s, ":Cikan", cikan);
            Bare::real(s, ":kalan", kalan);
            Bare::integer(s, ":ID", line.StokNo);
            Bare::run(s);
        }
        // After the lines come the debit record and the account balance, then the invoice header,
        // the cash-box record and its balance, the credit record and its balance, and finally the
        // sequence write-back.
        s = b.statement("insert into Data (Tarih,Saat,Tur,Borc,VadeTarihi,CariID,FistKod) values "
                        "(:Tarih,:Saat,:Tur,:Borc,:VadeTarihi,:CariID,:FistKod)");
        Bare::text(s, ":Tarih", today);
        Bare::text(s, ":Saat", now);
        Bare::text(s, ":Tur", "Borç Dekontu");
        Bare::real(s, ":Borc", total);
        Bare::integer(s, ":CariID", 1);
        Bare::integer(s, ":FistKod", kod);
        Bare::run(s);
        b.addTo("select Borc,Alacak,Bakiye from Cari where ID=:ID", "update Cari set Borc=:A,Bakiye=:C where ID=:ID",
                1, total, true);
        s = b.statement("INSERT INTO Fatura (Kod,Tarih,Saat,Tur,Unvan,Tutar,Durum,Vade,CariID,FistID) VALUES "
                        "(:Kod,:Tarih,:Saat,:Tur,:Unvan,:Tutar,:Durum,:Vade,:CariID,:FistID)");
        Bare::integer(s, ":Kod", kod);
        Bare::text(s, ":Tarih", today);
        Bare::text(s, ":Saat", now);
        Bare::text(s, ":Tur", "Perakende Satış");
        Bare::text(s, ":Unvan", "MÜŞTERİ 00001");
        Bare::real(s, ":Tutar", total);
        Bare::text(s, ":Durum", "Nakit");
        Bare::integer(s, ":CariID", 1);
        Bare::integer(s, ":FistID", 3);
        Bare::run(s);
        s = b.statement("INSERT INTO KasaData (Tarih,Saat,Tur,Giren,KasaID,CariID,FistKod) VALUES "
                        "(:Tarih,:Saat,:Tur,:Giren,:KasaID,:CariID,:FistKod)");
        Bare::text(s, ":Tarih", today);
        Bare::text(s, ":Saat", now);
        Bare::text(s, ":Tur", "Nakit Tahsilat");
        Bare::real(s, ":Giren", total);
        Bare::integer(s, ":KasaID", 1);
        Bare::integer(s, ":CariID", 1);
        Bare::integer(s, ":FistKod", kod);
        Bare::run(s);
        b.addTo("select Giren,Cikan,Kalan from Kasa where ID=:ID", "update Kasa set Giren=:A,Kalan=:C where ID=:ID", 1,
                total, false);
        s = b.statement("insert into Data (Tarih,Saat,Tur,Alacak,CariID,FistKod,KasaKod) values "
                        "(:Tarih,:Saat,:Tur,:Alacak,:CariID,:FistKod,:KasaKod)");
        Bare::text(s, ":Tarih", today);
        Bare::text(s, ":Saat", now);
        Bare::text(s, ":Tur", "Tahsilat Dekontu");
        Bare::real(s, ":Alacak", total);
        Bare::integer(s, ":CariID", 1);
        Bare::integer(s, ":FistKod", kod);
        Bare::integer(s, ":KasaKod", 0);
        Bare::run(s);
        // Called with -total, so the read values of Alacak and Bakiye each come back reduced by
        // total.
        b.addTo("select Alacak,Borc,Bakiye from Cari where ID=:ID", "update Cari set Alacak=:A,Bakiye=:C where ID=:ID",
                1, -total, true);
        s = b.statement("Update Kontrol set SonEklenenFistKod=:SonEklenenFistKod");
        Bare::integer(s, ":SonEklenenFistKod", kod);
        Bare::run(s);
        b.exec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations());
}

// 1,000 postings one after another: each timed alone, the percentiles
// reported as counters (milliseconds).
void PostSalePercentiles(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = Database::open(companyCopy(dir));
    std::vector<double> ms;
    qint64 n = 0;
    for (auto _ : state) {
        // ms is cleared on each iteration, so the percentiles come from the last batch of 1000
        // postings; Iterations(1) makes that the only batch.
        ms.clear();
        for (int i = 0; i < 1000; ++i) {
            const TillBasket basket = basketOf(*db, n++);
            QElapsedTimer clock;
            // Only PostQuickSale is inside the clock. Nanoseconds divided by 1e6 give
            // milliseconds.
            clock.start();
            PostQuickSale(*db, basket, cashSale());
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    // With 1000 sorted samples, p50 is ms[500] and p99 is ms[990].
    const double p50 = ms[ms.size() / 2], p99 = ms[ms.size() * 99 / 100];
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_p50"] = p99 / p50;
}

// Each Arg becomes state.range(0), the size of the prefilled basket.
BENCHMARK(ScanToBasket)->Name("BM_ScanToBasket")->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(PostSale10)->Name("BM_PostSale10")->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSale10)->Name("BM_BareSale10")->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(PostSalePercentiles)->Name("BM_PostSale1000")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
