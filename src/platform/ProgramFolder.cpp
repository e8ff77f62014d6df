/*
 * Picks the program folder from a --home option, given either as a separate argument or as
 * --home=, skipping argument 0. The last --home wins; without one the executable folder is used,
 * and the result is made absolute and cleaned.
 */
#include "platform/ProgramFolder.h"

#include <QDir>

namespace ferlo::platform {

QString programFolder(const QStringList& arguments, const QString& executableFolder, QString* error)
{
    QString home;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--home")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                if (error)
                    *error = QStringLiteral("--home için bir klasör verilmedi.");
                return QString();
            }
            home = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--home="))) {
            // 7 is the length of "--home=", so "--home=/srv/a" gives "/srv/a".
            home = arg.mid(7);
            if (home.isEmpty()) {
                if (error)
                    *error = QStringLiteral("--home için bir klasör verilmedi.");
                return QString();
            }
        }
    }
    return QDir::cleanPath(QDir(home.isEmpty() ? executableFolder : home).absolutePath());
}

} // namespace ferlo::platform
