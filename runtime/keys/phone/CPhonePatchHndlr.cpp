/*
 * Connects the telephone patch to the selected channel and keys that channel for it. CanPress
 * picks the channel; OnKey sends the switch command, copies the result to the keyless handler and
 * notifies the others. SendPatchSetup and SendPatchTransmit key and unkey the channel, with one
 * keyed flag in the position state shared by the patch handlers. A channel's transmit state is
 * edited as a copy, so each change must be written back and then copied to the backup.
 */
#include "runtime/keys/phone/CPhonePatchHndlr.h"

#include <array>

#include "model/CCardArray.h"
#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/core/TransmitRequestState.h"
#include "runtime/keys/radio/TransmitOwnership.h"

IMPLEMENT_SERIAL_CLASS(CPhonePatchHndlr, CKeyPressHndlr, 0)

namespace {

// The audio slot of the position the patch keys with, and the byte before it.
constexpr int kPatchAudioSlot = 0;
constexpr uint8_t kPatchMark = 1;

constexpr size_t kSelectedCapacity = 256;

uint8_t PriorityFlag() {
    return ThePositionState().IsPriorityTransmit() != 0 ? 1 : 0;
}

// Without an own position card this returns 0; the two keying methods check for the card before
// they use it.
uint8_t PatchAudioSlot() {
    const CRtCardDef* own = GetOwnPositionCard();
    return own != nullptr ? own->GetAudioSlot(kPatchAudioSlot) : 0;
}

void SetPatchKeyed(int keyed) {
    ThePositionState().m_nPhonePatchActive = keyed;
}

int PatchKeyed() {
    return ThePositionState().m_nPhonePatchActive.load();
}

// The patch on or off command to the local CIC: 77/0, 3 bytes: the on flag,
// 0, the low byte of the patched channel's circuit address.
CCardPacket PatchSwitchCommand(int on, uint16_t address) {
    // Switching on with address 0x0123 sends the bytes 1, 0, 0x23.
    return OwnCardPacket(kAddrLocalCic, CardOp::PhonePatch, 0,
                         {static_cast<uint8_t>(on != 0 ? 1 : 0), 0, static_cast<uint8_t>(address & 0xFF)});
}

}  // namespace

CPhonePatchHndlr::CPhonePatchHndlr() = default;

CPhonePatchHndlr::CPhonePatchHndlr(KeylessTag) : m_bKeyless(true) {}

CPhonePatchHndlr::~CPhonePatchHndlr() {
    // A channel still keyed for a key's handler must not name it any more.
    // The keyless handler goes only with the whole runtime.
    if (!m_bKeyless) {
        ReleasePatchedCard();
    }
}

// Changes this handler alone: no command is sent, and neither the shared keyed flag nor a
// channel's transmit state is touched.
void CPhonePatchHndlr::ResetPatch() {
    m_nOn = 0;
    m_pCurrentCard = nullptr;
    m_pPrimaryCard = nullptr;
    m_wAddress = kNoAddress;
}

void CPhonePatchHndlr::ReleasePatchedCard() {
    auto* trc = dynamic_cast<CRtTrcInfo*>(m_pCurrentCard);
    if (trc == nullptr) {
        return;
    }
    CTrcTransmitState state = trc->GetTransmitState();
    // Another handler may have taken the channel since, and its ownership must stay.
    if (state.m_pHandler == this) {
        state.m_pHandler = nullptr;
        trc->SetTransmitState(state);
        trc->CopyTransmitStateToBackup();
    }
}

int CPhonePatchHndlr::PrepareCommand(int, int) {
    TakePacket(PatchSwitchCommand(m_nOn, m_wAddress));
    return 1;
}

int CPhonePatchHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    // Other events pass unchecked and keep the channel picked earlier, which OnKey needs.
    if (event != 1 && event != -1) {
        return 1;
    }
    // Cleared first, so that when a check fails before a channel is picked, OnKey finds none and
    // does nothing.
    m_pCurrentCard = nullptr;
    int code = 0;
    if (Runtime().PositionState().m_nOffHook.load() == 0) {
        code = OperatorMessageId::TelephoneOnHook;
    } else if (KeyFamilyHost().HasLinesOnline()) {
        code = OperatorMessageId::PatchWithQelPhones;
    } else if (IsSimulSelectMode()) {
        code = OperatorMessageId::SimulSelectOn;
    } else {
        CCardArray selected(static_cast<int>(kSelectedCapacity));
        // General selection codes are turned into messages worded for the patch; codes not named
        // here are shown as they are. Transmitting still picks the channel, because switching a
        // patch off needs it.
        code = BuildSelectedChannelList(selected, false);
        if (code == OperatorMessageId::NothingSelected) {
            code = OperatorMessageId::PatchNeedsChannel;
        } else if (code == OperatorMessageId::ReceiveOnly) {
            code = OperatorMessageId::ReceiverCannotPatch;
        } else if (code == 0 || code == OperatorMessageId::Transmitting) {
            auto* card = dynamic_cast<CCardDef*>(selected.GetAt(0));
            m_pCurrentCard = card;
            if (card != nullptr) {
                m_wAddress = CardSubAddress(card->m_card, 0);
            }
        }
    }
    // A patch that is on may always be switched off, even while its channel
    // transmits.
    if (m_nOn != 0 && code == OperatorMessageId::Transmitting) {
        return 1;
    }
    ShowOperatorMessage(code);
    return code == 0 ? 1 : 0;
}

int CPhonePatchHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    if (CKeyPressHndlr::OnKey(view, event, dc, viewResult) == 0 || m_pCurrentCard == nullptr) {
        return 0;
    }
    const int state = event != 0 ? 1 : 0;
    if (state == 0 && PatchKeyed() != 0) {
        // The party still speaks: the channel is unkeyed before the patch
        // goes off.
        SendPatchTransmit(m_pCurrentCard);
    } else {
        // SendPatchSetup returns at once while the flag is set, so a patch going on must start
        // with it clear.
        SetPatchKeyed(0);
    }
    SendCardPacket(PatchSwitchCommand(m_nOn, m_wAddress));
    Runtime().PositionState().m_nPhonePatchWord = m_nOn;
    const uint16_t address = m_wAddress;
    // Dropped only after the unkey above, which needs it, and before the copy, so the keyless
    // handler forgets the channel too.
    if (m_nOn == 0) {
        m_pCurrentCard = nullptr;
    }
    // Copied before the notifications, so a handler that asks the keyless one in response sees the
    // new state.
    CopyToGlobal(*this);
    NotifyHandlers(kFunctionType, kEventPatchKey, state, this);
    NotifyByResource(address, kFunctionType, m_nOn, 0, this);
    return 1;
}

void CPhonePatchHndlr::CopyToGlobal(const CPhonePatchHndlr& handler) {
    CPhonePatchHndlr& global = Keyless(Runtime());
    // OnKey can run on the keyless handler itself, which then has nothing to copy.
    if (&handler == &global) {
        return;
    }
    global.m_nOn = handler.m_nOn;
    global.m_pCurrentCard = handler.m_pCurrentCard;
    global.m_wAddress = handler.m_wAddress;
    global.m_pPrimaryCard = handler.m_pPrimaryCard;
}

// A null card never matches, not even when the current card has no linked card. Either card of a
// linked pair counts as the patched one.
bool CPhonePatchHndlr::IsPatchedCard(const CCardDef* card) const {
    return card != nullptr && m_pCurrentCard != nullptr &&
           (card == m_pCurrentCard || card == GetLinkedCard(m_pCurrentCard));
}

void CPhonePatchHndlr::SendPatchSetup(CCardDef* card) {
    if (PatchKeyed() != 0 || GetOwnPositionCard() == nullptr || !IsPatchedCard(card)) {
        return;
    }
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return;
    }
    CTrcTransmitState state = trc->GetTransmitState();
    // A free channel or one held by any patch handler may be keyed; one held by another kind of
    // key may not.
    if (state.m_pHandler != nullptr && !IsPhonePatchHandler(state.m_pHandler)) {
        return;
    }
    // While a transmit owner is set, an idle channel is left alone; one with a request under way
    // may go on.
    if (TransmitOwner() != nullptr && state.m_nState == TransmitRequestState::Idle) {
        return;
    }
    // The caller may have passed the linked card, so the current card follows the one really
    // keyed.
    m_pCurrentCard = card;
    std::array<uint8_t, CRtTrcInfo::kBurstCodeSize> burst{};
    trc->GetBurstToneCode(burst);
    // The key command: 1/1, 7 bytes: the priority flag, the burst tone
    // code, the patch mark and the position's audio slot.
    CCardPacket key = OwnCardPacket(CardDataAddress(card->m_card), CardOp::Key, 1, 7);
    // The burst code starts at byte 1 and must end before byte 5, where the patch mark goes.
    key.PutByte(0, PriorityFlag()).PutBytes(1, burst).PutByte(5, kPatchMark).PutByte(6, PatchAudioSlot());
    // A failed send leaves the transmit state and the keyed flag as they were, so a later call can
    // try again.
    if (SendCardPacket(key) == 0) {
        return;
    }
    // Read again after the send, so that a change made to the state meanwhile is not overwritten
    // by the older copy.
    state = trc->GetTransmitState();
    state.m_nState = TransmitRequestState::KeySent;
    state.m_pHandler = this;
    state.m_nTransmitting = 0;
    trc->SetTransmitState(state);
    trc->CopyTransmitStateToBackup();
    SetPatchKeyed(1);
}

