#pragma once

#include <cstdint>
#include <string>

// How a thread of the driver daemon is scheduled. The daemon stands in for
// the kernel, whose interrupt and deferred calls run before any program, so
// its interrupt and serving threads ask for real-time scheduling (first in,
// first out, at a modest priority, below the kernel's own interrupt threads)
// where the process may have it, else the lowest nice value it may take.
struct CThreadScheduling {
    enum class EKind : uint8_t {
        realTime,   // SCHED_FIFO at m_nValue
        nice,       // normal scheduling at nice m_nValue, raised from the start
        normal,     // nothing better was permitted; m_nValue is the nice value kept
        inherited,  // not asked for: the thread kept what it was started with
    };

    static constexpr int kRealTimePriority = 10;

    EKind m_kind = EKind::normal;
    int m_nValue = 0;

    // Raises the calling thread as far as it is permitted; never fails.
    static CThreadScheduling RaiseCallingThread();
    // One line for the log, e.g. "real-time (SCHED_FIFO priority 10)".
    std::string Describe() const;
};
