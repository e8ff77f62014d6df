// A 500-line invoice opened in the document window: read from the file,
// its window built, its lines loaded and their totals recomputed, shown.
// In a company file of 10,000 stock cards; the window draws offscreen.
//
// The company file is generated once into bench/data/document_window_bench/
// beside this program; the invoice is saved into it the first time.

#include "BenchShell.h"
#include "CompanyGenerator.h"
#include "stock_docs/Documents.h"
#include "stock_docs/windows/TForm11.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

constexpr int kLines = 500;

QString companyFolder()
{
    GeneratorOptions options;
    options.accounts = 100;
    options.stock = 10000;
    const QString name = QStringLiteral("document-window-v1");
    OpenGeneratedCompany(BenchDataFolder(), name, options);
    return QDir(BenchDataFolder()).filePath(name);
}

// The header ID of the 500-line invoice, saved the first time.
qint64 invoiceOf500Lines(Database& db)
{
    const QString mark = QStringLiteral("ÖLÇÜM 500 SATIR");
    Query find = db.query("select ID from Fatura where Aciklama=:Aciklama");
    find.bind(":Aciklama", mark);
    if (find.next())
        return find.integer("ID");
    DocumentState state = NewDocumentState(2, nextNumber(db, Sequence::Fist));
    DocumentHeader header;
    header.tarih = QDate::currentDate();
    header.saat = QTime::currentTime();
    header.cariId = 1;
    header.unvan = QStringLiteral("MÜŞTERİ 00001");
    header.description = mark;
    std::vector<DocumentLine> lines;
    for (int i = 1; i <= kLines; ++i) {
        DocumentLine line;
        line.sn = i;
        line.ac = QStringLiteral("STOK %1").arg(i);
        line.mi = Quantity::fromInt(1 + i % 7);
        line.bif = Money::fromParts(10 + i % 90, 25);
        line.in = Quantity::fromInt(i % 3 == 0 ? 5 : 0);
        lines.push_back(line);
    }
    DocumentSaveServices services;
    services.confirmRisk = [] { return true; };
    runPosting(db, [&] { SaveNewDocument(db, state, header, lines, services); });
    return DocumentIdOfCode(db, DocumentTable::Fatura, state.nextCode);
}

void OpenDocument500(benchmark::State& state)
{
    BenchShell shell(companyFolder(), Shell::TabFatura);
    Database& db = *shell.session().db();
    const qint64 id = invoiceOf500Lines(db);
    for (auto _ : state) {
        const std::optional<LoadedDocument> document = LoadDocument(db, DocumentTable::Fatura, id);
        if (!document || document->lines.size() != size_t(kLines)) {
            state.SkipWithError("the invoice was not read whole");
            break;
        }
        OpenerPosting posting(db);
        TForm11 window(shell, ExistingDocumentState(*document, DocumentTable::Fatura, DocumentWindowMode::Change),
                       posting, DocumentWindowServices{});
        window.loadDocument(*document);
        window.show();
        QApplication::processEvents();
    }
}

BENCHMARK(OpenDocument500)->Name("BM_OpenDocument500")->Unit(benchmark::kMillisecond);

} // namespace
