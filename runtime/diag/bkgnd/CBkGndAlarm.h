#pragma once

#include <cstdint>
#include <mutex>

class CBkGndDiagContext;

// The audible alarm of an active error: a sound at once and every 5 s while
// the alarm is on, each with a short beep owed; stopping it sounds the beep
// still owed. A beep owed when the alarm goes is sounded once more.
//
// Threading: the error log (any thread, holding its own lock) starts the
// alarm, the alarm button and the dialogs stop it, the owning thread ticks
// it; every member is under the alarm's lock, and the log is never called
// while it is held.
class CBkGndAlarm {
public:
    explicit CBkGndAlarm(CBkGndDiagContext& context);
    ~CBkGndAlarm();
    CBkGndAlarm(const CBkGndAlarm&) = delete;
    CBkGndAlarm& operator=(const CBkGndAlarm&) = delete;

    // On a running position: on, with its first sound.
    void Start();
    void Stop();
    bool IsOn() const;
    // One step of the owning thread while the alarm tone is enabled.
    void Tick();
    // Off, its times from `now` (supervision resumed).
    void Restart(uint32_t now);

private:
    CBkGndDiagContext& m_context;
    mutable std::mutex m_lock;
    bool m_on = false;
    uint32_t m_lastSoundTime = 0;
    uint32_t m_beeperStart = 0;
    bool m_beeper = false;
};
