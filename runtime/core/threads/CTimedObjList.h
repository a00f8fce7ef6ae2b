#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CObject.h"
#include "runtime/core/threads/CTimedObj.h"

// The registry of running timers, in registration order. The main thread
// ticks it and routes commands to it; other threads may start and stop
// timers meanwhile. A tick or a routed command walks a snapshot taken under
// the lock and skips timers removed since; the timer being called is marked
// in use, and its removal from another thread waits until the call
// returned, so a timer is never called once its removal is done. Timers handed over with
// StartOwned belong to the registry and are deleted when they run out; any
// other timer whose count is 0 when ticked is only unregistered.
class CTimedObjList : public CObject {
public:
    CTimedObjList() = default;
    ~CTimedObjList() override;

    void Add(CTimedObj* obj);
    void Remove(CTimedObj* obj);
    bool Contains(const CTimedObj* obj) const;
    bool IsEmpty() const;
    size_t GetCount() const;

    // Starts a one-shot (or repeating) timer the registry owns from now on.
    CTimedObj* StartOwned(std::unique_ptr<CTimedObj> obj, float seconds, bool oneShot);

    // One tick of every registered timer.
    void TickAll();
    // Offers a command to each timer until one handles it; returns 1.
    int RouteCommand(uint32_t commandId);

private:
    struct Entry {
        CTimedObj* obj;
        std::unique_ptr<CTimedObj> owned;
    };

    std::vector<CTimedObj*> Snapshot() const;
    // Marks a timer in use when it is still listed (false when it is not);
    // its removal on another thread then waits for EndUse.
    bool BeginUse(CTimedObj* obj);
    void EndUse();

    mutable std::mutex m_lock;
    std::condition_variable m_useDone;
    std::list<Entry> m_entries;
    std::vector<std::unique_ptr<CTimedObj>> m_stopped;
    CTimedObj* m_inUse = nullptr;
    std::thread::id m_useThread;
};

// The registry the main frame ticks.
CTimedObjList& TheTimedObjList();
