#pragma once

#include <atomic>
#include <cstdint>

#include "platform/CTime.h"
#include "platform/TickCount.h"

// Stands in for the tick count and the wall clock for the life of the
// guard: both read the values the test sets, and the system clocks come
// back when the guard goes.
class CClockGuard {
public:
    explicit CClockGuard(uint32_t ticks = 0, int64_t seconds = 0) : m_ticks(ticks), m_seconds(seconds) {
        SetTickSource([this] { return m_ticks.load(); });
        CTime::SetClockSource([this] { return m_seconds.load(); });
    }
    ~CClockGuard() {
        SetTickSource(nullptr);
        CTime::SetClockSource(nullptr);
    }
    CClockGuard(const CClockGuard&) = delete;
    CClockGuard& operator=(const CClockGuard&) = delete;

    void SetTicks(uint32_t ticks) { m_ticks = ticks; }
    void AdvanceTicks(uint32_t ms) { m_ticks += ms; }
    uint32_t Ticks() const { return m_ticks.load(); }
    void SetTime(int64_t seconds) { m_seconds = seconds; }
    void AdvanceTime(int64_t seconds) { m_seconds += seconds; }

private:
    std::atomic<uint32_t> m_ticks;
    std::atomic<int64_t> m_seconds;
};
