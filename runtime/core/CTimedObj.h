#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CObject.h"

class CTimedObjList;

// A count-down timer advanced by the main frame's 100 ms tick: it counts
// tenths of a second and calls its callback when the count runs out, once
// or repeatedly. A running timer is registered in the global registry.
//
// Lifetime: the base destructor unregisters the timer, which is enough for a
// plain timer and for one destroyed on the thread that ticks. A derived
// timer whose callback or command handler uses its own members, and that may
// be destroyed on another thread, is owned through a CTimedObjPtr
// (MakeTimedObj), which stops it before any member dies; a timer handed to
// the registry (StartOwned) is destroyed by the registry. No derived class
// stops itself in its destructor.
class CTimedObj : public CObject {
    DECLARE_SERIAL_CLASS(CTimedObj)
public:
    using Callback = std::function<void(intptr_t)>;

    CTimedObj();
    ~CTimedObj() override;
    CTimedObj(const CTimedObj&) = delete;
    CTimedObj& operator=(const CTimedObj&) = delete;

    // Stores the callback and its user data; clears the reload and the two
    // spare words; the running count stays. Returns 0.
    int SetCallback(Callback callback, intptr_t userData);
    // count = seconds * 10 (truncated); reload = 0 for a one-shot timer,
    // else the count; registers the timer (once, however often started).
    void Start(float seconds, bool oneShot);
    // Unregisters the timer; count and reload stay.
    void Stop();
    // One tenth of a second: nothing at count 0; else counts down and, on
    // reaching 0, reloads and calls the callback. Returns the count after.
    int32_t Tick();
    // Offered a command id by the registry; nonzero when handled.
    virtual int OnCommand(uint32_t commandId);

    int32_t GetCount() const { return m_count.load(); }
    int32_t GetReload() const { return m_reload.load(); }
    bool IsRegistered() const;

protected:
    // The registry this timer uses (the global one unless a test gives its own).
    explicit CTimedObj(CTimedObjList* registry);

private:
    CTimedObjList* m_registry;
    Callback m_callback;
    intptr_t m_userData;
    int32_t m_spare1 = 0;
    int32_t m_spare2 = 0;
    std::atomic<int32_t> m_count{0};
    std::atomic<int32_t> m_reload{0};
};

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

// The deleter of an owned timer: unregisters it (waiting for a tick or a
// command in progress on another thread) before it is destroyed.
struct CTimedObjStopper {
    void operator()(CTimedObj* obj) const;
};

// A timer owned so that it is stopped before any of its members die.
template <class T>
using CTimedObjPtr = std::unique_ptr<T, CTimedObjStopper>;

template <class T, class... Args>
CTimedObjPtr<T> MakeTimedObj(Args&&... args) {
    return CTimedObjPtr<T>(new T(std::forward<Args>(args)...));
}

// Kept for the archive: one DWORD (1 written, ignored on load).
class CSysInfo : public CTimedObj {
    DECLARE_SERIAL_CLASS(CSysInfo)
public:
    void Serialize(CArchive& ar) override;
};
