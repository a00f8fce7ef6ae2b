/*
 * Runs a count-down per key on one timer, which first times the seconds and then the repeats of
 * the sound, with m_bSounding telling the two phases apart. OnKey starts it, OnSecond re-arms it
 * until the interval is used up and then shows the screen, and Sound keeps re-arming it until
 * Stop. TickWindowTimers drives the timers of the registered keys. Notices from other keys arrive
 * in OnNotify and match on the screen name.
 */
#include "runtime/keys/console/CWindowTimerHndlr.h"

#include <strings.h>
#include <array>
#include <cstdio>
#include <vector>

#include "model/NotificationIds.h"
#include "model/functions/CWindowTimer.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/console/CCountdownView.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/HandlerRegistries.h"

IMPLEMENT_SERIAL_CLASS(CWindowTimerHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int32_t kSecondTenths = 10;

// An empty name matches nothing, so timers without a screen do not stop each other; case is
// ignored.
bool SameScreen(const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Gives ScreenName something lasting to refer to when there is no data.
const std::string kNoScreen;

}  // namespace

CWindowTimerHndlr::CWindowTimerHndlr() = default;

CWindowTimerHndlr::~CWindowTimerHndlr() {
    m_timer.Stop();
}

const CWindowTimer* CWindowTimerHndlr::Data() const {
    return dynamic_cast<const CWindowTimer*>(m_pFunctionData);
}

const std::string& CWindowTimerHndlr::ScreenName() const {
    const CWindowTimer* data = Data();
    return data != nullptr ? data->m_strScreenName : kNoScreen;
}

std::string CWindowTimerHndlr::CountdownText(uint32_t seconds) {
    std::array<char, 32> text{};
    // Minutes are taken modulo 60 here: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds,
    // shown as 1:02:05, while 75 falls to the next case as 1:15.
    if (seconds >= 3600) {
        std::snprintf(text.data(), text.size(), "\r\n%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else if (seconds >= 60) {
        std::snprintf(text.data(), text.size(), "\r\n%u:%02u", seconds / 60, seconds % 60);
    } else {
        std::snprintf(text.data(), text.size(), "\r\n%u", seconds);
    }
    return text.data();
}

void CWindowTimerHndlr::ShowCountdown(const std::string& text) {
    if (auto* view = dynamic_cast<CCountdownView*>(GetKeyView()); view != nullptr) {
        if (text.empty()) {
            view->RestoreCaption();
        } else {
            view->ShowCountdown(text);
        }
    }
}

void CWindowTimerHndlr::Stop() {
    m_timer.Stop();
    m_bSounding = false;
}

int CWindowTimerHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    if (CKeyPressHndlr::OnKey(view, event, dc, viewResult) == 0) {
        return 0;
    }
    // A running count-down or sound ends on a release as well, and before a new one begins, as
    // both use m_timer.
    Stop();
    NotifyHandlers(kFunctionType, kEventOtherTimer, 0, this);
    const CWindowTimer* data = Data();
    if ((event != 1 && event != -1) || data == nullptr) {
        return 1;
    }
    if (data->m_bAutoHide != 0 && view != nullptr) {
        KeyFamilyHost().HidePopupScreen(m_pRtFunction);
    }
    m_nRemaining = data->m_dwInterval;
    if (m_nRemaining != 0) {
        ShowCountdown(CountdownText(m_nRemaining));
        m_timer.Start(kSecondTenths, [this] { OnSecond(); });
    }
    return 1;
}

void CWindowTimerHndlr::OnSecond() {
    // An interval of 3 shows 3 at the press, 2 and 1 after one and two seconds, and runs out on
    // the third call.
    if (m_nRemaining > 1) {
        --m_nRemaining;
        ShowCountdown(CountdownText(m_nRemaining));
        m_timer.Start(kSecondTenths, [this] { OnSecond(); });
        return;
    }
    m_nRemaining = 0;
    Stop();
    ShowCountdown({});
    SetKeyState(0, nullptr, 1);
    const std::string& screen = ScreenName();
    if (screen.empty()) {
        return;
    }
    CKeyFamilyHost& host = KeyFamilyHost();
    host.ShowScreen(screen);
    // The sound needs a pop-up and a key view; another screen is just shown.
    if (host.IsPopupScreen(screen) && GetKeyView() != nullptr) {
        m_bSounding = true;
        Sound();
    }
}

void CWindowTimerHndlr::Sound() {
    KeyFamilyHost().PostCommand(NotifyId::PlaySound, kSoundValue);
    m_timer.Start(kSoundRepeatTenths, [this] { Sound(); });
}

void CWindowTimerHndlr::Tick() {
    m_timer.Tick();
}

int CWindowTimerHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    if (source == this) {
        return 0;
    }
    // The event decides the type behind source, a string here and a timer handler below, so
    // senders must keep the two paired. A count-down still running is left alone.
    if (event == kEventWindowDone) {
        const auto* name = static_cast<const std::string*>(source);
        if (IsSounding() && name != nullptr && SameScreen(*name, ScreenName())) {
            Stop();
        }
        return 1;
    }
    if (event == kEventOtherTimer) {
        const auto* other = static_cast<const CWindowTimerHndlr*>(source);
        if (other != nullptr && SameScreen(other->ScreenName(), ScreenName())) {
            Stop();
            ShowCountdown({});
        }
        return 1;
    }
    return 0;
}

void TickWindowTimers() {
    // The timers are gathered first because a tick can show screens and change key states, which
    // is kept out of the walk through the registry.
    CHandlerListMap& registry = FunctionTypeRegistry();
    std::vector<CWindowTimerHndlr*> timers;
    for (auto pos = registry.GetHeadPosition(CWindowTimerHndlr::kFunctionType); pos;) {
        if (auto* timer = dynamic_cast<CWindowTimerHndlr*>(registry.GetNext(pos)); timer != nullptr) {
            timers.push_back(timer);
        }
    }
    for (CWindowTimerHndlr* timer : timers) {
        timer->Tick();
    }
}
