// make-company: creates a company file the way the first run's "new company
// file" does, administrator included, for development, demos and benchmarks.
//
//   make-company --home DIR [--user NAME] [--password PW]
//                [--accounts N] [--stock N] [--movements N]
//
// With --movements, N rows go into each ledger: account movements over the
// accounts, stock movements over the stock cards and cash movements over 100
// cash boxes; every stored total is then recomputed.
//
// The file is built as Data/Pfm.pmd.yapiliyor and renamed to Data/Pfm.pmd
// only when complete: a run stopped part-way leaves no company file, and the
// next run starts over.

#include "CompanyGenerator.h"
#include "store/CompanyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "Kullanım: make-company --home KLASÖR [--user AD] [--password ŞİFRE]\n"
                         "                    [--accounts N] [--stock N] [--movements N]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    QString home;
    ferlo::GeneratorOptions generate;
    ferlo::AdministratorAccount admin{QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Yönetici")};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (i + 1 >= args.size())
            return usage();
        if (arg == QLatin1String("--home"))
            home = args.at(++i);
        else if (arg == QLatin1String("--user"))
            admin.userName = args.at(++i);
        else if (arg == QLatin1String("--password"))
            admin.password = args.at(++i);
        else if (arg == QLatin1String("--accounts") || arg == QLatin1String("--stock")
                 || arg == QLatin1String("--movements")) {
            bool ok = false;
            const int n = args.at(++i).toInt(&ok);
            if (!ok || n < 0)
                return usage();
            (arg == QLatin1String("--accounts") ? generate.accounts
             : arg == QLatin1String("--stock")  ? generate.stock
                                                : generate.movements) = n;
        } else
            return usage();
    }
    if (home.isEmpty())
        return usage();

    const QString path = ferlo::companyFilePath(QDir(home).absolutePath());
    try {
        ferlo::CreateGeneratedCompanyFile(path, admin, generate);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
