/*
 * Runs the talk to another position while a key is held and holds the helpers other talk keys
 * share. CanPress settles on at most one refusal code and lets AllowOrRefuse turn it into an
 * answer; OnKey then has PrepareCommand build the command through BuildIntercomTalk, sends it and
 * announces the talk. The talking flag belongs to the position runtime and not to a key, so
 * PosIntercomTalking reflects the last event given to AnnounceIntercomTalk, whichever key gave it.
 */
#include "runtime/keys/audio/CPositionIntercomHndlr.h"

#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"

IMPLEMENT_SERIAL_CLASS(CPositionIntercomHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kFunctionAudioDistribution = 68;
constexpr int kEventTalkStarted = 3;
constexpr int kEventTalkStopped = 4;

// Whether this position talks on the intercom, kept in the position runtime.
struct CIntercomTalkState : CRuntimePart {
    int talking = 0;
    void Reset() override { talking = 0; }
};

CIntercomTalkState& State() {
    return ThePositionRuntime().Part<CIntercomTalkState>();
}

}  // namespace

int PosIntercomTalking() {
    return State().talking;
}

void AnnounceIntercomTalk(int event) {
    if (event != 0 && event != 1) {
        return;
    }
    NotifyHandlers(kFunctionAudioDistribution, event == 1 ? kEventTalkStarted : kEventTalkStopped, 0,
                   nullptr);
    // The telephone lines hear of the talk as of a transmit key.
    KeyFamilyHost().OnTransmitKey(event);
    // Set last: code that runs inside the two calls above still reads the previous value from
    // PosIntercomTalking.
    State().talking = event;
}

int AllowOrRefuse(int code, int event) {
    if (code == 0) {
        return 1;
    }
    // A refused release stays silent, so one attempt shows its message once.
    if (event == 1) {
        ShowOperatorMessage(code);
    }
    return 0;
}

bool BuildIntercomTalk(CFunctionHndlr& sender, uint16_t address, int on) {
    // Looked up before NewPacketTo, so a failure here leaves the sender's buffer untouched.
    const CRtCardDef* own = GetOwnPositionCard();
    if (own == nullptr) {
        return false;
    }
    uint8_t* packet = sender.NewPacketTo(address, CardOp::IntercomTalk, on != 0 ? 1 : 0, 1);
    packet[CardPacket::kHeaderSize] = own->GetAudioSlot(1);
    return true;
}

int IsAnyChannelTransmitting() {
    // A channel transmits while a Transmit key (or the keyless transmit) or
    // a channel cell holds it as its transmit owner. The released flag of
    // the transmit state stays set after an unkey, so it says nothing here.
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        // Cards of other kinds give null here and are passed over.
        const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
        const CKeyPressHndlr* owner = trc != nullptr ? trc->GetTransmitState().m_pHandler : nullptr;
        if (owner != nullptr && (CTransmitBaseHndlr::IsTransmitKeyHndlr(owner) ||
                                 owner->GetFunctionType() == FunctionTypeId::ChannelCell)) {
            return 1;
        }
    }
    return 0;
}

int CPositionIntercomHndlr::PrepareCommand(int a, int b) {
    if (!BuildIntercomTalk(*this, static_cast<uint16_t>(a), b)) {
        // Nothing was built, so the buffer is reset and the packet pointer cleared; no earlier
        // command stays current.
        ResetPacketBuffer(0);
        m_pCurrentPacket = nullptr;
        return 0;
    }
    return 1;
}

int CPositionIntercomHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    int code = 0;
    // The first check that fails decides the message: an unbound key at a position that is not
    // running reports only NotAPosition. The null test must stay first because the own-position
    // check dereferences the card.
    if (m_pCurrentCard == nullptr || m_pCurrentCard->GetCardType() != kCardTypePic) {
        code = OperatorMessageId::NotAPosition;
    } else if (Runtime().PositionState().GetState() != PS_RUNNING) {
        code = OperatorMessageId::PositionNotActive;
    } else if (m_pCurrentCard->m_card.CardIndex() == Runtime().PositionState().GetOwnCardIndex()) {
        code = OperatorMessageId::OwnPosition;
    } else if (IsAnyChannelTransmitting() != 0) {
        code = OperatorMessageId::IntercomWhileTransmitting;
    }
    return AllowOrRefuse(code, event);
}

int CPositionIntercomHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (m_pCurrentCard == nullptr) {
        return 1;
    }
    const uint16_t address = CardDataAddress(m_pCurrentCard->m_card);
    // m_nOn is read only after the base class has handled the event, and it selects start or stop.
    if (PrepareCommand(address, m_nOn) != 0) {
        SendCommands();
    }
    NotifyByResource(address, StatusEvent::Intercom, 0, m_nOn, this);
    AnnounceIntercomTalk(event);
    return 1;
}
