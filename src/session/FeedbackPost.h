#pragma once

#include "session/ServiceHttp.h"

#include <QString>

namespace ferlo {

// A feedback message posted to the maker's service.
struct FeedbackResult {
    bool sent = false; // the service answered "ok"
    QString error;     // a request that failed on the way, else empty
};

// Posts the trimmed `message` with today's date to `serviceAddress` +
// FeedbackPath, over https only. Sent when the reply, trimmed, is "ok".
FeedbackResult SendFeedback(const QString& serviceAddress, const QString& message, HttpOptions options);

} // namespace ferlo
