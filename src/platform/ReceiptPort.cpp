/*
 * Maps printer port names to device paths and writes receipt bytes to them with POSIX calls. The
 * device is opened without blocking, then a write loop uses poll on POLLOUT whenever the device
 * accepts nothing, all bounded by one overall timeout counted from the start of writing.
 */
#include "platform/ReceiptPort.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ferlo {

QString receiptPortPath(const QString& name)
{
    static const QRegularExpression com(QStringLiteral("^COM([1-9]|1[0-5])$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name.trimmed());
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return name;
}

bool WriteToReceiptPort(const QString& name, const QByteArray& bytes, int timeoutMs, QString* error)
{
    const QString path = receiptPortPath(name);
    auto fail = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, what);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no device"));
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // A path outside /dev is treated as a file: it is created if missing and truncated, so each
    // receipt replaces the last one.
    if (!path.startsWith(QLatin1String("/dev/")))
        flags |= O_CREAT | O_TRUNC;
    const int fd = ::open(path.toLocal8Bit().constData(), flags, 0644);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    QElapsedTimer clock;
    clock.start();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            const QString what = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return fail(what);
        }
        // The timeout covers the whole write, not each wait: left shrinks as the clock advances. A
        // poll that times out or fails ends the attempt and closes the device.
        const qint64 left = timeoutMs - clock.elapsed();
        pollfd p{fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) {
            ::close(fd);
            return fail(QStringLiteral("the port took nothing for %1 ms").arg(timeoutMs));
        }
    }
    if (::close(fd) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

} // namespace ferlo
