#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>

class QIODevice;

namespace ferlo {

// How a request to a web service is made.
struct HttpOptions {
    // TLS settings (the trusted certificates); the system's by default.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Refuse any address that is not https.
    bool httpsOnly = false;
    // A request that receives nothing for this long is given up (ms).
    int timeoutMs = 5000;
};

// The end of one request. `ok`: it reached the service, which answered with
// a 2xx status and no content coding; otherwise `error` says why.
struct HttpReply {
    bool ok = false;
    int status = 0;
    QByteArray body;           // the reply's body (not for a download)
    qint64 contentLength = -1; // -1 when the reply gives none
    bool chunked = false;
    QString error;
};

// Every request asks for the identity encoding, so that the bytes received
// are the bytes the service sent. Each runs in a local event loop: the
// program's events keep flowing until it ends.
HttpReply HttpPostForm(const QUrl& url, const QByteArray& form, const HttpOptions& options);
HttpReply HttpHead(const QUrl& url, const HttpOptions& options);

// Received bytes so far, and the reply itself; false stops the download.
using HttpProgress = std::function<bool(qint64 received, const HttpReply& head)>;
// Writes the body into `sink` as it arrives. A failed write ends the
// download as a failure.
HttpReply HttpDownload(const QUrl& url, QIODevice& sink, const HttpOptions& options,
                       const HttpProgress& progress = {});

} // namespace ferlo
