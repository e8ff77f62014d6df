// main() of the benchmarks that work on generated company files: the files
// are kept in bench/data/ beside the program between runs.

#include "CompanyGenerator.h"

#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
    ferlo::g_benchDataFolder =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir().filePath(QStringLiteral("data"));
    QDir().mkpath(ferlo::g_benchDataFolder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
