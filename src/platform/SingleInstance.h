#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace ferlo::platform {

// One running copy per name: a lock file named after the application title
// in the temporary folder (or `folder`), held for the life of the process
// and released when it ends or dies.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    ~SingleInstance();

    // Takes the lock; false when another copy holds it. `waitMs` lets a
    // restarted copy wait for the old one to finish.
    bool tryAcquire(int waitMs = 0);
    bool isHeld() const { return m_held; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace ferlo::platform
