// Saving a 50-line sales invoice in a company file of 10,000 accounts,
// 10,000 stock cards and 100,000 rows in each ledger: the lines, their stock
// movements with the cards' totals, the account row and the account's
// recompute, the header and the sequence, committed by the opener. Against
// the same statements on a bare SQLCipher handle, in the same run; prints
// the ratio of their times per invoice.
//
// The company file is generated once into bench/data/document_bench/ beside
// this program; each benchmark saves into a copy of it, so the kept file stays as
// generated.

#include "BareHandle.h"
#include "CompanyGenerator.h"
#include "RatioReporter.h"
#include "stock_docs/Documents.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

using namespace ferlo;

namespace {

// Used both as the account count and as the stock-card count, and as the modulus that spreads
// invoices over cards and accounts.
constexpr int kCards = 10000;
constexpr int kLines = 50;

QString g_dataFolder;

// A fresh copy of the generated company file in `dir`.
QString companyCopy(const QTemporaryDir& dir)
{
    GeneratorOptions options;
    options.accounts = kCards;
    options.stock = kCards;
    options.movements = 100000;
    QString generated;
    {
        std::unique_ptr<Database> db = OpenGeneratedCompany(g_dataFolder, QStringLiteral("document-v1"), options);
        generated = db->path();
    }
    return SyncedCopy(generated, dir);
}

// The stock card of line `i` of invoice `n`, and the invoice's account:
// every invoice touches other cards and another account.
qint64 stockOf(qint64 n, int i)
{
    return 1 + (n * kLines + i) % kCards;
}
qint64 accountOf(qint64 n)
{
    // Gives account n + 1, wrapping so that invoice 10,000 goes back to account 1.
    return 1 + n % kCards;
}
Quantity quantityOf(int i)
{
    // Quantities cycle 1, 2, 3 with the line number.
    return Quantity::fromInt(1 + i % 3);
}
Money priceOf(int i)
{
    return Money::fromParts(12 + i, 50);
}

void SaveInvoice50(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = Database::open(companyCopy(dir));
    DocumentSaveServices services;
    // confirmRisk always returns true, so a save that asks it goes on without stopping.
    services.confirmRisk = [] { return true; };
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    qint64 n = 0;
    for (auto _ : state) {
        // The window reads the code when it opens; the opener commits after it.
        const DocumentState document = NewDocumentState(2, nextNumber(*db, Sequence::Fist));
        DocumentHeader header;
        header.tarih = today;
        header.saat = now;
        header.cariId = accountOf(n);
        header.unvan = QStringLiteral("MÜŞTERİ");
        header.accountDescription = QStringLiteral("[%1 Kodlu]Fatura İşlemi").arg(document.nextCode);
        std::vector<DocumentLine> lines(kLines);
        for (int i = 0; i < kLines; ++i) {
            DocumentLine& l = lines[i];
            l.sn = stockOf(n, i);
            l.ac = QStringLiteral("ÜRÜN");
            l.mi = quantityOf(i);
            l.bi = QStringLiteral("Adet");
            l.bif = priceOf(i);
            l.k = 20;
            l.kd = QStringLiteral("Dahil");
        }
        // The posting wraps the whole save and commit ends it, so each iteration's time includes
        // writing the transaction.
        OpenerPosting posting(*db);
        posting.run([&] { SaveNewDocument(*db, document, header, lines, services); });
        posting.commit();
        // Advancing n moves each invoice to other cards and another account, so consecutive
        // iterations never update the same rows.
        ++n;
    }
    // One item per iteration, so the report gives invoices per second.
    state.SetItemsProcessed(state.iterations());
}

using Bare = BareHandle;

void BareInvoice50(benchmark::State& state)
{
    QTemporaryDir dir;
    Bare b(companyCopy(dir));
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    qint64 n = 0;
    for (auto _ : state) {
        // The code is read outside the transaction, like the read in SaveInvoice50. statement()
        // resets this query on its next use.
        sqlite3_stmt* s = b.statement("select SonEklenenFistKod from Kontrol");
        sqlite3_step(s);
        const sqlite3_int64 kod = sqlite3_column_int64(s, 0) + 1;
        const sqlite3_int64 cari = accountOf(n);

        // BEGIN IMMEDIATE takes the write lock at the start, so no later statement in the
        // transaction has to upgrade a read lock.
        b.exec("BEGIN IMMEDIATE");
        // The row is stepped but its value is never read; only the cost of the look-up is counted.
        s = b.statement("select CLimit from Cari where ID=:ID");
        Bare::integer(s, ":ID", cari);
        sqlite3_step(s);
        const QByteArray aciklama = QStringLiteral("[%1 Kodlu] Fatura İşlemi").arg(kod).toUtf8();
        double total = 0;
        for (int i = 0; i < kLines; ++i) {
            const qint64 stok = stockOf(n, i);
            const double miktar = quantityOf(i).toDouble();
            const double fiyat = priceOf(i).toDouble();
            total += miktar * fiyat;
            // Parameters left unbound, such as :Indirim, stay NULL, because statement() clears the
            // bindings on each use.
            s = b.statement("INSERT INTO AnaData (Kod,StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV) VALUES "
                            "(:Kod,:StokID,:Miktar,:BirimAdi,:BirimFiyat,:Indirim,:KDV,:SatisKDV)");
            Bare::integer(s, ":Kod", kod);
            Bare::integer(s, ":StokID", stok);
            Bare::real(s, ":Miktar", miktar);
            Bare::text(s, ":BirimAdi", "Adet");
            Bare::real(s, ":BirimFiyat", fiyat);
            Bare::integer(s, ":KDV", 20);
            Bare::text(s, ":SatisKDV", "Dahil");
            Bare::run(s);

            // The card's totals are updated by hand: Cikan grows and Kalan shrinks by the line's
            // quantity. For example, Cikan 10 and Kalan 40 with 3 units become 13 and 37.
            s = b.statement("select Giren,Cikan,Kalan from Stok where ID=:ID");
            Bare::integer(s, ":ID", stok);
            sqlite3_step(s);
            const double cikan = sqlite3_column_double(s, 1) + miktar;
            const double kalan = sqlite3_column_double(s, 2) - miktar;
            s = b.statement("update Stok set Cikan=:Miktar,Kalan=:Kalan where ID=:ID");
            Bare::real(s, ":Miktar", cikan);
            Bare::real(s, ":Kalan", kalan);
            Bare::integer(s, ":ID", stok);
            Bare::run(s);

            s = b.statement("insert into StokData (Tarih,Saat,Tur,Aciklama,Cikan,StokID,CariID,FistID,FistKod) "
                            "values (:Tarih,:Saat,:Tur,:Aciklama,:Miktar,:StokID,:CariID,:FistID,:FistKod)");
            Bare::text(s, ":Tarih", today);
            Bare::text(s, ":Saat", now);
            Bare::text(s, ":Tur", "Stok Çıkış");
            Bare::text(s, ":Aciklama", aciklama);
            Bare::real(s, ":Miktar", miktar);
            Bare::integer(s, ":StokID", stok);
            Bare::integer(s, ":CariID", cari);
            Bare::integer(s, ":FistID", 2);
            Bare::integer(s, ":FistKod", kod);
            Bare::run(s);
        }

        // Only the bound columns get values; VadeTarihi, VirCariID and the other codes stay NULL.
        s = b.statement("insert into Data (Kod,Tarih,Saat,Tur,Aciklama,Borc,Alacak,VadeTarihi,CariID,VirCariID,"
                        "FistKod,CekSenKod,BankaKod,KasaKod) values (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Borc,"
                        ":Alacak,:VadeTarihi,:CariID,:VirCariID,:FistKod,:CekSenKod,:BankaKod,:KasaKod)");
        Bare::text(s, ":Tarih", today);
        Bare::text(s, ":Saat", now);
        Bare::text(s, ":Tur", "Borç Dekontu");
        Bare::text(s, ":Aciklama", QStringLiteral("[%1 Kodlu]Fatura İşlemi").arg(kod).toUtf8());
        Bare::real(s, ":Borc", total);
        Bare::integer(s, ":CariID", cari);
        Bare::integer(s, ":FistKod", kod);
        Bare::run(s);

        // The balance adds Data and Taksitler. For example, Data with 500 debit and 200 credit
        // plus Taksitler with 100 debit give Borc 600, Alacak 200 and Bakiye 400.
        double sums[4] = {};
        s = b.statement("Select Sum(Borc) as Borc,Sum(Alacak) as Alacak from Data where CariID=:CariID");
        Bare::integer(s, ":CariID", cari);
        sqlite3_step(s);
        sums[0] = sqlite3_column_double(s, 0);
        sums[1] = sqlite3_column_double(s, 1);
        s = b.statement("Select Sum(Borc) as Borc,Sum(Alacak) as Alacak from Taksitler where CariID=:CariID");
        Bare::integer(s, ":CariID", cari);
        sqlite3_step(s);
        sums[2] = sqlite3_column_double(s, 0);
        sums[3] = sqlite3_column_double(s, 1);
        s = b.statement("update Cari set STarih=:STarih, Borc=:Borc, Alacak=:Alacak, Bakiye=:Bakiye where ID=:ID");
        Bare::text(s, ":STarih", today);
        Bare::real(s, ":Borc", sums[0] + sums[2]);
        Bare::real(s, ":Alacak", sums[1] + sums[3]);
        Bare::real(s, ":Bakiye", sums[0] + sums[2] - sums[1] - sums[3]);
        Bare::integer(s, ":ID", cari);
        Bare::run(s);

        s = b.statement("INSERT INTO Fatura (Kod,Tarih,Saat,Tur,Unvan,Aciklama,Tutar,Durum,Vade,CariID,FistID) VALUES "
                        "(:Kod,:Tarih,:Saat,:Tur,:Unvan,:Aciklama,:Tutar,:Durum,:Vade,:CariID,:FistID)");
        Bare::integer(s, ":Kod", kod);
        Bare::text(s, ":Tarih", today);
        Bare::text(s, ":Saat", now);
        Bare::text(s, ":Tur", "Toptan Satış");
        Bare::text(s, ":Unvan", "MÜŞTERİ");
        Bare::text(s, ":Aciklama", "");
        Bare::real(s, ":Tutar", total);
        Bare::text(s, ":Durum", "");
        Bare::integer(s, ":CariID", cari);
        Bare::integer(s, ":FistID", 2);
        Bare::run(s);

        // The code read at the start is stored as the last one used, so the next iteration reads
        // kod + 1.
        s = b.statement("Update Kontrol set SonEklenenFistKod=:SonEklenenFistKod");
        Bare::integer(s, ":SonEklenenFistKod", kod);
        Bare::run(s);
        b.exec("COMMIT");
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

// These names are the ones the RatioReporter in main looks up. Each benchmark runs for at least 3
// s.
BENCHMARK(SaveInvoice50)->Name("BM_SaveInvoice50")->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BareInvoice50)->Name("BM_BareInvoice50")->MinTime(3.0)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A fixed folder beside the program, so the generated file is kept between runs.
    g_dataFolder =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir().filePath(QStringLiteral("data/document_bench"));
    QDir().mkpath(g_dataFolder);
    benchmark::Initialize(&argc, argv);
    // A goal of 1.3 means the store should take at most 1.3 times as long as the bare statements;
    // the reporter only prints the ratio against it.
    RatioReporter reporter("BM_SaveInvoice50", "BM_BareInvoice50", "invoice", 1.3);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after all runs, once both benchmarks' times have been collected.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
