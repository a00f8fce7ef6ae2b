/*
 * Starts and stops an alert tone that runs on the card, with m_pEipOwner in the TRC's transmit
 * state recording which key started it. TransmitOnChannel decides between start and stop from that
 * owner and the card's tone flag, and PrepareCommand builds the matching packet. The transmit
 * state is set back to idle afterwards, so the tone's owner is the one trace of the key left on
 * the channel.
 */
#include "runtime/keys/radio/CEIPAlertHndlr.h"

#include <span>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/functions/CEIPAlert.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/radio/TransmitOwnership.h"

IMPLEMENT_SERIAL_CLASS(CEIPAlertHndlr, CAlertHndlr, 0)

namespace {
constexpr uint16_t kEipPayload = 9;
}

CEIPAlertHndlr::CEIPAlertHndlr() = default;

CEIPAlertHndlr::~CEIPAlertHndlr() = default;

int CEIPAlertHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    if (GetBindingKind() == BIND_SELECTED_CHANNEL && event == 0) {
        return 1;
    }
    const int result = CBaseIntercomHndlr::OnKey(view, event, dc, viewResult);
    // The base call may leave this key as the transmit owner; giving that up keeps the position
    // from counting as transmitting while the card sends the tone.
    if (TransmitOwner() == this) {
        SetTransmitOwner(nullptr);
    }
    return result;
}

int CEIPAlertHndlr::OnChannelKey(CRtFunction* other, int event) {
    const int result = CBaseIntercomHndlr::OnChannelKey(other, event);
    ShowKeyReleased();
    return result;
}

int CEIPAlertHndlr::TransmitOnChannel(CCardDef* card, int keyFlag, int /*count*/, int hold) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return TransmitWithoutCount(card, keyFlag, hold);
    }
    if (keyFlag != 0) {
        CTransmitBaseHndlr* owner = trc->GetTransmitState().m_pEipOwner;
        if (owner == nullptr && trc->IsEipToneActive() != 0) {
            // A tone started elsewhere: it stops, and no new one starts.
            SendEipOff(*trc);
            ShowKeyReleased();
            return 0;
        }
        // The key press becomes an unkey. The running key may be this one, so its release display
        // comes first and the on state set next is what remains for the unkey below.
        if (owner != nullptr) {
            // A tone of an EIP Alert here: it stops.
            if (auto* running = dynamic_cast<CEIPAlertHndlr*>(owner)) {
                running->ShowKeyReleased();
            }
            m_nOn = 1;
            SetKeyState(1, nullptr, 1);
            keyFlag = 0;
        }
    }
    const int done = TransmitWithoutCount(card, keyFlag, hold);
    // The card runs the tone by itself: the channel is not held keyed.
    CTrcTransmitState state = trc->GetTransmitState();
    // Replaced after the transmit call, because PrepareCommand builds the off packet only while an
    // owner is set. A failed start or a stop leaves no owner.
    state.m_pEipOwner = done != 0 && keyFlag != 0 ? this : nullptr;
    state.m_nState = kIdle;
    state.m_nTransmitting = 1;
    state.m_pHandler = nullptr;
    trc->SetTransmitState(state);
    trc->CopyTransmitStateToBackup();
    return done;
}

int CEIPAlertHndlr::PrepareCommand(int cardIndex, int keyFlag) {
    CRtTrcInfo* trc = TrcAt(static_cast<uint16_t>(cardIndex));
    const auto* data = dynamic_cast<const CEIPAlert*>(m_pFunctionData);
    // The payload is six bytes of tone record, one of interval and two of repetitions, nine in
    // all; 300 repetitions go out as 1 and 44. Without a TRC or function data no tone packet is
    // built and the result is 0.
    if (trc != nullptr && keyFlag != 0 && data != nullptr) {
        // The tone record, the interval, the repetitions.
        CCardPacket eip = OwnCardPacket(CardDataAddress(trc->m_card), CardOp::EipTone, 1, kEipPayload);
        PutToneRecord(eip.Payload().first<6>(), data->m_fToneFrequency, data->m_fLevel, data->m_fDuration);
        eip.PutByte(6, static_cast<uint8_t>(data->m_wInterval)).PutWord(7, data->m_wRepetitions);
        TakePacket(eip);
        return 1;
    }
    if (trc != nullptr && keyFlag == 0 && trc->GetTransmitState().m_pEipOwner != nullptr) {
        NewPacket(CardOp::EipTone, 0, 0, &trc->m_card);
        return 1;
    }
    CFunctionHndlr::PrepareCommand(0, 0);
    return 0;
}

int CEIPAlertHndlr::GetCommandLength(int keyFlag) {
    return keyFlag != 0 ? kEipKeyLength : kEipOffLength;
}

// Asks for no owner, unlike the unkey in PrepareCommand, since a tone started elsewhere has none
// here.
void CEIPAlertHndlr::SendEipOff(CRtTrcInfo& trc) {
    NewPacket(CardOp::EipTone, 0, 0, &trc.m_card);
    SendCommands();
}
