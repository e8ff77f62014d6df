/*
 * Builds benchmark company files. GenerateCompanyData fills an open Database from a seeded
 * generator: account cards, stock cards, extra cash boxes and movement rows, written in batches
 * whose commits each call the options' afterBatch hook, then every stored total is recomputed.
 * CreateGeneratedCompanyFile builds the file under a temporary name and renames it into place only
 * once it is closed with no journal left. OpenGeneratedCompany generates a file only when it is
 * missing, and CachedGeneratedCompany keeps one open Database per folder and name for the whole
 * program.
 */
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
#include <QFileInfo>
#include <QString>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <unistd.h>

namespace ferlo {

namespace {

// One transaction of the generator, then the caller's hook.
template <class Write>
void inTransaction(Database& db, const GeneratorOptions& o, Write write)
{
    // The hook runs only after runPosting returns. An exception from either one leaves the earlier
    // batches committed and reaches the caller.
    runPosting(db, write);
    if (o.afterBatch)
        o.afterBatch();
}

// Runs `write(i)` for i in [0, n) in transactions of o.batchSize rows.
template <class Write>
void inBatches(Database& db, const GeneratorOptions& o, int n, Write write)
{
    // A batch size of zero or below counts as one row per transaction. With n = 120,000 and
    // batchSize 50,000, the starts are 0, 50,000 and 100,000, and the last transaction writes rows
    // 100,000 to 119,999.
    const int batch = std::max(1, o.batchSize);
    for (int start = 0; start < n; start += batch)
        inTransaction(db, o, [&] {
            for (int i = start; i < std::min(n, start + batch); ++i)
                write(i);
        });
}

// Gives `from` the name `to` in one step, never over an existing file.
void renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the call fails with EEXIST instead of overwriting `to`, so a company
    // file that appeared in the meantime is kept.
    int rc = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system or kernel without RENAME_NOREPLACE: link() refuses
        // an existing name as well.
        rc = ::link(source.constData(), target.constData());
        if (rc == 0)
            ::unlink(source.constData());
    }
    if (rc == 0)
        return;
    // An existing target, reached by either path, becomes the same OpenError as the early
    // existence check. Any other errno becomes a StoreError carrying the system's message.
    if (errno == EEXIST)
        throw OpenError::alreadyExists(to);
    throw StoreError(QStringLiteral("Firma dosyası yerine konamadı: %1: %2")
                         .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

QString partialCompanyFilePath(const QString& path)
{
    return path + QStringLiteral(".yapiliyor");
}

void CreateGeneratedCompanyFile(const QString& path, const AdministratorAccount& admin,
                                const GeneratorOptions& options)
{
    if (QFileInfo::exists(path))
        throw OpenError::alreadyExists(path);
    const QString partial = partialCompanyFilePath(path);
    const QString journal = partial + QStringLiteral("-journal");
    // A journal left beside the temporary name would be played back into the
    // new file: both go.
    auto removePartial = [&] {
        QFile::remove(partial);
        QFile::remove(journal);
    };
    removePartial();
    try {
        std::unique_ptr<Database> db = CreateCompanyFile(partial, admin);
        GenerateCompanyData(*db, options);
        // The Database is closed and released before the journal check and the rename, so nothing
        // holds the file open when it gets its final name.
        db->close();
        db.reset();
        // A journal still there means the file is not whole without it.
        if (QFileInfo::exists(journal))
            throw StoreError(QStringLiteral("Firma dosyası tamamlanamadı, günlüğü duruyor: %1")
                                 .arg(QDir::toNativeSeparators(journal)));
        renameWithoutReplacing(partial, path);
    } catch (...) {
        removePartial();
        throw;
    }
}

std::unique_ptr<Database> OpenGeneratedCompany(const QString& folder, const QString& name,
                                               const GeneratorOptions& options)
{
    // Generation runs only when the file is absent, so a kept file is reused whatever `options`
    // now ask for.
    const QString path = companyFilePath(QDir(folder).filePath(name));
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "generating %s ...\n", qPrintable(path));
        CreateGeneratedCompanyFile(path, {"admin", "admin", ""}, options);
    }
    return Database::open(path);
}

Database& CachedGeneratedCompany(const QString& folder, const QString& name, const GeneratorOptions& options)
{
    // The map is keyed by folder/name, so `options` matter only on the first call for a key. The
    // Databases stay open until static destruction at program exit.
    static std::map<QString, std::unique_ptr<Database>> open;
    const QString key = QDir(folder).filePath(name);
    auto it = open.find(key);
    if (it == open.end())
        it = open.emplace(key, OpenGeneratedCompany(folder, name, options)).first;
    return *it->second;
}

QString generatedBarcode(qint64 n)
{
    // The number is padded to nine digits: n = 5 gives the twelve-digit body 869000000005, and
    // gs1CheckDigit supplies the thirteenth digit. The padding does not shorten a longer number.
    const QString body = QStringLiteral("869") + QString::number(n).rightJustified(9, QLatin1Char('0'));
    return body + QString::number(gs1CheckDigit(body));
}

