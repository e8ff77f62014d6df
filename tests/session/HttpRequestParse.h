#pragma once

// One HTTP request as the loopback servers of the tests read it.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

namespace ferlo::test {

struct TestRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// The request `received` holds once its head and its whole body have come;
// nothing before.
inline std::optional<TestRequest> ParseHttpRequest(const QByteArray& received)
{
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    TestRequest req;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    req.method = requestLine.value(0);
    req.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = req.headers.value("content-length", "0").toLongLong();
    if (received.size() < headEnd + 4 + length)
        return std::nullopt;
    req.body = received.mid(headEnd + 4, length);
    return req;
}

} // namespace ferlo::test
