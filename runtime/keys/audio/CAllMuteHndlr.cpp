#include "runtime/keys/audio/CAllMuteHndlr.h"

#include "model/CData.h"
#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CSpkrOptionData.h"
#include "model/functions/CAllMute.h"
#include "runtime/core/app/CKeyHandlerHost.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/keys/audio/SpeakerLevels.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/OwnPositionCard.h"

IMPLEMENT_SERIAL_CLASS(CAllMuteHndlr, CKeyPressHndlr, 0)

namespace {

constexpr intptr_t kNotBound = BIND_NOT_BOUND;

// The running All Mute. The status bar's countdown holds the address of
// g_activeTarget and reads the handler to call from it when it runs out.
CAllMuteHndlr* g_active = nullptr;
CSustainTimerTarget* g_activeTarget = nullptr;
int g_allMuteOn = 0;
int g_auxSpeakersMuted = 0;
AllMuteEndedSink g_endedSink = nullptr;
void* g_endedContext = nullptr;

void SetActive(CAllMuteHndlr* handler) {
    g_active = handler;
    g_activeTarget = handler;
}

}  // namespace

CAllMuteHndlr* ActiveAllMute() {
    return g_active;
}

int AllMuteOn() {
    return g_allMuteOn;
}

int AuxSpeakersMuted() {
    return g_auxSpeakersMuted;
}

void SetAllMuteEndedSink(AllMuteEndedSink sink, void* context) {
    g_endedSink = sink;
    g_endedContext = context;
}

void CancelAllMute(int keepKey) {
    UpdateStatusBar(NotifyId::IDC_ALL_MUTE_OFF, 0, 0);
    if (g_active != nullptr) {
        g_active->EndAllMute(keepKey);
    }
}

CAllMuteHndlr::CAllMuteHndlr() {
    m_byMuteLevel = kLevelNotSet;
}

CAllMuteHndlr::~CAllMuteHndlr() {
    if (g_allMuteOn != 0 || g_active != nullptr) {
        CancelAllMute(g_active == this ? 1 : 0);
    }
    // Whatever happened above, no countdown may reach this handler again.
    if (g_active == this) {
        SetActive(nullptr);
        g_allMuteOn = 0;
        g_auxSpeakersMuted = 0;
    }
}

int CAllMuteHndlr::PrepareCommand(int, int) {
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
    if (options->m_nControl != CSpkrOptionData::kControlScreen && speaker != kSpeakerSelect &&
        speaker != kSpeakerUnselect) {
        return 0;
    }
    const uint8_t stored = ThePositionState().GetSpeakerLevel(speaker);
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
        if (g_allMuteOn != 0) {
            CancelAllMute(g_active == this ? 1 : 0);
        }
        event = 1;
        return 1;
    }
    if (event == 1) {
        return g_allMuteOn != 0 && g_active != this ? 0 : 1;
    }
    return 1;
}

void CAllMuteHndlr::StartAllMute() {
    SendSpeakerLevel(kSpeakerUnselect, true);
    g_allMuteOn = 1;
    SetActive(this);
    const auto* data = dynamic_cast<const CAllMute*>(m_pFunctionData);
    UpdateStatusBar(NotifyId::IDC_ALL_MUTE, data != nullptr ? data->m_wDuration : 0,
                    reinterpret_cast<intptr_t>(&g_activeTarget));
    NotifyHandlers(kFunctionType, GetBindingKind(), 1, this);
    if (data != nullptr && data->m_nMuteAuxSpeakers != 0) {
        g_auxSpeakersMuted = 1;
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
        CancelAllMute(1);
    }
    return 1;
}

void CAllMuteHndlr::OnSustainTimer(int) {
    EndAllMute(0);
}

void CAllMuteHndlr::EndAllMute(int keepKey) {
    if (keepKey == 0 && g_active != nullptr) {
        g_active->m_nOn = 0;
        g_active->SetKeyState(0, nullptr, 1);
    }
    SendSpeakerLevel(kSpeakerUnselect, false);
    if (g_endedSink != nullptr) {
        g_endedSink(g_endedContext);
    }
    g_allMuteOn = 0;
    NotifyHandlers(kFunctionType, kNotBound, 0, nullptr);
    SetActive(nullptr);
    if (g_auxSpeakersMuted != 0) {
        g_auxSpeakersMuted = 0;
        for (int n = kFirstMonitorSpeaker; n <= kLastMonitorSpeaker; ++n) {
            SendSpeakerLevel(n, false);
        }
    }
}
