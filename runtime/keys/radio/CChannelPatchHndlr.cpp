/*
 * Puts radio channels and telephone lines into the key's patch group and takes them out again. A
 * key with a channel acts in OnKey; a key in the cell control mode waits for a channel cell
 * (OnChannelKey) or a phone cell (OnOtherKey). Both kinds of target use the packet from
 * PatchCommand, sent by SendPatch or SendLinePatch. The keys then follow patch reports through
 * OnStatus and OnNotify, and in demo mode SendPatch produces the report's effect itself. Modes and
 * reports carry the on state in the low byte and the group in the next.
 */
#include "runtime/keys/radio/CChannelPatchHndlr.h"

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/PatchGroups.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CChannelPatch.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtRadioCard.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/CTelLineState.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CChannelPatchHndlr, CKeyPressHndlr, 0)

namespace {
// Conference groups are position letters; patch groups stay below.
constexpr uint8_t kFirstConferenceGroup = 65;
}  // namespace

uint8_t CChannelPatchHndlr::GetPatchGroup() const {
    const auto* data = dynamic_cast<const CChannelPatch*>(m_pFunctionData);
    // Without function data the key works on group 1.
    return static_cast<uint8_t>(data != nullptr ? data->m_wPatchGroup : 1);
}

int CChannelPatchHndlr::CanPress(int& event) {
    // Event -1 is turned into a press before the base sees it, so it gets the same checks as event
    // 1.
    if (event == -1) {
        event = 1;
    }
    return CKeyPressHndlr::CanPress(event);
}

int CChannelPatchHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const uint8_t group = GetPatchGroup();
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        // The shift binds before the OR: a press for group 3 gives 0x0301.
        BeginChannelKeyMode(kFunctionType, event | group << 8);
        return 1;
    }
    if (m_pCurrentCard == nullptr) {
        return 1;
    }
    // A TRC in a group above the radio patches is in a conference and must not be pulled out of
    // it. No command goes out, so the key, already handled by the base OnKey, is shown released
    // again.
    if (m_pCurrentCard->GetCardType() == kCardTypeTrc &&
        GetChannelPatchNumber(m_pCurrentCard, m_nSubIndex) > PatchGroup::LastRadioPatch) {
        ShowOperatorMessage(OperatorMessageId::PatchConferencedChannel);
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
        return 1;
    }
    SendPatch(m_pCurrentCard, m_nSubIndex, event != 0, group);
    return 1;
}

int CChannelPatchHndlr::OnChannelKey(CRtFunction* other, int event) {
    const uint8_t group = GetPatchGroup();
    // EndMode ORs the same group in once more, which leaves the value unchanged: group 3 stays
    // 0x0300.
    EndMode(kFunctionType, group << 8, this);
    CKeyPressHndlr* cell = other != nullptr ? other->GetHandler() : nullptr;
    int subIndex = 0;
    CCardDef* card = cell != nullptr ? cell->GetCard(&subIndex) : nullptr;
    if (card == nullptr) {
        if (event == 1) {
            ShowOperatorMessage(OperatorMessageId::CardFailed);
        }
        return 1;
    }
    const uint8_t current = GetChannelPatchNumber(card, subIndex);
    if (card->GetCardType() == kCardTypeTrc && current > PatchGroup::LastRadioPatch) {
        ShowOperatorMessage(OperatorMessageId::PatchConferencedChannel);
        return 1;
    }
    // A cell with a key view toggles: pressed in this group it leaves, otherwise it goes straight
    // to this group. A cell without one always ends in this group: it is taken out of any current
    // group first, even the same one, and then patched in. With key group 2 and current group 2
    // that is off 2, on 2; with current group 1 it is off 1, on 2.
    const bool hasView = cell->GetKeyView() != nullptr;
    if (current == group) {
        SendPatch(card, subIndex, false, group);
        if (!hasView) {
            SendPatch(card, subIndex, true, group);
        }
    } else {
        if (!hasView && current != 0) {
            SendPatch(card, subIndex, false, current);
        }
        SendPatch(card, subIndex, true, group);
    }
    return 1;
}

CCardPacket CChannelPatchHndlr::PatchCommand(const CCardDef& card, bool on, uint8_t group, uint8_t index) {
    // The four data bytes are the group, the packet's source address in bytes 1 and 2, and the
    // receiver or line index.
    CCardPacket packet = OwnCardPacket(CardDataAddress(card.m_card), CardOp::ChannelPatch, on ? 1 : 0, 4);
    packet.PutByte(0, group).PutWord(1, packet.Source()).PutByte(3, index);
    return packet;
}

void CChannelPatchHndlr::SendPatch(CCardDef* card, int subIndex, bool on, uint8_t group) {
    if (card == nullptr) {
        return;
    }
    // Sub-indexes count from 1 but the packet's index from 0: sub-index 3 is sent as 2, and both 0
    // and 1 are sent as 0.
    const CCardPacket packet =
        PatchCommand(*card, on, group, static_cast<uint8_t>(subIndex > 0 ? subIndex - 1 : 0));
    SendCardPacket(packet);
    if (ThePositionState().GetState() == PS_DEMO_MODE) {
        SimulateDemoPatch(card, subIndex, packet.Bytes());
    }
}

