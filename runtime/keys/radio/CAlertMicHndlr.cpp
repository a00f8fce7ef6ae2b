/*
 * Plays a two-tone alert into the microphone path and lets the dispatcher hear it. OnKey starts or
 * stops the tone with packets to the local CIC and to the own position, and m_bToneOn remembers a
 * tone this key has started. It is cleared by a stop command or by the notification that the tone
 * ended, so the destructor knows whether one is still to be stopped.
 */
#include "runtime/keys/radio/CAlertMicHndlr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "model/functions/CAlertMic.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"

IMPLEMENT_SERIAL_CLASS(CAlertMicHndlr, CKeyPressHndlr, 0)

namespace {

constexpr uint16_t kToneOnLength = 15;

}  // namespace

uint8_t CAlertMicHndlr::SideToneLevelByte(float db) {
    // At -70 dB, `below` is 60, 0.22 x 60 truncates to 13, and 11 - 13 is held at 0. At 0 dB the
    // min gives 0, so the result stays 11.
    const float below = std::fabs(std::min(db + 10.0F, 0.0F));
    const auto steps = static_cast<int>(std::trunc(0.22F * below));
    return static_cast<uint8_t>(std::max(11 - steps, 0));
}

CAlertMicHndlr::~CAlertMicHndlr() {
    // The base class part still exists in the destructor body, so the stop packets can be sent
    // from here.
    if (m_bToneOn) {
        SendToneOff();
    }
}

int CAlertMicHndlr::CanPress(int& /*event*/) {
    return m_pFunctionData != nullptr ? 1 : 0;
}

int CAlertMicHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CAlertMic*>(m_pFunctionData);
    // The choice rests on m_nOn after the base call, not on `event`. Missing alert data leads to
    // the stop path.
    if (m_nOn != 0 && data != nullptr) {
        SendToneOn(*data);
    } else {
        SendToneOff();
    }
    return 1;
}

int CAlertMicHndlr::OnNotify(int functionType, intptr_t /*bindingKind*/, intptr_t /*state*/,
                             const void* /*source*/) {
    if (functionType != kFunctionType) {
        return 0;
    }
    m_nOn = 0;
    // The tone has already ended, so no stop command is sent, and clearing the flag keeps the
    // destructor from sending one.
    m_bToneOn = false;
    SetKeyState(0, nullptr, 1);
    SendLevel(0);
    return 1;
}

void CAlertMicHndlr::SendToneOn(const CAlertMic& data) {
    // The 15 bytes are the delay in 2, two tone records of 6 each and the cycle count in the last.
    CCardPacket tone = OwnCardPacket(kAddrLocalCic, kCommandTone, 1, kToneOnLength);
    const std::span<uint8_t, kToneOnLength> payload = tone.Payload().first<kToneOnLength>();
    PutWordBE(payload.subspan<0, 2>(), static_cast<uint16_t>(data.m_nPreToneDelay));
    PutToneRecord(payload.subspan<2, 6>(), data.m_fFirstToneFrequency, data.m_fLevel,
                  data.m_fFirstToneDuration);
    PutToneRecord(payload.subspan<8, 6>(), data.m_fSecondToneFrequency, data.m_fLevel,
                  data.m_fSecondToneDuration);
    // One byte on the card; see the Alert key.
    payload[14] =
        static_cast<uint8_t>(std::clamp<int32_t>(data.m_nCycles, 0, std::numeric_limits<uint8_t>::max()));
    TakePacket(tone);
    SendCommands();
    // Set as soon as the tone command is out, ahead of the side tone packets.
    m_bToneOn = true;

    TakePacket(OwnCardPacket(kAddrOwnPosition, kCommandSideTone, 1,
                             {CTransmitBaseHndlr::OwnAudioSlot(), kSideToneCode}));
    SendCommands();
    SendLevel(SideToneLevelByte(TheCardTable().m_qelInfo.m_fSideToneLevel));
}

void CAlertMicHndlr::SendToneOff() {
    NewPacketTo(kAddrLocalCic, kCommandTone, 0, 0);
    SendCommands();
    m_bToneOn = false;
    SendLevel(0);
}

void CAlertMicHndlr::SendLevel(uint8_t level) {
    TakePacket(
        OwnCardPacket(kAddrOwnPosition, kCommandLevel, 1, {CTransmitBaseHndlr::OwnAudioSlot(), level}));
    SendCommands();
}
