#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace ferlo::platform {

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : m_lock(std::make_unique<QLockFile>(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(name + QStringLiteral(".lock"))))
{
    // Never given up for age: only a dead holder frees the lock.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire(int waitMs)
{
    if (!m_held)
        m_held = m_lock->tryLock(waitMs);
    return m_held;
}

} // namespace ferlo::platform
