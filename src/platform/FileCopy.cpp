/*
 * Replaces a target file by copying the source to a sibling named with a fixed suffix, comparing
 * the two sizes, and then renaming that sibling over the target. Any failure removes the partial
 * copy and reports why.
 */
#include "platform/FileCopy.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace ferlo::platform {

bool copyFileReplacing(const QString& source, const QString& target, QString* error)
{
    auto fail = [&](const QString& why, const QString& partial) {
        QFile::remove(partial);
        if (error)
            *error = why;
        return false;
    };
    const QString partial = target + QStringLiteral(".kopyalaniyor");
    // A partial copy left by an earlier failed run is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return fail(QStringLiteral("kopyalanamadı: %1").arg(partial), partial);
    if (QFileInfo(partial).size() != QFileInfo(source).size())
        return fail(QStringLiteral("eksik kopya: %1").arg(partial), partial);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec)
        return fail(QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(ec.message().c_str())), partial);
    return true;
}

} // namespace ferlo::platform
