#pragma once

#include <chrono>

// Keeps a thread raised above the others (real-time, or the lowest nice
// value) from holding its processor while work keeps coming without a
// pause, as in a flood of packets: the threads it was raised above would
// otherwise get at most what the kernel spares them. Over each window of
// wall time the thread may take only a share of its processor; once its
// own processor time in the window reaches that share, it is told to pause
// for the rest of the window. A thread that waits often, or that others of
// its rank kept from running, never reaches the share and never pauses.
class CProcessorShareLimit {
public:
    static constexpr std::chrono::milliseconds kWindow{20};
    // The processor time the thread may take in one window: half of it.
    static constexpr std::chrono::milliseconds kShare{10};

    // Called by the limited thread between two pieces of work: how long it
    // is to pause now (the rest of the window), zero when it is within its
    // share. A window that has passed, in work or in a wait, is followed by
    // a new one.
    std::chrono::nanoseconds PauseDue();

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_windowStart{};
    std::chrono::nanoseconds m_processorAtStart{};
    // Until then the thread cannot have used its share, whatever it did:
    // its processor time is only looked at from then on.
    Clock::time_point m_nextLook{};
    bool m_bStarted = false;
};

// The processor time the calling thread has used so far.
std::chrono::nanoseconds CallingThreadProcessorTime();
