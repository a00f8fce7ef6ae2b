#pragma once

#include <cstdint>
#include <string>

// How a latency-bound thread of the card road is scheduled. The driver
// daemon stands in for the kernel, whose interrupt and deferred calls run
// before any program, so its interrupt and serving threads ask for real-time
// scheduling (first in, first out, at a modest priority, below the kernel's
// own interrupt threads); the position program's receive thread asks for a
// lower one. Where the process may not have it, the thread takes the lowest
// nice value it may.
struct CThreadScheduling {
    enum class EKind : uint8_t {
        realTime,   // SCHED_FIFO at m_nValue
        nice,       // normal scheduling at nice m_nValue, raised from the start
        normal,     // nothing better was permitted; m_nValue is the nice value kept
        inherited,  // not asked for: the thread kept what it was started with
    };

    // The daemon's threads.
    static constexpr int kRealTimePriority = 10;
    // The position program's receive thread: below the daemon that feeds it.
    static constexpr int kReceiverPriority = 5;

    EKind m_kind = EKind::normal;
    int m_nValue = 0;

    // Raises the calling thread as far as it is permitted, at most to the
    // given real-time priority; never fails.
    static CThreadScheduling RaiseCallingThread(int priority = kRealTimePriority);
    // One line for the log, e.g. "real-time (SCHED_FIFO priority 10)".
    std::string Describe() const;
};
