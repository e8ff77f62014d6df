// The till's type-ahead stock picker at 100,000 and 1,000,000 stock cards
// ("ÜRÜN 0000001" ...): the time to its first screen of rows for a
// three-letter text.
//
// FirstScreen: the statement the picker's search hands to the read
// connection, read to the end of its first page, for a text every card's
// name holds ("RÜN"), one about one card in 150 holds ("123") and one no
// card holds ("XQZ": the whole table is read).
//
// TypedIntoTheTill: the same through the windows: three letters typed into
// the till's barcode box at once (the first opens the picker), then the
// time from the last key until the picker shows the rows, and that time
// without the search's typing delay (SearchRunner::DelayMs).

#include "BenchShell.h"
#include "CompanyGenerator.h"
#include "quick_sale/TypeAheadSearch.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "quick_sale/windows/TypeAheadPicker.h"
#include "store/Database.h"
#include "ui/ListModel.h"
#include "ui/SearchRunner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace ferlo;

namespace {

const char* const kTexts[] = {"RÜN", "123", "XQZ"};

GeneratorOptions options(int cards)
{
    GeneratorOptions o;
    o.stock = cards;
    return o;
}

QString companyName(int cards)
{
    return QStringLiteral("stock-v1-%1").arg(cards);
}

void FirstScreen(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const QString text = QString::fromUtf8(kTexts[state.range(1)]);
    Database& db = CachedGeneratedCompany(BenchDataFolder(), companyName(cards), options(cards));
    const BoundSql page = ListModel::firstPageQuery(TypeAheadStockList(text));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        Query q = db.query(page);
        while (q.next())
            ++rows;
    }
    state.SetLabel(text.toStdString());
    state.counters["rows"] = rows;
}

void TypedIntoTheTill(benchmark::State& state)
{
    const int cards = int(state.range(0));
    const QString text = QString::fromUtf8(kTexts[state.range(1)]);
    OpenGeneratedCompany(BenchDataFolder(), companyName(cards), options(cards)); // generated once, closed again
    BenchShell shell(QDir(BenchDataFolder()).filePath(companyName(cards)), Shell::TabHizliSatis);
    auto* till = new QuickSaleTab(shell, shell.mainWidget());
    InstallTypeAheadPicker(shell, *till);
    shell.mainWidget()->show();

    double keyToRowsMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(till->EditBarkod, &press);
        }
        const qint64 lastKey = clock.nsecsElapsed();
        TypeAheadPicker* picker = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TypeAheadPicker*>(w))
                picker = p;
        if (!picker || picker->Edit1->text() != text) {
            state.SkipWithError("the picker did not open with the text");
            break;
        }
        QEventLoop loop;
        QObject::connect(picker->searchRunner(), &SearchRunner::shown, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        keyToRowsMs = double(clock.nsecsElapsed() - lastKey) / 1e6;
        rows = picker->model()->rowCount();
        state.PauseTiming();
        picker->SpeedButton2Click();
        state.ResumeTiming();
    }
    state.SetLabel(text.toStdString());
    state.counters["rows"] = rows;
    state.counters["last_key_to_rows_ms"] = keyToRowsMs;
    state.counters["without_delay_ms"] = keyToRowsMs - SearchRunner::DelayMs;
    delete till;
}

BENCHMARK(FirstScreen)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// A text typed into the barcode box begins with a letter ("123" would go
// into the box as a barcode).
BENCHMARK(TypedIntoTheTill)
    ->ArgsProduct({{100000, 1000000}, {0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace
