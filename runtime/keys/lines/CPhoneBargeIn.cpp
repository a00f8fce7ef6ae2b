/*
 * Tracks one barge-in and keeps headset, controller and key displays in step with it.
 * SetActiveLine stores the line and its owner, connects the headset, sends the connect command if
 * needed and notifies the handlers; ReleaseActiveLine undoes this in the same order. Both share
 * m_nBargeInConnected, which decides whether a disconnect is sent and whether OnTransmitKey acts.
 */
#include "runtime/keys/lines/CPhoneBargeIn.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"

using namespace PhoneCommands;

// Only the fields change here: no command is sent, no headset is disconnected and no handler is
// told.
void CPhoneBargeIn::Reset() {
    m_nBargeInActive = 0;
    m_nBargeInConnected = 1;
    m_wBargeInOwner = 0;
    m_pActiveLine = nullptr;
}

void CPhoneBargeIn::SetActiveLine(CPhoneLine* line, int alreadyConnected) {
    if (line == nullptr) {
        return;
    }
    m_nBargeInActive = 1;
    m_wBargeInOwner = line->GetOwnerPosition();
    // The flag is the reverse of the argument: with alreadyConnected 1 it becomes 0, so the
    // release sends no disconnect for a connection that was not made here.
    m_nBargeInConnected = alreadyConnected != 0 ? 0 : 1;
    m_pActiveLine = line;
    m_parts.Lines().ConnectHeadset(1, line);
    if (alreadyConnected == 0) {
        SendLineCommand(*line, CPhoneLineManager::kPhoneConnect,
                        {static_cast<uint8_t>(line->GetLineIndex()), 1, 0, TelephoneAudioSlot()});
    }
    // The handlers are told last, so one that asks for the active line or its owner finds the new
    // values.
    const intptr_t key = line->GetLineAddress();
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::BargeInBegan, key, &m_parts);
    NotifyHandlers(FunctionTypeId::E911AniDisplay, 2, key, &m_parts);
    NotifyHandlers(FunctionTypeId::E911AliDisplay, 2, key, &m_parts);
}

void CPhoneBargeIn::ReleaseActiveLine() {
    if (!HasActiveLine()) {
        return;
    }
    CPhoneLine* line = m_pActiveLine;
    m_parts.Lines().ConnectHeadset(0, line);
    if (m_nBargeInConnected != 0 && line != nullptr) {
        SendLineCommand(*line, CPhoneLineManager::kPhoneConnect,
                        {static_cast<uint8_t>(line->GetLineIndex()), 0, 0, TelephoneAudioSlot()});
    }
    // The fields are cleared only after these notifications, so handlers can still ask which line
    // is ending. Without a line the key is 0.
    const intptr_t key = line != nullptr ? line->GetLineAddress() : 0;
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::BargeInEnded, key, &m_parts);
    NotifyHandlers(FunctionTypeId::E911AniDisplay, 3, key, &m_parts);
    NotifyHandlers(FunctionTypeId::E911AliDisplay, 3, key, &m_parts);
    m_nBargeInActive = 0;
    m_nBargeInConnected = 0;
    m_wBargeInOwner = 0;
    m_pActiveLine = nullptr;
}

bool CPhoneBargeIn::IsActiveLine(const CPhoneLine* line) const {
    return HasActiveLine() && line != nullptr && line == m_pActiveLine;
}

bool CPhoneBargeIn::OnTransmitKey(int on) {
    if (!HasActiveLine() || m_nBargeInConnected == 0) {
        return false;
    }
    const bool micOpen = m_parts.Lines().IsMicrophoneMuted() == 0;
    // No command goes out while the telephone is in online mode with the microphone open, yet the
    // transmit still counts as taken. Otherwise keying (on = 1) sends 0 to disconnect and unkeying
    // sends 1 to reconnect.
    if (!(KeyFamilyHost().IsTelephoneOnlineMode() && micOpen) && m_pActiveLine != nullptr) {
        SendLineCommand(*m_pActiveLine, CPhoneLineManager::kPhoneConnect,
                        {static_cast<uint8_t>(m_pActiveLine->GetLineIndex()),
                         static_cast<uint8_t>(on != 0 ? 0 : 1), 0, TelephoneAudioSlot()});
    }
    return true;
}
