/*
 * Turns a command text from settings into a program and its arguments, split by
 * QProcess::splitCommand. A relative program is looked up first in the program folder, then on the
 * executable search path.
 */
#include "platform/OutsidePrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ferlo::platform {

CommandLine ResolveCommandLine(const QString& command, const QString& fallbackProgram, const QString& programFolder)
{
    CommandLine line;
    if (command.trimmed().isEmpty()) {
        line.program = fallbackProgram;
    } else {
        line.arguments = QProcess::splitCommand(command);
        if (!line.arguments.isEmpty())
            line.program = line.arguments.takeFirst();
    }
    // An absolute path is returned untouched, and so is an empty program, which comes from a
    // command that splits to nothing. A name found in neither place stays as written.
    if (!line.program.isEmpty() && QFileInfo(line.program).isRelative()) {
        const QString beside = QDir(programFolder).filePath(line.program);
        if (QFileInfo::exists(beside)) {
            line.program = beside;
        } else {
            const QString onPath = QStandardPaths::findExecutable(line.program);
            if (!onPath.isEmpty())
                line.program = onPath;
        }
    }
    return line;
}

} // namespace ferlo::platform
