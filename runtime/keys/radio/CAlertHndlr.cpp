/*
 * Keys a channel with a two-tone alert, built on the intercom key's handling of modes and channel
 * cells. CanPress adds a refusal for timed alerts, the transmit override leaves out the intercom
 * key's announcement, and PrepareCommand fills the packet from the key's CAlert data and the
 * channel's burst code. Unkey packets come from the inherited helper.
 */
#include "runtime/keys/radio/CAlertHndlr.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CAlert.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/PendingModeFunction.h"

IMPLEMENT_SERIAL_CLASS(CAlertHndlr, CBaseIntercomHndlr, 0)

namespace {

constexpr uint16_t kAlertPayload = 19;

// The function type of a runtime function's key; 0 without function data.
int TypeOf(const CRtFunction* function) {
    const CKeyPressHndlr* handler = function != nullptr ? function->GetHandler() : nullptr;
    return handler != nullptr ? handler->GetFunctionType() : 0;
}

}  // namespace

CAlertHndlr::CAlertHndlr() = default;

CAlertHndlr::~CAlertHndlr() = default;

int CAlertHndlr::CanPress(int& event) {
    if (CBaseIntercomHndlr::CanPress(event) == 0) {
        return 0;
    }
    // Tested after the base check because `event` is passed by reference, so this sees the value
    // the base left. Releases and other alert kinds skip the telephone test.
    if ((event == 1 || event == -1) && IsTimedToggleAlert(this)) {
        CKeyFamilyHost& later = KeyFamilyHost();
        if (later.IsBargeInActive() || later.HasLinesOnline()) {
            ShowOperatorMessage(OperatorMessageId::TimedToggleOnLine);
            return 0;
        }
    }
    return 1;
}

int CAlertHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    // Returning here keeps the cell's release away from the base handling; only the pending mode
    // is dropped, and this branch sends no unkey.
    if (event == 0 && other != m_pRtFunction && TypeOf(other) == FunctionTypeId::ChannelCell &&
        (IsTimedToggleAlert(this) || IsEipAlertHndlr(this))) {
        SetPendingModeFunction(nullptr);
        return 1;
    }
    return CBaseIntercomHndlr::OnOtherKey(other, event, dc, value);
}

int CAlertHndlr::TransmitOnChannel(CCardDef* card, int keyFlag, int /*count*/, int hold) {
    return TransmitWithoutCount(card, keyFlag, hold);
}

int CAlertHndlr::TransmitWithoutCount(CCardDef* card, int keyFlag, int hold) {
    // Names the transmit base directly to bypass CBaseIntercomHndlr::TransmitOnChannel, which
    // would announce the key flag to the channel's keys.
    return CTransmitBaseHndlr::TransmitOnChannel(card, keyFlag, 0, hold);
}

void CAlertHndlr::EndMode(int /*functionType*/, int /*state*/, CKeyPressHndlr* /*source*/) {
    SetPendingModeFunction(nullptr);
    ShowKeyReleased();
}

int CAlertHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) {
    // KeyCellChannel sends this event to its function type before it keys. The source is not
    // looked at, so the key that caused the event is treated like the others.
    if (functionType == GetFunctionType() && bindingKind == kModeEvent && state == 0) {
        ShowKeyReleased();
        return 1;
    }
    return CBaseIntercomHndlr::OnNotify(functionType, bindingKind, state, source);
}

int CAlertHndlr::PrepareCommand(int cardIndex, int keyFlag) {
    int result = 0;
    CRtTrcInfo* trc = TrcForKeyPacket(cardIndex, keyFlag, result);
    const auto* data = dynamic_cast<const CAlert*>(m_pFunctionData);
    // Null covers both a missing TRC and an unkey whose packet is already built; `result` tells
    // them apart. Testing this before `data` lets an unkey work without CAlert data.
    if (trc == nullptr) {
        return result;
    }
    if (data == nullptr) {
        CFunctionHndlr::PrepareCommand(0, 0);
        return 0;
    }
    // The 19 bytes are the priority flag at 0, the burst code from 1, tone records at 5 to 10 and
    // 11 to 16, cycles at 17 and Inhibit Keying at 18.
    uint8_t* packet = NewPacket(CardOp::Alert, 1, kAlertPayload, &trc->m_card);
    std::span<uint8_t, kAlertPayload> payload(packet + CardPacket::kHeaderSize, kAlertPayload);
    payload[0] = PriorityFlag();
    trc->GetBurstToneCode(payload.subspan<1, CRtTrcInfo::kBurstCodeSize>());
    PutToneRecord(payload.subspan<5, 6>(), data->m_fFirstToneFrequency, data->m_fLevel,
                  data->m_fFirstToneDuration);
    PutToneRecord(payload.subspan<11, 6>(), data->m_fSecondToneFrequency, data->m_fLevel,
                  data->m_fSecondToneDuration);
    // The card takes one byte: a count above it (only a hand-made screen file
    // holds one) sends the most the card can do, not the count's low byte.
    payload[17] =
        static_cast<uint8_t>(std::min<uint16_t>(data->m_wCycles, std::numeric_limits<uint8_t>::max()));
    payload[18] = static_cast<uint8_t>(data->m_bInhibitKeying != 0 ? 1 : 0);
    return 1;
}

int CAlertHndlr::GetCommandLength(int keyFlag) {
    // 26 is the 19 payload bytes plus 7, just as the intercom key has 15 for 8, so a change to
    // kAlertPayload must change this length too.
    return keyFlag != 0 ? kAlertKeyLength : kUnkeyLength;
}
