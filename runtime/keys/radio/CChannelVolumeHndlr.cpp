/*
 * Turns slider positions into level commands for one channel and keeps its stored level and step
 * in line with what was sent. OnKey works with the card that CanPress looked up and does nothing
 * without one. m_byLevel holds the newest level wanted, which can run ahead of the stored one
 * while commands are held back; the release settles the difference. OnStatus follows other keys
 * without sending.
 */
#include "runtime/keys/radio/CChannelVolumeHndlr.h"

#include "model/CData.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/AudioLevels.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/ChannelVolumeLevels.h"

IMPLEMENT_SERIAL_CLASS(CChannelVolumeHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kEventMoved = 3;
}  // namespace

// SendLevel packs both values into b: level 40 with select state 1 arrives as 296 and splits into
// 40 and 1. The level is no argument of SendMuteLevel, so it goes into m_byMuteLevel first.
int CChannelVolumeHndlr::PrepareCommand(int address, int b) {
    m_byMuteLevel = static_cast<uint8_t>(b & 0xFF);
    return SendMuteLevel(static_cast<uint16_t>(address), static_cast<uint8_t>((b >> 8) & 0xFF));
}

int CChannelVolumeHndlr::CanPress(int& event) {
    if (m_pCurrentCard == nullptr || GetBindingKind() == BIND_ASSIGNABLE) {
        RegisterByResource();
    }
    // A move keeps the card and address found earlier, so a drag stays on its channel; other
    // events look them up afresh.
    if (event != kEventMoved) {
        m_pCurrentCard = GetCard(&m_nSubIndex, &m_wAddress);
    }
    if (m_pCurrentCard != nullptr && GetChannelSelectState(m_pCurrentCard, m_nSubIndex) == 0) {
        return 1;
    }
    if (event == 1) {
        ShowOperatorMessage(m_pCurrentCard != nullptr ? OperatorMessageId::SelectedVolume
                                                      : OperatorMessageId::CardFailed);
    }
    return 0;
}

uint8_t CChannelVolumeHndlr::LevelFromPosition(int position) const {
    return ::LevelFromPosition(position, GetChannelMinVolume(m_pCurrentCard, m_nSubIndex),
                               GetChannelMaxVolume(m_pCurrentCard, m_nSubIndex));
}

int CChannelVolumeHndlr::PositionFromLevel(int level) const {
    return ::PositionFromLevel(level, GetChannelMinVolume(m_pCurrentCard, m_nSubIndex),
                               GetChannelMaxVolume(m_pCurrentCard, m_nSubIndex));
}

void CChannelVolumeHndlr::SendLevel(uint8_t level) {
    const int selected = GetChannelSelectState(m_pCurrentCard, m_nSubIndex);
    PrepareCommand(CardSubAddress(m_pCurrentCard->m_card, m_nSubIndex), selected << 8 | level);
    SendCommands();
}

void CChannelVolumeHndlr::SetVolumeFromPosition(int position) {
    if (m_pCurrentCard == nullptr) {
        return;
    }
    const uint8_t level = LevelFromPosition(position);
    if (level == m_byLevel) {
        return;
    }
    // Stored before the time check, so that the release still knows a level held back below.
    m_byLevel = level;
    const uint32_t now = GetTickCount32();
    // With the last command at tick 1000, a move at 1050 is held back and one at 1100 goes out. A
    // tick below the last one means the counter wrapped, and the level is sent.
    if (now >= m_dwLastLevelTick && now - m_dwLastLevelTick < AudioLevel::SliderIntervalMs) {
        return;
    }
    SendLevel(level);
    m_dwLastLevelTick = now;
    SetChannelVolumeLevel(level, m_pCurrentCard, m_nSubIndex);
    SetChannelVolumeStep(static_cast<uint8_t>(position), m_pCurrentCard, m_nSubIndex);
}

// Sends the stored level, not the one under the finger; OnKey sends that afterwards. Passing this
// as source makes OnStatus here ignore the notification.
void CChannelVolumeHndlr::UnmuteForVolume() {
    SetChannelMuted(0, m_pCurrentCard, m_nSubIndex);
    m_byLevel = GetChannelVolumeLevel(m_pCurrentCard, m_nSubIndex);
    SendLevel(m_byLevel);
    NotifyByResource(m_wAddress, kFunctionType, PositionFromLevel(m_byLevel), 1, this);
}

int CChannelVolumeHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (m_pCurrentCard == nullptr) {
        return 1;
    }
    const int position = viewResult;
    if (event == 1) {
        if (IsChannelMuted(m_pCurrentCard, m_nSubIndex) != 0) {
            UnmuteForVolume();
        }
        // Forgetting the level and ageing the last tick past the interval makes the press send its
        // level even if it equals the old one or follows a command closely.
        m_byLevel = kNoLevel;
        m_dwLastLevelTick = GetTickCount32() - (AudioLevel::SliderIntervalMs + 1);
        SetVolumeFromPosition(position);
    } else if (event != 0) {
        SetVolumeFromPosition(position);
    } else {
        const int state = GetKeyState() >= 0 ? GetKeyState() : position;
        // SetVolumeFromPosition stores a level when it sends it, so stored 40 against wanted 43
        // means 43 was held back and goes out now.
        if (GetChannelVolumeLevel(m_pCurrentCard, m_nSubIndex) != m_byLevel && m_byLevel != kNoLevel) {
            SendLevel(m_byLevel);
            m_dwLastLevelTick = GetTickCount32();
            SetChannelVolumeLevel(m_byLevel, m_pCurrentCard, m_nSubIndex);
            SetChannelVolumeStep(static_cast<uint8_t>(state), m_pCurrentCard, m_nSubIndex);
        }
        const std::filesystem::path path = CurrentGroupFilePath("VULOCAL.SET");
        if (!path.empty()) {
            Runtime().PositionState().SaveLocalVolumes(path, 1, 1);
        }
        NotifyByResource(m_wAddress, kFunctionType, state, 0, this);
    }
    return 1;
}

int CChannelVolumeHndlr::OnStatus(int event, intptr_t value, intptr_t, const void* source) {
    if (event != kFunctionType || source == this) {
        return 0;
    }
    if (m_pCurrentCard == nullptr) {
        m_pCurrentCard = GetCard(&m_nSubIndex, &m_wAddress);
        if (m_pCurrentCard == nullptr) {
            return 0;
        }
    }
    // Positions that map to the level already held leave the slider where it is.
    const uint8_t level = LevelFromPosition(static_cast<int>(value));
    if (level != m_byLevel) {
        m_byLevel = level;
        SetKeyState(static_cast<int>(value), nullptr, 1);
    }
    return 1;
}
