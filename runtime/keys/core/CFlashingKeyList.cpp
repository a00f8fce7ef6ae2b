/*
 * Holds unowned timer pointers, compared by address, and ticks them from a copy of the list.
 */
#include "runtime/keys/core/CFlashingKeyList.h"

#include <algorithm>

#include "runtime/core/threads/CTimedObj.h"

void CFlashingKeyList::Add(CTimedObj* timer) {
    if (timer != nullptr && !Contains(timer)) {
        m_timers.push_back(timer);
    }
}

void CFlashingKeyList::Remove(const CTimedObj* timer) {
    const auto it = std::find(m_timers.begin(), m_timers.end(), timer);
    if (it != m_timers.end()) {
        m_timers.erase(it);
    }
}

bool CFlashingKeyList::Contains(const CTimedObj* timer) const {
    return std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end();
}

void CFlashingKeyList::TickAll() {
    // Callbacks may change m_timers, which would invalidate a direct walk; the Contains test keeps
    // a removed, perhaps destroyed, timer from being called.
    const std::vector<CTimedObj*> snapshot = m_timers;
    for (CTimedObj* timer : snapshot) {
        if (Contains(timer)) {
            timer->Tick();
        }
    }
}
