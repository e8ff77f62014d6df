// One posting per transaction through the store (sequence read, three
// inserts, the write-back, commit) against the same statements on a bare
// SQLCipher handle, in the same run. Prints postings per second for each and
// the ratio of their times per posting.

#include "RatioReporter.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

using namespace ferlo;

namespace {

// The three insert statements are shared by both benchmarks, so the store and the bare handle
// write the same columns of the same tables with the same parameter names.
const char* const kHeaderSql =
    "insert into Fatura (Kod,Tarih,Saat,Tur,Unvan,Tutar,Durum,CariID,FistID) "
    "values (:Kod,:Tarih,:Saat,:Tur,:Unvan,:Tutar,:Durum,:CariID,:FistID)";
const char* const kLineSql =
    "insert into AnaData (Kod,StokID,Miktar,BirimAdi,BirimFiyat,Indirim,KDV,SatisKDV) "
    "values (:Kod,:StokID,:Miktar,:BirimAdi,:BirimFiyat,:Indirim,:KDV,:SatisKDV)";
const char* const kMoveSql =
    "insert into StokData (Tarih,Saat,Tur,Aciklama,Cikan,StokID,CariID,FistID,FistKod) "
    "values (:Tarih,:Saat,:Tur,:Aciklama,:Cikan,:StokID,:CariID,:FistID,:FistKod)";

// Creates a company file inside `dir` with one admin user and closes it, so the benchmark can open
// it again. The file lives only as long as `dir`, which each benchmark keeps alive until it
// returns.
std::string newCompany(QTemporaryDir& dir)
{
    const QString path = companyFilePath(dir.path());
    CreateCompanyFile(path, {"admin", "admin", "Yönetici"})->close();
    return path.toStdString();
}

void StorePosting(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = QString::fromStdString(newCompany(dir));
    auto db = Database::open(path);
    // The date and time are taken once, so every posting in the run carries the same values, as in
    // BarePosting.
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    for (auto _ : state) {
        // Each iteration is one posting. runPosting runs the lambda as one transaction, matching
        // the BEGIN and COMMIT pair in BarePosting.
        runPosting(*db, [&] {
            // nextNumber and writeBackNumber bracket the inserts. The number read here keys all
            // three rows and is written back last, inside the same transaction.
            const qint64 kod = nextNumber(*db, Sequence::Fist);
            // Statements are built through db->query on every posting, whereas Bare prepares them
            // once; that cost is part of what the comparison measures.
            Query header = db->query(kHeaderSql);
            header.bind(":Kod", kod).bind(":Tarih", today).bind(":Saat", now);
            header.bind(":Tur", "Perakende Satış Faturası").bind(":Unvan", "PERAKENDE MÜŞTERİ");
            header.bind(":Tutar", Money::fromParts(25, 80)).bind(":Durum", "Ödendi");
            header.bind(":CariID", 1).bind(":FistID", 3);
            header.exec();
            Query line = db->query(kLineSql);
            line.bind(":Kod", kod).bind(":StokID", 1).bind(":Miktar", Quantity::fromInt(2));
            line.bind(":BirimAdi", "Adet").bind(":BirimFiyat", Money::fromParts(12, 90));
            line.bind(":Indirim", Quantity()).bind(":KDV", "%20").bind(":SatisKDV", "Dahil");
            line.exec();
            Query move = db->query(kMoveSql);
            move.bind(":Tarih", today).bind(":Saat", now).bind(":Tur", "Perakende Satış Faturası");
            move.bind(":Aciklama", "Hızlı Satış").bind(":Cikan", Quantity::fromInt(2)).bind(":StokID", 1);
            move.bind(":CariID", 1).bind(":FistID", 3).bind(":FistKod", kod);
            move.exec();
            writeBackNumber(*db, Sequence::Fist, kod);
        });
    }
    // Each iteration is one posting, so the reported item rate is postings per second.
    state.SetItemsProcessed(state.iterations());
}

// The same work written straight against the SQLite C API.
struct Bare {
    sqlite3* db = nullptr;
    // Prepared once by the constructor, run again on every posting and finalized by the
    // destructor.
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_stmt* move = nullptr;
    sqlite3_stmt* write = nullptr;

