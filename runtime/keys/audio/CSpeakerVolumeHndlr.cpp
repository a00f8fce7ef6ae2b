/*
 * Turns slider positions into level bytes for one speaker and limits how often they are sent.
 * InitHandler fixes the volume range, then SetVolumeAt converts a percentage, remembers the level
 * and sends it or holds it back. On release OnKey compares the remembered level with the position
 * state, sends what is still missing, saves the volumes and notifies the other handlers, which
 * catch up in OnNotify. Between sends m_byLevel may therefore be ahead of the position state.
 */
#include "runtime/keys/audio/CSpeakerVolumeHndlr.h"

#include <algorithm>
#include <filesystem>

#include "model/cards/CPicInfo.h"
#include "model/cards/CSpkrOptionData.h"
#include "model/functions/CSpeakerVolume.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/audio/SpeakerLevels.h"
#include "runtime/keys/core/AudioLevels.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/OwnPositionCard.h"

IMPLEMENT_SERIAL_CLASS(CSpeakerVolumeHndlr, CKeyPressHndlr, 0)

namespace {

// The own position's options of a speaker; null without them.
const CSpkrOptionData* SpeakerOptions(int speaker) {
    const auto* pic = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    return pic != nullptr ? pic->m_podInfo.GetSpkrOption(speaker) : nullptr;
}

}  // namespace

int CSpeakerVolumeHndlr::PrepareCommand(int, int) {
    PrepareSpeakerLevelCommand(*this, SpeakerCode(m_wSpeaker), m_byLevel);
    return 1;
}

void CSpeakerVolumeHndlr::InitHandler() {
    // Without function data of this type the speaker given to SetSpeaker stays in force.
    if (const auto* data = dynamic_cast<const CSpeakerVolume*>(m_pFunctionData)) {
        m_wSpeaker = data->m_wSpeaker & 0xFF;
    }
    m_byLevel = kLevelNotSet;
    m_nMinimum = 0;
    m_nMaximum = 100;
    if (const CSpkrOptionData* options = SpeakerOptions(m_wSpeaker)) {
        m_nMinimum = options->m_nMinVolume;
        m_nMaximum = options->m_nMaxVolume;
    }
}

int CSpeakerVolumeHndlr::CanPress(int&) {
    return 1;
}

void CSpeakerVolumeHndlr::SetVolumeAt(int speaker, int percent, bool limited) {
    // The maximum starts at -1, so a handler that was never initialised gets its range here,
    // before the conversion needs it.
    if (m_nMaximum < 0) {
        InitHandler();
    }
    percent = std::clamp(percent, 0, 100);
    const uint8_t level = VolumeToLevelCode(percent, m_nMinimum, m_nMaximum);
    // An unchanged level is dropped only for a handler with function data; one without it sends
    // the level again.
    if (level == m_byLevel && m_pFunctionData != nullptr) {
        return;
    }
    // Remembered before the rate check, so that the release can find a level that was held back.
    m_byLevel = level;
    const uint32_t now = GetTickCount32();
    // With an interval of 100 ms and a send at tick 1000, a change at 1100 is held back and one at
    // 1101 goes out. A held level does not reach the position state, and that difference is what
    // the release looks for.
    if (limited && TickDiff(m_dwLastSent, now) <= AudioLevel::SliderIntervalMs) {
        return;
    }
    // The command takes its speaker from m_wSpeaker, while the state below is updated for the
    // parameter, so callers must pass the speaker the handler is set to.
    PrepareCommand(0, 0);
    SendCommands();
    m_dwLastSent = now;
    Runtime().PositionState().SetSpeakerLevel(speaker, level);
    Runtime().PositionState().SetSpeakerVolume(speaker, static_cast<uint8_t>(percent));
}

void CSpeakerVolumeHndlr::SetVolumeLimited(int speaker, int percent) {
    SetVolumeAt(speaker, percent, true);
}

void CSpeakerVolumeHndlr::SetVolume(int speaker, int percent) {
    SetVolumeAt(speaker, percent, false);
}

bool CSpeakerVolumeHndlr::FindSpeakerByControl(int potentiometer, int& speaker) const {
    const auto* pic = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    if (pic == nullptr) {
        return false;
    }
    for (int n = 0; n <= kLastMonitorSpeaker; ++n) {
        const CSpkrOptionData* options = pic->m_podInfo.GetSpkrOption(n);
        if (options != nullptr && options->m_nControl == potentiometer + 1) {
            speaker = n;
            return true;
        }
    }
    return false;
}

int CSpeakerVolumeHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int speaker = m_wSpeaker;
    if (event == 1) {
        // The range runs from 4 to 14 and so takes in the ring speaker as well as the monitors.
        const bool monitor = speaker >= kFirstMonitorSpeaker && speaker <= kSpeakerRing;
        if (AllMuteOn() != 0 && (speaker == kSpeakerUnselect || (monitor && AuxSpeakersMuted() != 0))) {
            CancelAllMute(0);
        }
        // Backdates the last send by one millisecond more than the interval, so the first level of
        // a new grab is not held back.
        m_dwLastSent = GetTickCount32() - (AudioLevel::SliderIntervalMs + 1);
        SetVolumeLimited(speaker, viewResult);
    } else if (event != 0) {
        SetVolumeLimited(speaker, viewResult);
    } else {
        // Without a view the release ends here: nothing is sent, saved or notified.
        if (view == nullptr) {
            return 0;
        }
        const int position = GetKeyState();
        CPositionState& state = Runtime().PositionState();
        // The state holds the last level sent through this path; a difference means the final
        // slider level is still owed to the card.
        if (state.GetSpeakerLevel(speaker) != m_byLevel) {
            PrepareCommand(0, 0);
            SendCommands();
            m_dwLastSent = GetTickCount32();
            state.SetSpeakerLevel(speaker, m_byLevel);
            state.SetSpeakerVolume(speaker, static_cast<uint8_t>(std::clamp(position, 0, 100)));
        }
        const std::filesystem::path path = CurrentGroupFilePath("VULOCAL.SET");
        if (!path.empty()) {
            state.SaveLocalVolumes(path, 1, 1);
        }
        NotifyHandlers(kFunctionType, position, 0, this);
    }
    return 1;
}

int CSpeakerVolumeHndlr::OnStatus(int, intptr_t, intptr_t, const void*) {
    return 0;
}

int CSpeakerVolumeHndlr::OnNotify(int functionType, intptr_t position, intptr_t, const void* source) {
    // Only a notification of this function type carries a Speaker Volume
    // handler as its source (a card's status comes through OnStatus).
    if (functionType != kFunctionType || source == nullptr || source == this) {
        return 0;
    }
    // The pointer is first read back as the key base class, because dynamic_cast cannot start from
    // a void pointer.
    const auto* other = dynamic_cast<const CSpeakerVolumeHndlr*>(static_cast<const CKeyPressHndlr*>(source));
    if (other == nullptr || other->m_wSpeaker != m_wSpeaker) {
        return 0;
    }
    // A key already at this level is left where it is, though the notification still counts as
    // handled.
    if (other->m_byLevel != m_byLevel) {
        m_byLevel = other->m_byLevel;
        SetKeyState(static_cast<int>(position), nullptr, 1);
    }
    return 1;
}
