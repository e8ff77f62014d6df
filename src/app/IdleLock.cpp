#include "app/IdleLock.h"

namespace ferlo {

void IdleLockCounter::setSetting(int eKilidi)
{
    // n x 5 minutes at one tick a second; the count is not reset by a change.
    m_limit = eKilidi > 0 ? eKilidi * 300 : 0;
}

bool IdleLockCounter::tick(const std::function<int()>& cursorX, bool lockWindowOpen)
{
    if (lockWindowOpen) {
        m_count = 0;
        return false;
    }
    if (m_limit <= 0)
        return false;
    ++m_count;
    const int x = cursorX();
    if (x != m_lastX) {
        m_lastX = x;
        m_count = 0;
    }
    // Reaching or passing the limit locks (a count raised past it while the
    // limit was lowered must not run on for ever).
    if (m_count >= m_limit && cursorX() == m_lastX) {
        m_count = 0;
        return true;
    }
    return false;
}

} // namespace ferlo
