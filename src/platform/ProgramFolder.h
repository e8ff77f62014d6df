#pragma once

#include <QString>
#include <QStringList>

namespace ferlo::platform {

// The program folder: the folder of the executable, or the folder given with
// "--home DIR" (or "--home=DIR"), so that tests and several shops on one
// machine each have their own company file and settings. Returns an empty
// text and sets *error when "--home" has no folder after it.
QString programFolder(const QStringList& arguments, const QString& executableFolder, QString* error = nullptr);

} // namespace ferlo::platform
