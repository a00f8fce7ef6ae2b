#include "runtime/ui/CMainFrameTicker.h"

#include "platform/TickCount.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "runtime/keys/core/TickTimedObjects.h"

namespace {

// The telephone keys (function type 12) and the ring mute key (125) hear
// that the last ringing line stopped.
constexpr int kTelephoneType = 12;
constexpr int kRingMuteType = 125;

}  // namespace

CMainFrameTicker::CMainFrameTicker(CMainFrameTickHost& hooks, uint32_t now)
    : m_hooks(hooks), m_lastStep(now), m_lastRingCheck(now), m_lastKeepAlive(now) {}

int CMainFrameTicker::OnTimer(uint32_t now) {
    const uint32_t due = TickDiff(m_lastStep, now) / kTickMs;
    uint32_t steps = due;
    if (due == 0 || due > kMaxCatchUp) {
        // An early event still steps once; a gap beyond the catch-up bound
        // is given up. Either way the count starts again from now.
        steps = due == 0 ? 1 : kMaxCatchUp;
        m_lastStep = now;
    } else {
        // The part of a tenth that is left over counts towards the next.
        m_lastStep += due * kTickMs;
    }
    for (uint32_t i = 0; i < steps; ++i) {
        Step(now);
    }
    return static_cast<int>(steps);
}

void CMainFrameTicker::Step(uint32_t now) {
    m_hooks.TickCaptionBar();
    TickTimedObjects();
    m_hooks.TickEncoderCallStack();
    m_hooks.TickWindowTimers();
    TheTimedObjList().TickAll();

    const bool wasRinging = m_ringing;
    if (TickDiff(m_lastRingCheck, now) > kRingCheckMs) {
        m_ringing = m_hooks.UpdateRinging();
        m_lastRingCheck = now;
    }
    if (wasRinging && !m_ringing) {
        NotifyHandlers(kTelephoneType, 0, 176, nullptr);
        NotifyHandlers(kRingMuteType, 3, -1, nullptr);
    }
    if (TickDiff(m_lastKeepAlive, now) > kKeepAliveMs) {
        m_hooks.KeepAliveStep();
        m_lastKeepAlive = now;
    }
}
