// main() of the benchmarks that work on generated company files: the files
// are kept in bench/data/<program name>/ beside the program between runs,
// a folder for each program, so programs can run side by side without
// building the same file at once.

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
    const QFileInfo program(QString::fromLocal8Bit(argv[0]));
    ferlo::g_benchDataFolder =
        program.absoluteDir().filePath(QStringLiteral("data/") + program.completeBaseName());
    QDir().mkpath(ferlo::g_benchDataFolder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
