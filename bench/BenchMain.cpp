// main() of the benchmarks that work on generated company files: the files
// are kept in bench/data/<program name>/ beside the program between runs,
// a folder for each program, so programs can run side by side without
// building the same file at once. Built with FERLO_BENCH_WINDOWS, it runs
// on a QApplication for the programs that open windows (drawn offscreen).

#include "CompanyGenerator.h"

#include <QCoreApplication>
#ifdef FERLO_BENCH_WINDOWS
#include <QApplication>
#endif
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace ferlo {

namespace {
QString g_benchDataFolder;
} // namespace

const QString& BenchDataFolder()
{
    return g_benchDataFolder;
}

} // namespace ferlo

int main(int argc, char** argv)
{
#ifdef FERLO_BENCH_WINDOWS
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const QFileInfo program(QString::fromLocal8Bit(argv[0]));
    ferlo::g_benchDataFolder =
        program.absoluteDir().filePath(QStringLiteral("data/") + program.completeBaseName());
    QDir().mkpath(ferlo::g_benchDataFolder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
