/*
 * Shows, makes and clears one numbered channel assignment of the selected position. Changes leave
 * through OnKey, which clears on release, and AssignChannel, which sets; both apply a record
 * locally and then send the same record to every position. OnNotify brings the key's look and
 * caption into line with the assignment. The position comes from the shared selection, so nothing
 * is changed while none is selected.
 */
#include "runtime/keys/assign/CAssignmentPlaceHolderHndlr.h"

#include <optional>
#include <string>
#include <string_view>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CAssignmentPlaceHolder.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/keys/assign/CAssignableChannelHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CAssignmentPlaceHolderHndlr, CKeyPressHndlr, 0)

namespace {
// The latched (down) look and its caption attribute.
constexpr short kLatchedLook = 1;
constexpr short kCaptionCode = 12;
constexpr size_t kCaptionSize = 31;

}  // namespace

void CAssignmentPlaceHolderHndlr::InitHandler() {
    RegisterByType();
}

int CAssignmentPlaceHolderHndlr::GetNumber() const {
    if (m_pFunctionData == nullptr) {
        return 0;
    }
    const int n = m_pFunctionData->m_wAssignableChannel;
    // Callers treat 0 as no number: with 64 assignments, 1 and 64 are returned as they are, while
    // 0 and 65 both give 0.
    return n >= 1 && n <= CRtPicInfo::kAssignmentCount ? n : 0;
}

int CAssignmentPlaceHolderHndlr::IsLocked() const {
    // The cast gives null for absent data or data of another type, and such a key counts as
    // unlocked.
    const auto* data = dynamic_cast<const CAssignmentPlaceHolder*>(m_pFunctionData);
    return data != nullptr && data->m_nAssignmentLock != 0 ? 1 : 0;
}

int CAssignmentPlaceHolderHndlr::CanPress(int& event) {
    return event == 0 && GetKeyState() == 1 ? 1 : 0;
}

int CAssignmentPlaceHolderHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int n = GetNumber();
    const uint16_t position = SelectedAssignmentPosition();
    if (event != 0 || n == 0 || position == kNoAssignmentPosition) {
        return 1;
    }
    SAssignmentRecord record;
    record.position = position;
    // Records count from 0 and keys from 1, so key 5 edits index 4.
    record.index = static_cast<uint16_t>(n - 1);
    record.changedBy = Runtime().PositionState().GetOwnAddress();
    ClearChannelAssignment(record);
    PrepareAssignmentCommand(record);
    SendCommands();
    return 1;
}

// Only fills the packet; the caller must follow with SendCommands. The payload starts right after
// the packet header.
void CAssignmentPlaceHolderHndlr::PrepareAssignmentCommand(const SAssignmentRecord& record) {
    uint8_t* packet = NewPacketTo(kAddrAllPositions, CardOp::Assignment, CardSub::Assignment::Assign,
                                  kAssignmentPayloadSize);
    PutAssignmentPayload(
        std::span<uint8_t, kAssignmentPayloadSize>(packet + CardPacket::kHeaderSize, kAssignmentPayloadSize),
        record);
}

int CAssignmentPlaceHolderHndlr::OnNotify(int functionType, intptr_t event, intptr_t value,
                                          const void* source) {
    const int n = GetNumber();
    // Event 0 addresses every place holder with a usable number, while event 5, for example, is
    // taken only by number 5.
    if (functionType != kFunctionType || n == 0 || (event != 0 && event != n)) {
        return 0;
    }
    CKeyView* view = GetKeyView();
    if (view != nullptr) {
        // The caption is emptied first, so a notification that brings no assignment or no text
        // leaves no old caption behind.
        view->SetAttributeText(kLatchedLook, kCaptionCode, "");
        if (value == 1 && source != nullptr) {
            // Here the source pointer carries the caption as null-terminated text, not a handler;
            // at most its first 31 characters are shown.
            const std::string_view caption(static_cast<const char*>(source));
            view->SetAttributeText(kLatchedLook, kCaptionCode, caption.substr(0, kCaptionSize));
        }
    }
    m_nOn = value == 1 ? 1 : 0;
    SetKeyState(m_nOn, nullptr, 1);
    return 1;
}

int CAssignmentPlaceHolderHndlr::AssignChannel(CAssignableChannelHndlr& channel) {
    // The lock counts only while the key is latched, so a locked place holder that is still empty
    // accepts a channel.
    if (IsLocked() != 0 && GetKeyState() == 1) {
        ShowOperatorMessage(OperatorMessageId::PlaceHolderLocked);
        return 0;
    }
    const int n = GetNumber();
    const uint16_t position = SelectedAssignmentPosition();
    const uint16_t channelValue = channel.GetRecordChannel();
    // The card itself is tested because GetRecordChannel returns 0, not an error, when there is
    // none.
    if (n == 0 || position == kNoAssignmentPosition || channel.GetPrimaryCard() == nullptr) {
        return 0;
    }
    const std::optional<std::string> caption = channel.GetAssignmentCaption();
    if (!caption) {
        return 0;
    }
    SAssignmentRecord record;
    record.position = position;
    record.index = static_cast<uint16_t>(n - 1);
    record.channel = channelValue;
    record.assigned = 1;
    record.changedBy = Runtime().PositionState().GetOwnAddress();
    // Other positions hear of the assignment only after the local one was accepted.
    if (SetChannelAssignment(record, *caption) != 1) {
        return 0;
    }
    PrepareAssignmentCommand(record);
    SendCommands();
    return 1;
}
