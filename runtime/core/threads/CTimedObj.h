#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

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
    // Sets the running count and the reload (tenths of a second) without
    // registering the timer: for a timer ticked by a list of its own.
    void SetCounts(int32_t count, int32_t reload);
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
