/*
 * Hands error reports to the session's report. A failed action the person started also gets one
 * message first: a busy-file warning when the error is a busy StoreError, otherwise an error box.
 * The report follows the message.
 */
#include "ui/Shell.h"

#include "session/Session.h"
#include "store/StoreError.h"
#include "ui/Messages.h"

namespace ferlo {

void Shell::ReportError(const QString& text)
{
    session().ReportError(text);
}

void Shell::ReportError(const QString& tag, const std::exception& error)
{
    session().ReportError(tag, error);
}

void Shell::ReportFailure(const QString& tag, const std::exception& error, QWidget* parent, const QString& message)
{
    const QString text = Session::ReportText(tag, error);
    const auto* storeError = dynamic_cast<const StoreError*>(&error);
    if (storeError && storeError->isBusy())
        Warning(FileBusyMessage, parent);
    else
        ErrorBox(message.isEmpty() ? FailureLead + text : message, parent);
    session().ReportError(text, true);
}

} // namespace ferlo
