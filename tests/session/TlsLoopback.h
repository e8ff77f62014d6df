/*
 * Starts listening on a free loopback port when constructed. Each accepted connection becomes a
 * QSslSocket doing server-side TLS with the test key and certificate. Incoming bytes are buffered
 * per connection until ParseHttpRequest yields a whole request. That request is recorded, passed
 * to the handler, answered with the handler's bytes, and the connection is then closed.
 */
#pragma once

// An HTTPS service on 127.0.0.1 for tests, with a self-signed certificate
// that only the test trusts (tests/data/loopback-test.*): it records each
// request and answers with what the test's handler returns.

#include "session/HttpRequestParse.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ferlo::test {

inline QByteArray readTestData(const char* name)
{
    // The data folder is found relative to this header's compile-time path, not the working
    // folder. A missing file gives an empty array, which ready() detects through a null key or
    // certificate.
    QFile file(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../data/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QSslCertificate testCertificate()
{
    return QSslCertificate(readTestData("loopback-test.crt"), QSsl::Pem);
}

// The client side: the system's settings plus the test's certificate.
inline QSslConfiguration trustingTestCertificate()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificate(testCertificate());
    return ssl;
}

// A whole HTTP/1.1 response: status line, headers (Connection: close added)
// and body as given.
inline QByteArray httpResponse(const QByteArray& status, const QList<QByteArray>& headers, const QByteArray& body)
{
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    for (const QByteArray& h : headers)
        out += h + "\r\n";
    // Connection: close matches the server closing each connection after one reply.
    return out + "Connection: close\r\n\r\n" + body;
}

// "200 OK" with the body and its true length.
inline QByteArray okResponse(const QByteArray& body, bool headOnly = false)
{
    // With headOnly the headers still announce the true body length but no body is sent, as a HEAD
    // reply needs.
    return httpResponse("200 OK", {"Content-Type: application/octet-stream", "Content-Length: " + QByteArray::number(body.size())},
                        headOnly ? QByteArray() : body);
}

class TlsLoopback : public QTcpServer {
public:
    using Handler = std::function<QByteArray(const TestRequest&)>;

    explicit TlsLoopback(Handler handler) : m_handler(std::move(handler))
    {
        m_key = QSslKey(readTestData("loopback-test.key"), QSsl::Rsa, QSsl::Pem);
        // Port 0 lets the system pick a free port, which serverPort() then reports to baseAddress.
        listen(QHostAddress::LocalHost, 0);
    }

    bool ready() const { return isListening() && !m_key.isNull() && !testCertificate().isNull(); }
    QString baseAddress(const char* scheme = "https") const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(QLatin1String(scheme)).arg(serverPort());
    }

    // Counted as soon as a connection is accepted, before any TLS, so it also counts connections
    // whose handshake fails.
    int connections = 0;
    std::vector<TestRequest> requests;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(testCertificate());
        socket->setPrivateKey(m_key);
        // One buffer per connection, kept alive by the lambda, so partial reads of different
        // connections never mix.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] { onRead(socket, *buffer); });
        // Each socket deletes itself once disconnected, and is also a child of the server.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    void onRead(QSslSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const std::optional<TestRequest> parsed = ParseHttpRequest(buffer);
        if (!parsed)
            return;
        // Only one request per connection is handled, because the reply is followed by a
        // disconnect.
        const TestRequest req = *parsed;
        buffer.clear();
        requests.push_back(req);
        socket->write(m_handler(req));
        socket->disconnectFromHost();
    }

    Handler m_handler;
    QSslKey m_key;
};

} // namespace ferlo::test