void CChannelPatchHndlr::SimulateDemoPatch(CCardDef* card, int subIndex, std::span<const uint8_t> command) {
    // The card's patch report has the command's layout (group, patching
    // position, receiver index): the channel takes the command as its
    // report, keeping its group before as the previous one, and the main
    // frame's patch group handling runs as for a real report.
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        trc->TakePatchGroup(command);
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        tri->TakePatchGroup(command);
    } else {
        return;
    }
    // The status value has the sub-index in bits 16 to 19 and the card index, 16 slots to a cage,
    // in the low byte: cage 1, slot 5, sub-index 2 gives 0x20015.
    const auto index = static_cast<uint32_t>(card->m_card.m_wCage * 16 + card->m_card.m_wSlot) & 0xFF;
    SetPatchGroupStatus(static_cast<uint32_t>(subIndex & 0x0F) << 16 | index);
}

// Group 0 means unpatch. A line with no serving card is skipped silently.
void CChannelPatchHndlr::SendLinePatch(const CPhoneLine& line, uint8_t group) {
    if (CCardDef* card = line.GetServingCard()) {
        SendCardPacket(PatchCommand(*card, group != 0, group, static_cast<uint8_t>(line.GetLineIndex())));
    }
}

int CChannelPatchHndlr::PrepareCommand(int address, int value) {
    const auto circuit = static_cast<uint16_t>(address);
    CCardDef* card = TheCardTable().GetCard(circuit & 0xFF);
    if (card == nullptr) {
        return 0;
    }
    // The command is sent at once, not left for the caller to send. The value's low byte says on
    // or off and the next byte is the group, so address 0x0215 with value 0x0301 patches sub-index
    // 2 of card 0x15 into group 3.
    SendPatch(card, (circuit >> 8) & 0x0F, (value & 0xFF) != 0, static_cast<uint8_t>(value >> 8));
    return 1;
}

void CChannelPatchHndlr::EndMode(int functionType, int state, CKeyPressHndlr* source) {
    CKeyPressHndlr::EndMode(functionType, state | GetPatchGroup() << 8, source);
}

int CChannelPatchHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (event == 1 && other != nullptr && other != m_pRtFunction &&
        FunctionTypeOf(other) == FunctionTypeId::PhoneCell) {
        EndMode(kFunctionType, 0, nullptr);
        // The cell names the line; its own press would take the line.
        PatchPhoneCellLine(other, event);
        return 1;
    }
    return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
}

void CChannelPatchHndlr::PatchPhoneCellLine(CRtFunction* cell, int event) {
    const auto* data = dynamic_cast<const CPhoneCell*>(FunctionDataOf(cell));
    CPhoneLine* line = data != nullptr ? TheCardTable().FindLineByName(data->m_strLineName) : nullptr;
    int refusal = 0;
    uint8_t conference = 0;
    if (line != nullptr) {
        line->GetConferenced(conference);
    }
    // The null test must stay first, since the later branches use the line. A line in use is
    // accepted only when this position owns it, while a held line is accepted whoever holds it.
    // The conference test comes last, so it applies only to lines that are otherwise patchable.
    if (line == nullptr || line->IsCardOffline() != 0) {
        refusal = OperatorMessageId::PhoneCardFailed;
    } else if (const uint8_t state = line->GetLineState();
               state == CTelLineState::kOnLine &&
               line->GetOwnerPosition() != Runtime().PositionState().GetOwnAddress()) {
        refusal = OperatorMessageId::LineInUseElsewhere;
    } else if (state != CTelLineState::kOnLine && state != CTelLineState::kOnHold) {
        refusal = OperatorMessageId::LineNotPatchable;
    } else if (conference >= kFirstConferenceGroup) {
        refusal = OperatorMessageId::PatchConferencedLine;
    }
    if (refusal != 0) {
        if (event == 1) {
            ShowOperatorMessage(refusal);
        }
        return;
    }
    uint8_t current = 0;
    uint16_t channel = 0;
    line->GetPatch(current, channel);
    const uint8_t group = GetPatchGroup();
    // Pressing a line already in the group takes it out; a line in another group is sent the new
    // group directly, with no unpatch before it.
    SendLinePatch(*line, current == group ? 0 : group);
}

int CChannelPatchHndlr::OnStatus(int event, intptr_t value, intptr_t, const void* source) {
    if (event != StatusEvent::PatchGroupStatus || source == this ||
        ((value >> 8) & 0xFF) != GetPatchGroup()) {
        return 0;
    }
    // The key's own binding kind is passed, so the kind test in OnNotify cannot reject a report
    // that has reached this key.
    return OnNotify(kFunctionType, GetBindingKind(), value, source);
}

int CChannelPatchHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, bindingKind, state, source);
    }
    if (bindingKind != GetBindingKind() || ((state >> 8) & 0xFF) != GetPatchGroup()) {
        return 0;
    }
    // The flag is kept even without a key view; only the drawing is skipped.
    m_nOn = static_cast<int>(state & 0xFF);
    if (GetKeyView() != nullptr) {
        SetKeyState(m_nOn, nullptr, 1);
    }
    return 1;
}
