/*
 * Runs one HTTP request to its end on Qt's network stack. run rejects bad addresses and builds a
 * request with the caller's TLS settings and timeout. It starts HEAD, GET or POST and spins a
 * local event loop until the reply finishes. A download writes each chunk into the sink once the
 * status and coding pass, and the progress callback can abort it; other requests keep the whole
 * body.
 */
#include "session/ServiceHttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace ferlo {

namespace {

enum class Method { Head, Get, Post };

// The status, length and coding of a reply whose headers have arrived.
void readHead(const QNetworkReply& reply, HttpReply& result)
{
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    // -1 marks an absent Content-Length, so callers can tell it apart from a real zero.
    result.contentLength = length.isValid() ? length.toLongLong() : -1;
    result.chunked = reply.rawHeader("Transfer-Encoding").toLower().contains("chunked");
}

// Why a reply with its headers in is not one to use, or empty.
QString refusal(const QNetworkReply& reply, const HttpReply& result)
{
    // Any status outside 200 to 299 is refused, including 0 when the reply carried no status.
    if (result.status < 200 || result.status > 299)
        return QStringLiteral("HTTP %1").arg(result.status);
    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    // Only an empty or "identity" coding passes, because bodies are used as raw bytes.
    if (!coding.isEmpty() && coding != "identity")
        return QStringLiteral("Content-Encoding %1").arg(QString::fromLatin1(coding));
    return QString();
}

HttpReply run(Method method, const QUrl& url, const QByteArray& form, const HttpOptions& options,
              QIODevice* sink, const HttpProgress& progress)
{
    HttpReply result;
    // The network manager and the event loop need an application object, so without one the
    // request fails at once.
    if (QCoreApplication::instance() == nullptr) {
        result.error = QStringLiteral("no application");
        return result;
    }
    if (!url.isValid() || (options.httpsOnly && url.scheme() != QLatin1String("https"))) {
        result.error = QStringLiteral("address refused: ") + url.toString();
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setSslConfiguration(options.ssl);
    request.setTransferTimeout(options.timeoutMs);
    // Set by hand, the header also keeps Qt from decoding a body by itself.
    request.setRawHeader("Accept-Encoding", "identity");
    // Redirects are followed only when they do not move from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    std::unique_ptr<QNetworkReply> reply;
    switch (method) {
    case Method::Head: reply.reset(manager.head(request)); break;
    case Method::Get: reply.reset(manager.get(request)); break;
    case Method::Post:
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
        reply.reset(manager.post(request, form));
        break;
    }

    QString stopped; // why the download was given up by this side
    qint64 received = 0;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (sink) {
        // The checks run again on each chunk, since a readyRead may be the first sign that headers
        // have arrived. Once stopped, later chunks are ignored.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            if (!stopped.isEmpty())
                return;
            readHead(*reply, result);
            if (QString why = refusal(*reply, result); !why.isEmpty()) {
                stopped = why;
            } else {
                const QByteArray chunk = reply->readAll();
                if (sink->write(chunk) != chunk.size())
                    stopped = QStringLiteral("write failed: ") + sink->errorString();
                received += chunk.size();
                if (stopped.isEmpty() && progress && !progress(received, result))
                    stopped = QStringLiteral("cancelled");
            }
            // Aborting ends the reply, which emits finished and so quits the loop.
            if (!stopped.isEmpty())
                reply->abort();
        });
    }
    if (!reply->isFinished())
        loop.exec();

    // Headers are read again here, because a reply with no body never triggers readyRead.
    readHead(*reply, result);
    // A reason set by this side wins over the abort error that reply->error() would then report.
    if (!stopped.isEmpty()) {
        result.error = stopped;
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        return result;
    }
    if (QString why = refusal(*reply, result); !why.isEmpty()) {
        result.error = why;
        return result;
    }
    // For a download this is only what arrived after the last readyRead; for other requests it is
    // the whole body.
    const QByteArray rest = reply->readAll();
    if (sink) {
        if (sink->write(rest) != rest.size()) {
            result.error = QStringLiteral("write failed: ") + sink->errorString();
            return result;
        }
        received += rest.size();
        // The last progress call's answer is ignored, since the body is already complete.
        if (!rest.isEmpty() && progress)
            progress(received, result);
    } else {
        result.body = rest;
    }
    result.ok = true;
    return result;
}

} // namespace

HttpReply HttpPostForm(const QUrl& url, const QByteArray& form, const HttpOptions& options)
{
    return run(Method::Post, url, form, options, nullptr, {});
}

HttpReply HttpHead(const QUrl& url, const HttpOptions& options)
{
    return run(Method::Head, url, {}, options, nullptr, {});
}

HttpReply HttpDownload(const QUrl& url, QIODevice& sink, const HttpOptions& options, const HttpProgress& progress)
{
    return run(Method::Get, url, {}, options, &sink, progress);
}

} // namespace ferlo
