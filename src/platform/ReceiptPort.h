#pragma once

#include <QByteArray>
#include <QString>

namespace ferlo {

// The device of the receipt printer named in settings.ini ([HS] YP):
// "COM1" .. "COM15" are the serial ports /dev/ttyS0 .. /dev/ttyS14; any
// other text is a device or file path as it is.
QString receiptPortPath(const QString& name);

// Writes the receipt bytes to that device (or file) and returns true when
// every byte went out. The device is opened without blocking; a port that
// takes nothing for `timeoutMs` counts as not there, so the till never
// hangs on it. A file path that does not exist is made, unless it lies
// under /dev. `error` receives what failed.
bool WriteToReceiptPort(const QString& name, const QByteArray& bytes, int timeoutMs, QString* error);

} // namespace ferlo