void GenerateCompanyData(Database& db, const GeneratorOptions& o)
{
    // Every value comes from this one generator in a fixed order, so the same seed and counts give
    // the same rows. Adding a draw anywhere changes every value after it.
    std::mt19937 random(o.seed);
    auto amount = [&] { return Money::fromUnits(qint64(random() % 100000 + 1) * 100); }; // 0.01 .. 1000.00
    const QDate today = QDate::currentDate();
    const QTime now(12, 0);

    inBatches(db, o, o.accounts, [&](int i) {
        Query q = db.query("insert into Cari (Tarih,Unvan,Hesap,CLimit) values (:Tarih,:Unvan,'Aktif',0)");
        q.bind(":Tarih", today).bind(":Unvan", QStringLiteral("MÜŞTERİ %1").arg(i + 1, 5, 10, QLatin1Char('0')));
        q.exec();
    });
    inBatches(db, o, o.stock, [&](int i) {
        Query q = db.query("insert into Stok (Tarih,StokTuru,StokAdi,AlisFiyati,SatisFiyati,SatisKDV,Birim,"
                           "KdvOrani,Barkod,KritikAdet) values (:Tarih,'Ürün',:StokAdi,:AlisFiyati,:SatisFiyati,"
                           "'Dahil','Adet',20,:Barkod,0)");
        const Money price = amount();
        q.bind(":Tarih", today).bind(":StokAdi", QStringLiteral("ÜRÜN %1").arg(i + 1, 7, 10, QLatin1Char('0')));
        q.bind(":AlisFiyati", price).bind(":SatisFiyati", price + price).bind(":Barkod", generatedBarcode(i + 1));
        q.exec();
    });
    // Cash boxes exist only when there are movements, and then there is at least one, so `i %
    // boxes` below never divides by zero.
    const int boxes = o.movements > 0 ? std::max(1, o.cashBoxes) : 0;
    inTransaction(db, o, [&] {
        // Only boxes 2 to `boxes` are inserted here. The cash rows and the recompute address boxes
        // by the IDs 1 to `boxes`.
        for (int i = 2; i <= boxes; ++i) {
            Query q = db.query("insert into Kasa (Tarih,KasaAdi) values (:Tarih,:KasaAdi)");
            q.bind(":Tarih", today).bind(":KasaAdi", QStringLiteral("KASA%1").arg(i));
            q.exec();
        }
    });

    // Cards are addressed as the smallest ID plus an offset, which relies on the IDs just inserted
    // being consecutive. With no cards, each use is skipped by its count check.
    const qint64 firstAccount = db.scalarInt("select min(ID) from Cari");
    const qint64 firstStock = db.scalarInt("select min(ID) from Stok");
    inBatches(db, o, o.movements, [&](int i) {
        if (o.accounts > 0) {
            AccountMovement m;
            m.tarih = today.addDays(-int(random() % 365));
            m.saat = now;
            // Two rows in three (i = 1, 2, 4, 5 ...) are sales on the debit side. Rows with i
            // divisible by 3 are collections on the credit side. Dates fall 0 to 364 days before
            // today.
            const bool sale = i % 3 != 0;
            m.tur = sale ? AccountMovementType::BorcDekontu : AccountMovementType::TahsilatDekontu;
            m.side = sale ? AccountSide::Borc : AccountSide::Alacak;
            m.amount = amount();
            m.cariId = firstAccount + qint64(random() % quint32(o.accounts));
            InsertAccountMovement(db, m);
        }
        if (o.stock > 0) {
            // One stock row in four (i = 0, 4, 8 ...) is an entry into Giren. The rest are exits
            // into Cikan, each of 1 to 20 units on a random card.
            const bool in = i % 4 == 0;
            Query q = db.query(in ? "insert into StokData (Tarih,Saat,Tur,Giren,StokID) values "
                                    "(:Tarih,:Saat,'Stok Giriş',:Miktar,:StokID)"
                                  : "insert into StokData (Tarih,Saat,Tur,Cikan,StokID) values "
                                    "(:Tarih,:Saat,'Stok Çıkış',:Miktar,:StokID)");
            q.bind(":Tarih", today).bind(":Saat", now).bind(":Miktar", Quantity::fromInt(qint64(random() % 20 + 1)));
            q.bind(":StokID", firstStock + qint64(random() % quint32(o.stock)));
            q.exec();
        }
        // Even rows are cash entries and odd rows are exits. The box cycles with i, so with 100
        // boxes row 205 goes to box 6.
        const bool in = i % 2 == 0;
        Query q = db.query(in ? "insert into KasaData (Tarih,Saat,Tur,Giren,KasaID) values "
                                "(:Tarih,:Saat,'Giriş',:Tutar,:KasaID)"
                              : "insert into KasaData (Tarih,Saat,Tur,Cikan,KasaID) values "
                                "(:Tarih,:Saat,'Çıkış',:Tutar,:KasaID)");
        q.bind(":Tarih", today).bind(":Saat", now).bind(":Tutar", amount()).bind(":KasaID", 1 + qint64(i % boxes));
        q.exec();
    });

    // Every stored total from its ledger.
    inTransaction(db, o, [&] {
        // All recomputes run in one transaction whatever batchSize is, so the totals match the
        // ledgers once it commits.
        for (int i = 0; i < o.accounts; ++i)
            RecomputeAccountBalance(db, firstAccount + i);
        for (int i = 0; i < o.stock; ++i)
            RecomputeStockQuantities(db, firstStock + i);
        for (int i = 1; i <= boxes; ++i)
            RecomputeCashBoxBalance(db, i);
    });
}

} // namespace ferlo
