#include "cicdev/CProcessorShareLimit.h"

#include <time.h>

std::chrono::nanoseconds CallingThreadProcessorTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds CProcessorShareLimit::PauseDue() {
    const Clock::time_point now = Clock::now();
    if (!m_bStarted || now - m_windowStart >= kWindow) {
        m_bStarted = true;
        m_windowStart = now;
        m_processorAtStart = CallingThreadProcessorTime();
        m_nextLook = now + kShare;
        return {};
    }
    if (now < m_nextLook) {
        return {};
    }
    // A thread uses no more processor time than wall time passes, so the
    // share cannot be used up before the rest of it has passed.
    const std::chrono::nanoseconds used = CallingThreadProcessorTime() - m_processorAtStart;
    if (used < kShare) {
        m_nextLook = now + (kShare - used);
        return {};
    }
    return m_windowStart + kWindow - now;
}
