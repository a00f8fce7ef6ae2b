/*
 * A tick source installed at construction multiplies the real time since then, and both waits are
 * divided by the same factor before the base class runs them, which keeps ticks and waits in step.
 */
#include "tests/rack/probe/CScaledStartUpTiming.h"

#include <algorithm>

CScaledStartUpTiming::CScaledStartUpTiming(uint32_t speed)
    : m_speed(std::max<uint32_t>(speed, 1)),
      m_startTick(GetTickCount32()),
      m_start(std::chrono::steady_clock::now()) {
    if (m_speed > 1) {
        SetTickSource([this] {
            const auto real = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - m_start)
                                  .count();
            // At speed 10, 2500 real microseconds add 25 ticks.
            return static_cast<uint32_t>(m_startTick + static_cast<uint64_t>(real) * m_speed / 1000);
        });
    }
}

CScaledStartUpTiming::~CScaledStartUpTiming() {
    // The source captures this object, so it must be removed before the object goes.
    if (m_speed > 1) {
        SetTickSource(nullptr);
    }
}

uint32_t CScaledStartUpTiming::RealMs(uint32_t ms) const {
    // 25 ms at speed 10 gives (25 + 9) / 10 = 3.
    return static_cast<uint32_t>((static_cast<uint64_t>(ms) + m_speed - 1) / m_speed);
}

void CScaledStartUpTiming::Sleep(uint32_t ms) {
    CStartUpTiming::Sleep(RealMs(ms));
}

void CScaledStartUpTiming::WaitForPacket(CKelvoThread& thread, uint32_t ms) {
    CStartUpTiming::WaitForPacket(thread, RealMs(ms));
}
