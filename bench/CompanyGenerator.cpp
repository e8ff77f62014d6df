#include "CompanyGenerator.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "stock_docs/Barcode.h"
#include "stock_docs/StockLedger.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTime>

#include <cstdio>
#include <map>
#include <random>

namespace ferlo {

namespace {

constexpr int kBatch = 50000; // rows per transaction

// Runs `write(i)` for i in [0, n) in transactions of kBatch rows.
template <class Write>
void inBatches(Database& db, int n, Write write)
{
    for (int start = 0; start < n; start += kBatch)
        runPosting(db, [&] {
            for (int i = start; i < std::min(n, start + kBatch); ++i)
                write(i);
        });
}

} // namespace

std::unique_ptr<Database> OpenGeneratedCompany(const QString& folder, const QString& name,
                                               const GeneratorOptions& options)
{
    const QString home = QDir(folder).filePath(name);
    const QString path = companyFilePath(home);
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "generating %s ...\n", qPrintable(path));
        // Generated beside and renamed when complete: a run stopped half-way
        // leaves no half-made file to be reused.
        const QString partial = QDir(folder).filePath(QStringLiteral("partial"));
        QDir(partial).removeRecursively();
        auto db = CreateCompanyFile(companyFilePath(partial), {"admin", "admin", ""});
        GenerateCompanyData(*db, options);
        db->close();
        QDir(home).removeRecursively();
        QDir().rename(partial, home);
    }
    return Database::open(path);
}

Database& CachedGeneratedCompany(const QString& folder, const QString& name, const GeneratorOptions& options)
{
    static std::map<QString, std::unique_ptr<Database>> open;
    const QString key = QDir(folder).filePath(name);
    auto it = open.find(key);
    if (it == open.end())
        it = open.emplace(key, OpenGeneratedCompany(folder, name, options)).first;
    return *it->second;
}

QString generatedBarcode(qint64 n)
{
    const QString body = QStringLiteral("869") + QString::number(n).rightJustified(9, QLatin1Char('0'));
    return body + QString::number(gs1CheckDigit(body));
}

void GenerateCompanyData(Database& db, const GeneratorOptions& o)
{
    std::mt19937 random(o.seed);
    auto amount = [&] { return Money::fromUnits(qint64(random() % 100000 + 1) * 100); }; // 0.01 .. 1000.00
    const QDate today = QDate::currentDate();
    const QTime now(12, 0);

    inBatches(db, o.accounts, [&](int i) {
        Query q = db.query("insert into Cari (Tarih,Unvan,Hesap,CLimit) values (:Tarih,:Unvan,'Aktif',0)");
        q.bind(":Tarih", today).bind(":Unvan", QStringLiteral("MÜŞTERİ %1").arg(i + 1, 5, 10, QLatin1Char('0')));
        q.exec();
    });
    inBatches(db, o.stock, [&](int i) {
        Query q = db.query("insert into Stok (Tarih,StokTuru,StokAdi,AlisFiyati,SatisFiyati,SatisKDV,Birim,"
                           "KdvOrani,Barkod,KritikAdet) values (:Tarih,'Ürün',:StokAdi,:AlisFiyati,:SatisFiyati,"
                           "'Dahil','Adet',20,:Barkod,0)");
        const Money price = amount();
        q.bind(":Tarih", today).bind(":StokAdi", QStringLiteral("ÜRÜN %1").arg(i + 1, 7, 10, QLatin1Char('0')));
        q.bind(":AlisFiyati", price).bind(":SatisFiyati", price + price).bind(":Barkod", generatedBarcode(i + 1));
        q.exec();
    });
    const int boxes = o.movements > 0 ? std::max(1, o.cashBoxes) : 0;
    runPosting(db, [&] {
        for (int i = 2; i <= boxes; ++i) {
            Query q = db.query("insert into Kasa (Tarih,KasaAdi) values (:Tarih,:KasaAdi)");
            q.bind(":Tarih", today).bind(":KasaAdi", QStringLiteral("KASA%1").arg(i));
            q.exec();
        }
    });

    const qint64 firstAccount = db.scalarInt("select min(ID) from Cari");
    const qint64 firstStock = db.scalarInt("select min(ID) from Stok");
    inBatches(db, o.movements, [&](int i) {
        if (o.accounts > 0) {
            AccountMovement m;
            m.tarih = today.addDays(-int(random() % 365));
            m.saat = now;
            const bool sale = i % 3 != 0;
            m.tur = sale ? AccountMovementType::BorcDekontu : AccountMovementType::TahsilatDekontu;
            m.side = sale ? AccountSide::Borc : AccountSide::Alacak;
            m.amount = amount();
            m.cariId = firstAccount + qint64(random() % quint32(o.accounts));
            InsertAccountMovement(db, m);
        }
        if (o.stock > 0) {
            const bool in = i % 4 == 0;
            Query q = db.query(in ? "insert into StokData (Tarih,Saat,Tur,Giren,StokID) values "
                                    "(:Tarih,:Saat,'Stok Giriş',:Miktar,:StokID)"
                                  : "insert into StokData (Tarih,Saat,Tur,Cikan,StokID) values "
                                    "(:Tarih,:Saat,'Stok Çıkış',:Miktar,:StokID)");
            q.bind(":Tarih", today).bind(":Saat", now).bind(":Miktar", Quantity::fromInt(qint64(random() % 20 + 1)));
            q.bind(":StokID", firstStock + qint64(random() % quint32(o.stock)));
            q.exec();
        }
        const bool in = i % 2 == 0;
        Query q = db.query(in ? "insert into KasaData (Tarih,Saat,Tur,Giren,KasaID) values "
                                "(:Tarih,:Saat,'Giriş',:Tutar,:KasaID)"
                              : "insert into KasaData (Tarih,Saat,Tur,Cikan,KasaID) values "
                                "(:Tarih,:Saat,'Çıkış',:Tutar,:KasaID)");
        q.bind(":Tarih", today).bind(":Saat", now).bind(":Tutar", amount()).bind(":KasaID", 1 + qint64(i % boxes));
        q.exec();
    });

    // Every stored total from its ledger.
    runPosting(db, [&] {
        for (int i = 0; i < o.accounts; ++i)
            RecomputeAccountBalance(db, firstAccount + i);
        for (int i = 0; i < o.stock; ++i)
            RecomputeStockQuantities(db, firstStock + i);
        for (int i = 1; i <= boxes; ++i)
            RecomputeCashBoxBalance(db, i);
    });
}

} // namespace ferlo
