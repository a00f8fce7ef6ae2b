#pragma once

#include <cstdint>
#include <functional>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CStartUpTiming.h"
#include "tests/support/CClockGuard.h"

// The start-up code's waits on a test clock: a sleep or a wait for a packet
// moves the clock on at once instead of waiting. A hook runs after every move
// with the new tick count, so a test can post a packet "later". A wait finds
// a packet already queued (or the thread paused or stopped) and returns
// without moving the clock. Past the limit a wait pauses the thread, so a
// step that would wait for ever ends the test instead of hanging it.
class CFakeStartUpTiming : public CStartUpTiming {
public:
    explicit CFakeStartUpTiming(CClockGuard& clock, uint32_t limitMs = 10u * 60u * 1000u)
        : m_clock(clock), m_limit(clock.Ticks() + limitMs) {}

    void Sleep(uint32_t ms) override {
        m_sleptMs += ms;
        Advance(ms);
    }
    void WaitForPacket(CKelvoThread& thread, uint32_t ms) override {
        ++m_waits;
        if (!thread.InboundQueue().IsEmpty() || thread.m_nStopFlag.load() != 0 ||
            thread.m_nPauseFlag.load() != 0) {
            return;
        }
        if (m_clock.Ticks() >= m_limit) {
            m_limitReached = true;
            thread.m_nPauseFlag.store(1);
            return;
        }
        Advance(ms == 0 ? 1 : ms);
    }

    // Runs after every move of the clock.
    void SetOnAdvance(std::function<void(uint32_t now)> hook) { m_onAdvance = std::move(hook); }
    uint64_t SleptMs() const { return m_sleptMs; }
    int Waits() const { return m_waits; }
    bool LimitReached() const { return m_limitReached; }

private:
    void Advance(uint32_t ms) {
        m_clock.AdvanceTicks(ms);
        if (m_onAdvance) {
            m_onAdvance(m_clock.Ticks());
        }
    }

    CClockGuard& m_clock;
    uint32_t m_limit;
    std::function<void(uint32_t)> m_onAdvance;
    uint64_t m_sleptMs = 0;
    int m_waits = 0;
    bool m_limitReached = false;
};
