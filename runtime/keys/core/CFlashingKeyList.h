#pragma once

#include <cstddef>
#include <vector>

#include "runtime/core/app/CPositionRuntime.h"

class CTimedObj;

// The flash timers of the key views that are flashing, in the order they
// started. A timer is listed at most once; the key view that owns it takes
// it out before the timer goes. Main thread only: key views start and stop
// flashing there, and the main frame's timer ticks the list there.
//
// The running position keeps one as a part
// (ThePositionRuntime().Part<CFlashingKeyList>()). A reset of the runtime
// leaves it as it is: each listed timer's key view takes it out itself.
class CFlashingKeyList : public CRuntimePart {
public:
    // Appends the timer unless it is listed already.
    void Add(CTimedObj* timer);
    // Takes the timer out; nothing when it is not listed.
    void Remove(const CTimedObj* timer);
    bool Contains(const CTimedObj* timer) const;
    size_t GetCount() const { return m_timers.size(); }
    bool IsEmpty() const { return m_timers.empty(); }
    void RemoveAll() { m_timers.clear(); }

    // One tick of every listed timer, in list order. A timer's callback may
    // start or stop flashing (of its own key or another): a timer taken out
    // during the walk is not ticked, one added during it waits for the next.
    void TickAll();

private:
    std::vector<CTimedObj*> m_timers;
};
