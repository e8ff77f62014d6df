// make-company: creates a company file the way the first run's "new company
// file" does, administrator included, for development, demos and benchmarks.
//
//   make-company --home DIR [--user NAME] [--password PW]

#include "store/CompanyFile.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "Kullanım: make-company --home KLASÖR [--user AD] [--password ŞİFRE]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    QString home;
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
        else
            return usage();
    }
    if (home.isEmpty())
        return usage();

    const QString path = ferlo::companyFilePath(QDir(home).absolutePath());
    try {
        auto db = ferlo::CreateCompanyFile(path, admin);
        db->close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
