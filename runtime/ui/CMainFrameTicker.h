#pragma once

#include <cstdint>

// What the main frame's 100 ms step reaches besides the timed objects: the
// caption bar, and the subsystems that run beside the screens (encoder call
// stack, telephone ring supervision, network keep-alive). The screen
// saver's idle countdown is a timed object like the others.
// Each does nothing until the frame has the subsystem.
class CMainFrameTickHost {
public:
    virtual ~CMainFrameTickHost() = default;
    virtual void TickCaptionBar() {}
    // The five timers of the encoder call stack.
    virtual void TickEncoderCallStack() {}
    // The count-downs and sound repeats of the Window Timer keys.
    virtual void TickWindowTimers() {}
    // Whether a telephone line rings now (the line controller's ring
    // supervision); asked at most once a second.
    virtual bool UpdateRinging() { return false; }
    // The network server link's keep-alive step, every 5 s.
    virtual void KeepAliveStep() {}
};

// The main frame's timer 1: every 100 ms the caption bar, the key handlers'
// timers and flashing keys, the encoder call stack and the registry of timed
// objects (the screen saver's among them) are ticked; once a second the ring state is
// refreshed (its end is announced to the telephone and ring keys), every 5 s
// the keep-alive step runs. Elapsed time comes from the tick count, so a
// timer event that comes late runs the tenths it missed (up to a bound, so a
// stalled program does not replay minutes of ticks at once). Main thread.
class CMainFrameTicker {
public:
    static constexpr uint32_t kTickMs = 100;
    static constexpr uint32_t kRingCheckMs = 1000;
    static constexpr uint32_t kKeepAliveMs = 5000;
    // At most this many tenths are caught up by one late timer event.
    static constexpr uint32_t kMaxCatchUp = 10;

    // The stamps start at `now` (the frame's construction).
    CMainFrameTicker(CMainFrameTickHost& hooks, uint32_t now);

    // A timer event at tick count `now`: one step for every whole tenth
    // since the last one, at least one. Returns the number of steps run.
    int OnTimer(uint32_t now);
    // One 100 ms step (steps 1 to 8).
    void Step(uint32_t now);

    // The keep-alive stamp; the screens-ready handling sets it to now.
    void ResetKeepAlive(uint32_t now) { m_lastKeepAlive = now; }
    bool IsRinging() const { return m_ringing; }

private:
    CMainFrameTickHost& m_hooks;
    uint32_t m_lastStep;
    uint32_t m_lastRingCheck;
    uint32_t m_lastKeepAlive;
    bool m_ringing = false;
};
