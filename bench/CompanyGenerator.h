#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace ferlo {

class Database;
struct AdministratorAccount;

// What to generate into a company file, for benchmarks and demos.
struct GeneratorOptions {
    int accounts = 0;  // account cards "MÜŞTERİ 00001" ...
    int stock = 0;     // stock cards with unique valid EAN-13 barcodes
    int movements = 0; // rows in each ledger: Data over the accounts, StokData
                       // over the stock cards, KasaData over the cash boxes
    int cashBoxes = 100; // cash boxes the cash rows are spread over (when movements > 0)
    // Rows in each of KasaData and BankaData as the cash-box and bank lists
    // see them: spread over `cashBoxes` boxes and as many bank accounts,
    // dated over the last 1,000 days (today's about one in a thousand),
    // each with a description from a short list (PlaceDescriptions).
    int placeMovements = 0;
    // Every n-th Data row (0: none) carries a due date, 0 to 59 days after
    // its entry date.
    int dueEvery = 0;
    quint32 seed = 20261212;
    int batchSize = 50000; // rows per transaction
    // Called after each committed transaction; an exception from it stops
    // the generation there (tests stop a run half-way this way).
    std::function<void()> afterBatch;
};

// Writes the cards and movement rows in large transactions and leaves every
// stored total recomputed from its ledger.
void GenerateCompanyData(Database& db, const GeneratorOptions& options);

// The name a company file is built under before it is put in place: beside
// it in the same folder, "Pfm.pmd.yapiliyor".
QString partialCompanyFilePath(const QString& path);

// Creates the company file `path` with `admin`, filled by
// GenerateCompanyData. The file is built and closed under
// partialCompanyFilePath(path) and renamed to `path` only when complete, so
// a run stopped at any moment leaves no company file; what a stopped run
// left under the temporary name is removed first. Refuses (OpenError) when
// `path` exists, leaving it as it was. On any error the temporary file is
// removed and the error goes on.
void CreateGeneratedCompanyFile(const QString& path, const AdministratorAccount& admin,
                                const GeneratorOptions& options);

// The company file `name` in `folder` (folder/name/Data/Pfm.pmd), generated
// with `options` by CreateGeneratedCompanyFile when it is not there yet,
// opened, with the look-up indexes it lacks added as the program adds them.
// Benchmarks keep their large files between runs this way.
std::unique_ptr<Database> OpenGeneratedCompany(const QString& folder, const QString& name,
                                               const GeneratorOptions& options);

// OpenGeneratedCompany kept open for the whole run of a benchmark program:
// each file is opened (or generated) once.
Database& CachedGeneratedCompany(const QString& folder, const QString& name, const GeneratorOptions& options);

// The folder of the generated files of a benchmark program (set by its
// main, BenchMain.cpp).
const QString& BenchDataFolder();

// The descriptions of the placeMovements rows, in turn: each begins a fifth
// of a place's rows.
const QStringList& PlaceDescriptions();

// The barcode of the n-th generated stock card (n from 1): "869" followed by
// nine digits and the GS1 check digit.
QString generatedBarcode(qint64 n);

} // namespace ferlo
