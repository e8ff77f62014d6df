// A 500-line invoice opened in the document window: read from the file,
// its window built, its lines loaded and their totals recomputed, shown.
// In a company file of 10,000 stock cards; the window draws offscreen.
//
// The company file is generated once into bench/data/document_window_bench/
// beside this program; the invoice is saved into it the first time.

#include "CompanyGenerator.h"
#include "session/Session.h"
#include "stock_docs/Documents.h"
#include "stock_docs/windows/TForm11.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "ui/ListTab.h"
#include "ui/KeyDispatcher.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

constexpr int kLines = 500;

QString g_dataFolder;

// The main window as the document window sees it, without its tabs.
class BenchShell : public Shell {
public:
    explicit BenchShell(const QString& programFolder) : m_session(programFolder), m_popup(&m_main)
    {
        m_session.openCompanyFile();
    }
    Session& session() override { return m_session; }
    QWidget* mainWidget() override { return &m_main; }
    ListTab* addList(MainTab, ListSpec, const QString&) override { return nullptr; }
    ListTab* list(const QString&) const override { return nullptr; }
    ListTab* activeList() const override { return nullptr; }
    MainTab currentTab() const override { return TabFatura; }
    void showMainTab(MainTab) override {}
    void RefreshViews() override {}
    void UpdateCaption() override {}
    KeyDispatcher& keys() override { return m_keys; }
    void ShowTimedNotification(int, const QString&, const QString&) override {}
    NotificationPopup* notification() override { return &m_popup; }

private:
    Session m_session;
    QWidget m_main;
    NotificationPopup m_popup;
    KeyDispatcher m_keys;
};

QString companyFolder()
{
    GeneratorOptions options;
    options.accounts = 100;
    options.stock = 10000;
    const QString name = QStringLiteral("document-window-v1");
    OpenGeneratedCompany(g_dataFolder, name, options);
    return QDir(g_dataFolder).filePath(name);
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
    BenchShell shell(companyFolder());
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_dataFolder = QFileInfo(QString::fromLocal8Bit(argv[0]))
                       .absoluteDir()
                       .filePath(QStringLiteral("data/document_window_bench"));
    QDir().mkpath(g_dataFolder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
