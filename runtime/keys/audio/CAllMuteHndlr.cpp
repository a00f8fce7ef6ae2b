/*
 * Mutes the position's speakers for a limited time and restores them afterwards. One shared state
 * in the position runtime records the running mute and its handler, so all handlers see the same
 * mute. A press leads to StartAllMute; a release, the countdown, a macro press during a mute or a
 * handler's destruction leads to EndAllMute. Each speaker change goes through SendSpeakerLevel,
 * which works out the level, builds the command and sends it.
 */
#include "runtime/keys/audio/CAllMuteHndlr.h"

#include "model/CData.h"
#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CSpkrOptionData.h"
#include "model/functions/CAllMute.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/audio/SpeakerLevels.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/OwnPositionCard.h"

IMPLEMENT_SERIAL_CLASS(CAllMuteHndlr, CKeyPressHndlr, 0)

namespace {

constexpr intptr_t kNotBound = BIND_NOT_BOUND;

// The running All Mute, kept in the position runtime. The status bar's
// countdown holds the address of activeTarget and reads the handler to call
// from it when it runs out.
struct CAllMuteState : CRuntimePart {
    CAllMuteHndlr* active = nullptr;
    CSustainTimerTarget* activeTarget = nullptr;
    int allMuteOn = 0;
    int auxSpeakersMuted = 0;
    // Installed by the owner of the sink; a reset keeps it.
    AllMuteEndedSink endedSink = nullptr;
    void* endedContext = nullptr;

    void Reset() override {
        active = nullptr;
        activeTarget = nullptr;
        allMuteOn = 0;
        auxSpeakersMuted = 0;
    }
};

CAllMuteState& State() {
    return ThePositionRuntime().Part<CAllMuteState>();
}

// Both pointers must change together. The second is stored as the timer base type because the
// countdown reads it through its address, and a base pointer can differ from the handler's own.
void SetActive(CAllMuteHndlr* handler) {
    State().active = handler;
    State().activeTarget = handler;
}

}  // namespace

CAllMuteHndlr* ActiveAllMute() {
    return State().active;
}

int AllMuteOn() {
    return State().allMuteOn;
}

int AuxSpeakersMuted() {
    return State().auxSpeakersMuted;
}

void SetAllMuteEndedSink(AllMuteEndedSink sink, void* context) {
    State().endedSink = sink;
    State().endedContext = context;
}

void CancelAllMute(int keepKey) {
    UpdateStatusBar(NotifyId::IDC_ALL_MUTE_OFF, 0, 0);
    // The status bar is told even when no handler is active; only the restoring of speakers needs
    // one.
    if (State().active != nullptr) {
        State().active->EndAllMute(keepKey);
    }
}

CAllMuteHndlr::CAllMuteHndlr() {
    m_byMuteLevel = kLevelNotSet;
}

CAllMuteHndlr::~CAllMuteHndlr() {
    if (State().allMuteOn != 0 || State().active != nullptr) {
        // The destruction of any handler ends a running mute, even another's. Its own key is kept
        // untouched because the handler is going away, while another handler's key is released.
        CancelAllMute(State().active == this ? 1 : 0);
    }
    // Whatever happened above, no countdown may reach this handler again.
    if (State().active == this) {
        SetActive(nullptr);
        State().allMuteOn = 0;
        State().auxSpeakersMuted = 0;
    }
}

int CAllMuteHndlr::PrepareCommand(int, int) {
    // Uses the speaker code and level left by PrepareSpeakerMute, so it must run only after that
    // returned 1; its own arguments are ignored.
    PrepareSpeakerLevelCommand(*this, m_bySpeakerCode, m_byMuteLevel);
    return 1;
}

