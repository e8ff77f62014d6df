#include "ui/Shell.h"

#include "session/Session.h"

namespace ferlo {

void Shell::ReportError(const QString& text)
{
    session().ReportError(text);
}

void Shell::ReportError(const QString& tag, const std::exception& error)
{
    session().ReportError(tag, error);
}

} // namespace ferlo
