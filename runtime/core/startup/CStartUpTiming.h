#pragma once

#include <cstdint>

#include "platform/TickCount.h"

class CKelvoThread;

// The waits of the position's start-up code. Now is always the tick count
// (GetTickCount32), so a test or a faster clock moves it through the tick
// source; the waits themselves go through this object so that they can be
// replaced as one: a test advances its clock instead of sleeping, a faster
// clock scales the sleeps with its ticks.
class CStartUpTiming {
public:
    virtual ~CStartUpTiming() = default;

    uint32_t Now() const { return GetTickCount32(); }
    // Waits the given milliseconds.
    virtual void Sleep(uint32_t ms);
    // Waits until a packet waits in the thread's inbound queue, the thread is
    // asked to stop or pause, or the milliseconds have passed, whichever comes
    // first. The start-up code's polling loops wait here rather than spin.
    virtual void WaitForPacket(CKelvoThread& thread, uint32_t ms);
};