int CAllMuteHndlr::PrepareSpeakerMute(int speaker, bool mute) {
    m_bySpeakerCode = SpeakerCode(speaker);
    const auto* pic = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    const CSpkrOptionData* options = pic != nullptr ? pic->m_podInfo.GetSpkrOption(speaker) : nullptr;
    if (options == nullptr) {
        return 0;
    }
    // Speakers not controlled from the screen are skipped, except the select and unselect
    // speakers, which are handled whatever their control setting.
    if (options->m_nControl != CSpkrOptionData::kControlScreen && speaker != kSpeakerSelect &&
        speaker != kSpeakerUnselect) {
        return 0;
    }
    // The stored level is only read, never replaced by the muted one, so unmuting can send it
    // back.
    const uint8_t stored = Runtime().PositionState().GetSpeakerLevel(speaker);
    if (!mute) {
        m_byMuteLevel = stored;
        return 1;
    }
    const auto* data = dynamic_cast<const CAllMute*>(m_pFunctionData);
    m_byMuteLevel = MutedSpeakerLevel(stored, data != nullptr ? data->m_fMuteLevel : 0.0F);
    return 1;
}

void CAllMuteHndlr::SendSpeakerLevel(int speaker, bool mute) {
    if (PrepareSpeakerMute(speaker, mute) == 1) {
        PrepareCommand(0, 0);
        SendCommands();
    }
}

int CAllMuteHndlr::CanPress(int& event) {
    if (event == -1) {
        // A macro press ends whatever mute is running and then counts as a normal press, so it
        // starts a new one.
        if (State().allMuteOn != 0) {
            CancelAllMute(State().active == this ? 1 : 0);
        }
        event = 1;
        return 1;
    }
    if (event == 1) {
        // A plain press is refused only while another handler's mute runs.
        return State().allMuteOn != 0 && State().active != this ? 0 : 1;
    }
    return 1;
}

void CAllMuteHndlr::StartAllMute() {
    SendSpeakerLevel(kSpeakerUnselect, true);
    State().allMuteOn = 1;
    SetActive(this);
    const auto* data = dynamic_cast<const CAllMute*>(m_pFunctionData);
    // The active handler is set beforehand, so the slot whose address is handed over is already
    // filled. Without function data the duration is 0.
    UpdateStatusBar(NotifyId::IDC_ALL_MUTE, data != nullptr ? data->m_wDuration : 0,
                    reinterpret_cast<intptr_t>(&State().activeTarget));
    NotifyHandlers(kFunctionType, GetBindingKind(), 1, this);
    if (data != nullptr && data->m_nMuteAuxSpeakers != 0) {
        // This flag, not the function data, later tells EndAllMute whether the monitor speakers
        // need restoring.
        State().auxSpeakersMuted = 1;
        for (int n = kFirstMonitorSpeaker; n <= kLastMonitorSpeaker; ++n) {
            SendSpeakerLevel(n, true);
        }
    }
}

int CAllMuteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        StartAllMute();
    } else if (event == 0) {
        // Keeping the key means that EndAllMute leaves its state as the base call above set it.
        CancelAllMute(1);
    }
    return 1;
}

void CAllMuteHndlr::OnSustainTimer(int) {
    // No release took place when the countdown ends, so the key has to be put up here.
    EndAllMute(0);
}

void CAllMuteHndlr::EndAllMute(int keepKey) {
    // Must come before the active handler is cleared below, since the key to release is found
    // through it.
    if (keepKey == 0 && State().active != nullptr) {
        State().active->m_nOn = 0;
        State().active->SetKeyState(0, nullptr, 1);
    }
    SendSpeakerLevel(kSpeakerUnselect, false);
    // The sink runs while the mute still counts as on, so AllMuteOn and ActiveAllMute keep their
    // running values during the call.
    if (State().endedSink != nullptr) {
        State().endedSink(State().endedContext);
    }
    State().allMuteOn = 0;
    NotifyHandlers(kFunctionType, kNotBound, 0, nullptr);
    SetActive(nullptr);
    if (State().auxSpeakersMuted != 0) {
        State().auxSpeakersMuted = 0;
        for (int n = kFirstMonitorSpeaker; n <= kLastMonitorSpeaker; ++n) {
            SendSpeakerLevel(n, false);
        }
    }
}
