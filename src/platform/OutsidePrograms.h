#pragma once

#include <QString>
#include <QStringList>

namespace ferlo::platform {

// A program to start and its arguments.
struct CommandLine {
    QString program;
    QStringList arguments;
};

// The command line a person wrote in settings.ini, split as a shell would;
// `fallbackProgram` (not split) when the command is blank. A bare program
// name is the program beside this one when there is one, else the one the
// path finds, else the name as written.
CommandLine ResolveCommandLine(const QString& command, const QString& fallbackProgram, const QString& programFolder);

} // namespace ferlo::platform
