// Searching while typing: ten characters typed into the stock list's search
// box ("İçinde", a text no card holds) at 1,000,000 stock cards, and the
// longest time the window's thread did not come back to its event loop
// meanwhile, until the last text's rows were shown. Typed faster than the
// search delay (only the last text is searched) and slower (each text is
// searched, and stopped by the next key).

#include "BenchShell.h"
#include "CompanyGenerator.h"
#include "stock_docs/windows/StockLists.h"
#include "store/Database.h"
#include "ui/ListTab.h"
#include "ui/SearchRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

using namespace ferlo;

namespace {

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
    BenchShell shell(stockCompanyFolder(cards), Shell::TabStok);
    InstallStockLists(shell);
    ListTab& stock = *shell.activeList();
    shell.mainWidget()->show();
    stock.raise(); // over the other stock lists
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
