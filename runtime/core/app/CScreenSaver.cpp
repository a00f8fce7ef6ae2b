/*
 * Runs an idle timer that darkens the screen by a night palette or a dimmer window, whichever the
 * host offers. SetUp must come first, since Stop and Reset do nothing before it. The timer leads
 * to Activate; input leads to Reset, which undoes the dimming through Stop and starts the count
 * again.
 */
#include "runtime/core/app/CScreenSaver.h"

#include <algorithm>

#include "model/cards/CPodInfo.h"

CScreenSaver::CScreenSaver(CScreenSaverHost& host) : m_host(host) {}

CScreenSaver::~CScreenSaver() {
    // The timer's callback holds this object, so the count ends with it.
    m_timer.Stop();
}

void CScreenSaver::SetUp(bool hasSettings, int enabled, int delayMinutes, int level) {
    if (m_setUp || (hasSettings && enabled == 0)) {
        return;
    }
    if (hasSettings) {
        // The dimmer is on: its delay counts only within the editor's range
        // for it, whatever the file holds.
        m_idleTenths =
            std::clamp(delayMinutes, CPodInfo::kMinDimmerDelay, CPodInfo::kMaxDimmerDelay) * kTenthsPerMinute;
        if (m_host.UsesPalette()) {
            m_host.BuildNightPalette(level);
        } else {
            m_dimmer = m_host.CreateDimmer(level);
        }
    } else {
        m_idleTenths = kDefaultIdleTenths;
    }
    m_setUp = true;
    m_timer.SetCallback([this](intptr_t) { Activate(); }, 0);
    // The timer takes seconds: 9000 tenths become 900.
    m_timer.Start(static_cast<float>(m_idleTenths) / 10.0F, false);
}

void CScreenSaver::Activate() {
    if (m_on || !m_host.HasUser()) {
        return;
    }
    if (m_host.UsesPalette()) {
        m_host.SelectNightPalette();
    }
    if (m_dimmer) {
        m_host.ShowDimmer();
    }
    m_on = true;
}

void CScreenSaver::Stop() {
    if (!m_setUp) {
        return;
    }
    m_timer.Stop();
    // The day palette is selected even when the screen was not dimmed; the dimmer is hidden only
    // if it was shown.
    if (m_host.UsesPalette()) {
        m_host.SelectDayPalette();
    } else if (m_on && m_dimmer) {
        m_host.HideDimmer();
    }
    m_on = false;
}

void CScreenSaver::Reset() {
    if (!m_setUp) {
        return;
    }
    if (m_on) {
        Stop();
    }
    m_timer.SetCallback([this](intptr_t) { Activate(); }, 0);
    m_timer.Start(static_cast<float>(m_idleTenths) / 10.0F, false);
}

void CScreenSaver::OnDimmerClick(uint32_t point) {
    if (m_on) {
        // The press goes out before Reset, which clears m_on. A point of 0x00640032 is x 100, y
        // 50.
        m_host.PressViewAt(static_cast<int>(point >> 16), static_cast<int>(point & 0xFFFF));
    }
    Reset();
}

void CScreenSaver::OnDimmerMove() {
    Reset();
}

void CScreenSaver::OnDimmerRightClick(bool hasOwnSettings, bool rightMouseIsPushToTalk) {
    // Returns without waking the screen or restarting the count.
    if (m_on && !hasOwnSettings) {
        return;
    }
    if (m_on && rightMouseIsPushToTalk) {
        m_host.PushToTalk();
    }
    Reset();
}