int CPhonePatchHndlr::SendPatchTransmit(CCardDef* card) {
    if (PatchKeyed() == 0 || GetOwnPositionCard() == nullptr || !IsPatchedCard(card)) {
        return 0;
    }
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return 0;
    }
    CTrcTransmitState state = trc->GetTransmitState();
    // Any patch handler will do, not just this one: the keyless handler may have keyed the channel
    // that a key's handler now switches off.
    if (!IsPhonePatchHandler(state.m_pHandler)) {
        return 0;
    }
    if (TransmitOwner() != nullptr && state.m_nState == TransmitRequestState::Idle) {
        return 0;
    }
    m_pCurrentCard = card;
    // Idle means there is no key request to take back, so only the ownership and the keyed flag
    // are cleared below.
    const bool canUnkey = state.m_nState != TransmitRequestState::Idle;
    state.m_pHandler = nullptr;
    state.m_nTransmitting = 1;
    if (canUnkey) {
        // The unkey command: 0/0, 3 bytes: the priority flag, the patch
        // mark and the position's audio slot.
        const CCardPacket unkey = OwnCardPacket(CardDataAddress(card->m_card), CardOp::Unkey, 0,
                                                {PriorityFlag(), kPatchMark, PatchAudioSlot()});
        state.m_nState = TransmitRequestState::UnkeySent;
        state.m_dwTime = GetTickCount32();
        // Stored before the send, unlike in SendPatchSetup, so the card already shows UnkeySent
        // and has no handler while the command goes out. A failed send does not undo this.
        trc->SetTransmitState(state);
        trc->CopyTransmitStateToBackup();
        if (SendCardPacket(unkey) != 0) {
            SetPatchKeyed(0);
            return 1;
        }
        // The flag is cleared after a failed send too, and only the result tells the caller that
        // no command went out.
        SetPatchKeyed(0);
        return 0;
    }
    state.m_nState = TransmitRequestState::Idle;
    trc->SetTransmitState(state);
    trc->CopyTransmitStateToBackup();
    SetPatchKeyed(0);
    return 0;
}

void CPhonePatchHndlr::OnTransmitRequest(CCardDef* trc) {
    // Must come first, because SendPatchSetup does nothing while the flag is set. With
    // m_nPhonePatchVox other than 1, clearing it is all that happens.
    SetPatchKeyed(0);
    if (Runtime().PositionState().m_nPhonePatchVox.load() == 1) {
        SendPatchSetup(trc);
    }
}

int CPhonePatchHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, bindingKind, state, source);
    }
    if (bindingKind == kEventPatchKey) {
        // Only Phone Patch handlers send this event, each naming itself.
        const auto* patch = static_cast<const CPhonePatchHndlr*>(source);
        // The sender set its own state in OnKey before notifying.
        if (patch == nullptr || patch == this) {
            return 0;
        }
        m_nOn = patch->m_nOn;
        m_pCurrentCard = patch->m_pCurrentCard;
        m_wAddress = patch->m_wAddress;
        SetKeyState(m_nOn, nullptr, 1);
        return 1;
    }
    if (bindingKind == kEventLineOnline) {
        // Event 0 takes the normal switch-off path. A handler without a channel returns from it
        // early, but its look is still reset below.
        OnKey(nullptr, 0, nullptr, 0);
        SetKeyState(0, nullptr, 1);
        return 1;
    }
    return 0;
}

struct CPhonePatchHndlr::CKeylessPart : CRuntimePart {
    CPhonePatchHndlr patch{KeylessTag{}};
    void Reset() override { patch.ResetPatch(); }
};

CPhonePatchHndlr& CPhonePatchHndlr::Keyless(CPositionRuntime& runtime) {
    return runtime.Part<CKeylessPart>().patch;
}

bool IsPhonePatchHandler(const CKeyPressHndlr* handler) {
    return dynamic_cast<const CPhonePatchHndlr*>(handler) != nullptr;
}
