#pragma once

#include <chrono>
#include <cstdint>

#include "runtime/core/startup/CStartUpTiming.h"

// A clock that runs `speed` times faster than the monotonic clock: for its
// life the tick count (GetTickCount32) advances `speed` milliseconds per real
// millisecond, and the start-up code's waits last 1/speed of their time, so
// every time-out of the start-up comes `speed` times sooner while the
// position sees the times it expects. Speed 1 is the real clock.
class CScaledStartUpTiming final : public CStartUpTiming {
public:
    explicit CScaledStartUpTiming(uint32_t speed);
    ~CScaledStartUpTiming() override;
    CScaledStartUpTiming(const CScaledStartUpTiming&) = delete;
    CScaledStartUpTiming& operator=(const CScaledStartUpTiming&) = delete;

    void Sleep(uint32_t ms) override;
    void WaitForPacket(CKelvoThread& thread, uint32_t ms) override;

    // The real milliseconds a wait of `ms` takes: rounded up, so that a wait
    // is never shorter than the ticks it stands for.
    uint32_t RealMs(uint32_t ms) const;

private:
    uint32_t m_speed;
    uint32_t m_startTick;
    std::chrono::steady_clock::time_point m_start;
};
