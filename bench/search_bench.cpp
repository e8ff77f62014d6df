// Searching while typing: ten characters typed into the stock list's search
// box ("İçinde", a text no card holds) at 1,000,000 stock cards, and the
// longest time the window's thread did not come back to its event loop
// meanwhile, until the last text's rows were shown. Typed faster than the
// search delay (only the last text is searched) and slower (each text is
// searched, and stopped by the next key).
//
// Its own main(): the list is a window, which needs a QApplication; the
// other benchmark programs run on a QCoreApplication.

#include "CompanyGenerator.h"
#include "session/Session.h"
#include "stock_docs/windows/StockLists.h"
#include "store/Database.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/SearchRunner.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ferlo {

namespace {
QString g_dataFolder;
} // namespace

const QString& BenchDataFolder()
{
    return g_dataFolder;
}

} // namespace ferlo

using namespace ferlo;

namespace {

// The main window as the stock lists see it: a session on the generated
// file and the lists in a plain window.
class BenchShell : public Shell {
public:
    explicit BenchShell(const QString& programFolder) : m_session(programFolder)
    {
        m_session.openCompanyFile();
        m_session.LoadSettingsRecord();
        m_window.resize(1366, 768);
    }
    ~BenchShell() { m_session.closeCompanyFile(); }

    Session& session() override { return m_session; }
    QWidget* mainWidget() override { return &m_window; }
    ListTab* addList(MainTab, ListSpec definition, const QString&) override
    {
        auto* list = new ListTab(*this, std::move(definition), &m_window);
        list->resize(m_window.size());
        list->hide();
        m_lists.push_back(list);
        return list;
    }
    ListTab* list(const QString& name) const override
    {
        for (ListTab* l : m_lists)
            if (l->definition().name == name)
                return l;
        return nullptr;
    }
    ListTab* activeList() const override { return list(QString::fromLatin1(StockListName)); }
    MainTab currentTab() const override { return TabStok; }
    void showMainTab(MainTab) override {}
    void RefreshViews() override {}
    void UpdateCaption() override {}
    KeyDispatcher& keys() override { return m_keys; }
    void ShowTimedNotification(int, const QString&, const QString&) override {}
    NotificationPopup* notification() override { return nullptr; }

private:
    Session m_session;
    QWidget m_window;
    KeyDispatcher m_keys;
    std::vector<ListTab*> m_lists;
};

// The program folder of the generated company of `cards` stock cards.
QString stockCompanyFolder(int cards)
{
    GeneratorOptions options;
    options.stock = cards;
    const QString name = QStringLiteral("stock-v1-%1").arg(cards);
    OpenGeneratedCompany(BenchDataFolder(), name, options); // generated once, closed again
    return QDir(BenchDataFolder()).filePath(name);
}

void typeKey(QWidget* box, QChar c)
{
    const int key = c.isLetter() ? int(Qt::Key_A) + (c.toLatin1() - 'A') : int(Qt::Key_0) + (c.toLatin1() - '0');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
}

void SearchWhileTyping(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const int keyEveryMs = int(state.range(1));
    BenchShell shell(stockCompanyFolder(cards));
    InstallStockLists(shell);
    ListTab& stock = *shell.activeList();
    shell.mainWidget()->show();
    stock.show();
    stock.reload();
    stock.comboBoxes[1]->setCurrentText(QStringLiteral("İçinde"));
    const QString typed = QStringLiteral("KALEMKUTUS"); // no card's name holds it

    double longestMs = 0;
    double lastSearchMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 lastBeat = 0;
        qint64 longest = 0;
        qint64 lastKey = 0;
        qint64 shownAt = -1;
        int next = 0;
        QEventLoop loop;
        // A beat every millisecond: the gap between two beats is how long
        // the thread was away from its event loop.
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastBeat);
            lastBeat = now;
            if (next == typed.size() && !stock.searchRunner()->isBusy())
                loop.quit();
        });
        QTimer keys;
        keys.setTimerType(Qt::PreciseTimer);
        keys.setInterval(keyEveryMs);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            typeKey(stock.searchBox, typed.at(next++));
            lastKey = clock.nsecsElapsed();
            if (next == typed.size())
                keys.stop();
        });
        QObject::connect(stock.searchRunner(), &SearchRunner::shown, &loop, [&] { shownAt = clock.nsecsElapsed(); });
        lastBeat = clock.nsecsElapsed();
        beat.start();
        keys.start();
        loop.exec();
        if (shownAt < 0 || stock.searchBox->text() != typed || stock.model()->rowCount() != 0) {
            state.SkipWithError("the last text's rows were not shown");
            break;
        }
        longestMs = std::max(longestMs, double(longest) / 1e6);
        lastSearchMs = double(shownAt - lastKey) / 1e6;

        state.PauseTiming();
        stock.reload(); // the box emptied, the whole list again
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longestMs;
    state.counters["last_key_to_rows_ms"] = lastSearchMs;
}

BENCHMARK(SearchWhileTyping)
    ->Args({1000000, 80})
    ->Args({1000000, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A data folder of its own: no other program writes beside its files.
    ferlo::g_dataFolder =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir().filePath(QStringLiteral("data/search_bench"));
    QDir().mkpath(ferlo::g_dataFolder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
