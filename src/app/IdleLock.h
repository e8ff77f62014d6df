#pragma once

#include <functional>

namespace ferlo {

// The idle counter of the screen lock: one tick a second. Only horizontal
// mouse movement counts as activity. When the count reaches the limit and
// the cursor has still not moved, the screen is to be locked.
class IdleLockCounter {
public:
    // EKilidi of the settings record: 0 off, n = n x 5 minutes.
    void setSetting(int eKilidi);
    bool enabled() const { return m_limit > 0; }
    int limit() const { return m_limit; }
    int count() const { return m_count; }

    // One tick. `cursorX` reads the cursor's horizontal position;
    // `lockWindowOpen` tells whether the lock window is shown (the count is
    // then held at 0). Returns true when the screen is to be locked now.
    bool tick(const std::function<int()>& cursorX, bool lockWindowOpen);

private:
    int m_limit = 0;
    int m_count = 0;
    int m_lastX = 0;
};

} // namespace ferlo