    explicit Bare(const std::string& path)
    {
        // Opened read-write without the create flag, so the file must already exist; newCompany
        // makes it.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray& key = Database::companyKey();
        // SQLCipher needs the key before any statement touches the file, so the key is set before
        // the prepares below.
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_prepare_v2(db, "select SonEklenenFistKod from Kontrol", -1, &read, nullptr);
        sqlite3_prepare_v2(db, kHeaderSql, -1, &header, nullptr);
        sqlite3_prepare_v2(db, kLineSql, -1, &line, nullptr);
        sqlite3_prepare_v2(db, kMoveSql, -1, &move, nullptr);
        sqlite3_prepare_v2(db, "Update Kontrol set SonEklenenFistKod=:SonEklenenFistKod", -1, &write, nullptr);
    }
    ~Bare()
    {
        // The statements are finalized before the handle is closed, because sqlite3_close refuses
        // to close while unfinalized statements remain.
        for (sqlite3_stmt* s : {read, header, line, move, write})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    static void text(sqlite3_stmt* s, const char* name, const char* value)
    {
        // The index is looked up by name on each call. SQLITE_TRANSIENT makes SQLite copy the
        // text, so the caller's buffer need not outlive the bind.
        sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, name), value, -1, SQLITE_TRANSIENT);
    }
    static void integer(sqlite3_stmt* s, const char* name, sqlite3_int64 value)
    {
        sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, name), value);
    }
    static void real(sqlite3_stmt* s, const char* name, double value)
    {
        sqlite3_bind_double(s, sqlite3_bind_parameter_index(s, name), value);
    }
    static void run(sqlite3_stmt* s)
    {
        // Steps once, then resets and clears the bindings, so the statement is ready for the next
        // posting with every parameter back to NULL.
        sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void BarePosting(benchmark::State& state)
{
    QTemporaryDir dir;
    Bare b(newCompany(dir));
    // The date and time are bound as text in these formats, converted once outside the loop.
    const QByteArray today = QDate::currentDate().toString("yyyy-MM-dd").toUtf8();
    const QByteArray now = QTime::currentTime().toString("HH:mm:ss").toUtf8();
    for (auto _ : state) {
        sqlite3_exec(b.db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(b.read);
        // The next number is the stored last one plus one. For example, 41 stored gives kod 42,
        // which all three inserts use and which is written back before COMMIT.
        const sqlite3_int64 kod = sqlite3_column_int64(b.read, 0) + 1;
        // The reset finishes the read so that it can run again on the next posting.
        sqlite3_reset(b.read);

        Bare::integer(b.header, ":Kod", kod);
        Bare::text(b.header, ":Tarih", today.constData());
        Bare::text(b.header, ":Saat", now.constData());
        Bare::text(b.header, ":Tur", "Perakende Satış Faturası");
        Bare::text(b.header, ":Unvan", "PERAKENDE MÜŞTERİ");
        // Amounts and quantities are bound as REAL here, e.g. 25.80 where the store binds
        // Money::fromParts(25, 80).
        Bare::real(b.header, ":Tutar", 25.80);
        Bare::text(b.header, ":Durum", "Ödendi");
        Bare::integer(b.header, ":CariID", 1);
        Bare::integer(b.header, ":FistID", 3);
        Bare::run(b.header);

        Bare::integer(b.line, ":Kod", kod);
        Bare::integer(b.line, ":StokID", 1);
        Bare::real(b.line, ":Miktar", 2);
        Bare::text(b.line, ":BirimAdi", "Adet");
        Bare::real(b.line, ":BirimFiyat", 12.90);
        Bare::real(b.line, ":Indirim", 0);
        Bare::text(b.line, ":KDV", "%20");
        Bare::text(b.line, ":SatisKDV", "Dahil");
        Bare::run(b.line);

        Bare::text(b.move, ":Tarih", today.constData());
        Bare::text(b.move, ":Saat", now.constData());
        Bare::text(b.move, ":Tur", "Perakende Satış Faturası");
        Bare::text(b.move, ":Aciklama", "Hızlı Satış");
        Bare::real(b.move, ":Cikan", 2);
        Bare::integer(b.move, ":StokID", 1);
        Bare::integer(b.move, ":CariID", 1);
        Bare::integer(b.move, ":FistID", 3);
        Bare::integer(b.move, ":FistKod", kod);
        Bare::run(b.move);

        Bare::integer(b.write, ":SonEklenenFistKod", kod);
        Bare::run(b.write);
        sqlite3_exec(b.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations());
}

// Each benchmark runs for at least 2 seconds and reports in microseconds.
BENCHMARK(StorePosting)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePosting)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The reporter pairs the two benchmarks by name and labels its rate "posting". printRatios
    // runs after all benchmarks have reported.
    RatioReporter reporter("StorePosting", "BarePosting", "posting", 1.2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
