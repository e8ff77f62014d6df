/*
 * Posts a feedback form over https and counts it as sent only when the request succeeded and the
 * service's trimmed reply is exactly "ok".
 */
#include "session/FeedbackPost.h"

#include "session/ErrorReport.h"
#include "session/ProgramAddresses.h"

namespace ferlo {

FeedbackResult SendFeedback(const QString& serviceAddress, const QString& message, HttpOptions options)
{
    options.httpsOnly = true;
    const QUrl url(serviceAddress + QString::fromLatin1(FeedbackPath));
    const HttpReply reply = HttpPostForm(url, ServiceFormBody(message.trimmed(), ServiceFormDate()), options);
    FeedbackResult result;
    result.sent = reply.ok && QString::fromUtf8(reply.body).trimmed() == QStringLiteral("ok");
    // A 2xx reply with any other body is not sent and leaves error empty.
    if (!reply.ok)
        result.error = reply.error;
    return result;
}

} // namespace ferlo
