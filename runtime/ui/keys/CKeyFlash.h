#pragma once

#include <cstdint>

#include "runtime/core/threads/CTimedObj.h"

// The flashing of a key view: its timer in the position's flashing-key
// list, running out every 0.4 s, the phase of the frame drawn last, and
// whether the key handlers forced flashing on. Main thread only.
class CKeyFlash {
public:
    // The flash timer runs out every this many tenths of a second.
    static constexpr int kFlashTenths = 4;

    CKeyFlash() = default;
    // Leaves the flashing-key list.
    ~CKeyFlash();
    CKeyFlash(const CKeyFlash&) = delete;
    CKeyFlash& operator=(const CKeyFlash&) = delete;

    bool IsFlashing() const;
    // Joins the flashing-key list, phase 0; each time the timer runs out
    // `tick` is called with `param`.
    void Start(CTimedObj::Callback tick, intptr_t param);
    void Stop();
    // The next frame's phase: 1 and 0 in turn.
    int NextPhase() { return m_phase = 1 - m_phase; }
    int Phase() const { return m_phase; }
    const CTimedObj& Timer() const { return m_timer; }

    int IsForced() const { return m_forced; }
    void SetForced(int forced) { m_forced = forced; }

private:
    CTimedObj m_timer;
    int m_phase = 0;
    int m_forced = 0;
};
