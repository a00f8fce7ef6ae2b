/*
 * Paces the alarm sound with two times kept under one lock: the last sound, for the 5 s repeat,
 * and the start of the beep owed, which lapses after 500 ms. Start and Tick set both and post the
 * sound; Stop, or the destructor, sounds a beep that is still owed. Posts and beeps happen after
 * the lock is released, so the host is not called while it is held.
 */
#include "runtime/diag/bkgnd/CBkGndAlarm.h"

#include "model/NotificationIds.h"
#include "platform/TickCount.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

namespace {

constexpr uint32_t kBeepMs = 500;
constexpr uint32_t kSoundIntervalMs = 5000;

}  // namespace

CBkGndAlarm::CBkGndAlarm(CBkGndDiagContext& context) : m_context(context) {
    const uint32_t now = m_context.Now();
    m_lastSoundTime = now;
    m_beeperStart = now;
}

CBkGndAlarm::~CBkGndAlarm() {
    // A beep still owed is sounded once more; it never waits.
    bool beeper = false;
    {
        std::lock_guard guard(m_lock);
        beeper = m_beeper;
    }
    if (beeper && m_context.Host() != nullptr) {
        m_context.Host()->Beep();
    }
}

void CBkGndAlarm::Start() {
    if (!m_context.IsRunning()) {
        return;
    }
    {
        std::lock_guard guard(m_lock);
        // A further error while the alarm is on neither repeats the first sound nor shifts the 5 s
        // rhythm.
        if (m_on) {
            return;
        }
        const uint32_t now = m_context.Now();
        m_on = true;
        m_lastSoundTime = now;
        m_beeperStart = now;
        m_beeper = true;
    }
    m_context.Post(NotifyId::PlaySound, 1);
}

void CBkGndAlarm::Stop() {
    bool beep = false;
    {
        std::lock_guard guard(m_lock);
        m_on = false;
        beep = m_beeper;
        m_beeper = false;
    }
    // The beep that ends the alarm sound is short and never waits.
    if (beep && m_context.Host() != nullptr) {
        m_context.Host()->Beep();
    }
}

bool CBkGndAlarm::IsOn() const {
    std::lock_guard guard(m_lock);
    return m_on;
}

void CBkGndAlarm::Tick() {
    bool sound = false;
    {
        std::lock_guard guard(m_lock);
        if (!m_on) {
            return;
        }
        const uint32_t now = m_context.Now();
        // Stopping 300 ms after a sound still beeps; stopping after a tick at 500 ms or later is
        // silent until the next sound.
        if (m_beeper && TickDiff(m_beeperStart, now) >= kBeepMs) {
            m_beeper = false;
        }
        if (TickDiff(m_lastSoundTime, now) >= kSoundIntervalMs) {
            m_lastSoundTime = now;
            m_beeperStart = now;
            m_beeper = true;
            sound = true;
        }
    }
    if (sound) {
        m_context.Post(NotifyId::PlaySound, 1);
    }
}

// Unlike Stop, this drops a beep still owed without sounding it.
void CBkGndAlarm::Restart(uint32_t now) {
    std::lock_guard guard(m_lock);
    m_on = false;
    m_beeper = false;
    m_lastSoundTime = now;
    m_beeperStart = now;
}
