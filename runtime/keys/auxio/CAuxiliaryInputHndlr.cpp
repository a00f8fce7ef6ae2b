/*
 * Shows one input port on a key and, for the latched types, holds an alarm until it is
 * acknowledged. OnNotify serves the position's own interface card and OnStatus a card's port; both
 * match the port and hand bits and mask to OnInputBits, which drives the key, the sounds and the
 * screen. An alarm ends through CanPress and OnKey here, or through OnStatus when another position
 * acknowledged it. The active flag and the latch are kept apart because an alarm may outlast its
 * input.
 */
#include "runtime/keys/auxio/CAuxiliaryInputHndlr.h"

#include "model/CardOpcodes.h"
#include "model/HandlerEvents.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CAuxiliaryInput.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/auxio/AuxIoPorts.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CAuxiliaryInputHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kEventLocalInput = 1;
constexpr intptr_t kSubInputChanged = 0;
constexpr intptr_t kSubAcknowledgedElsewhere = 2;
// The auxiliary input sound of "Play Sound".
constexpr intptr_t kSoundAuxiliaryInput = 3;

void PostToMainWindow(uint32_t id, intptr_t param) {
    // Without a notification host the message is dropped.
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(id, param);
    }
}

int PortOf(intptr_t value) {
    // The port is in the upper 16 bits: 0x00030012 is port 3, and OnStatus takes card index 0x12
    // from the low byte.
    return static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

}  // namespace

const CAuxiliaryInput* CAuxiliaryInputHndlr::Input() const {
    return dynamic_cast<const CAuxiliaryInput*>(m_pFunctionData);
}

int CAuxiliaryInputHndlr::CanPress(int& event) {
    const CAuxiliaryInput* input = Input();
    if (input == nullptr) {
        return 0;
    }
    switch (input->m_wInputType) {
        case kTypeInput:
            if (event == 1) {
                ShowOperatorMessage(OperatorMessageId::InputIndicatorOnly);
            }
            return 0;
        case kTypeLatched:
        case kTypeLatchedCross:
            if (event != 1) {
                return 0;
            }
            // A press is let through only while there is an alarm to acknowledge; otherwise these
            // types act as plain indicators.
            if (m_nAlarmLatched != 0) {
                return 1;
            }
            ShowOperatorMessage(OperatorMessageId::InputIndicatorOnly);
            return 0;
        default:
            return 0;
    }
}

void CAuxiliaryInputHndlr::EndAlarm() {
    if (CKeyView* view = GetKeyView()) {
        view->SetFlashing(0);
    }
    m_nAlarmLatched = 0;
    // The key goes dark only if the input is idle by now; while it is still active the key stays
    // lit and merely stops flashing.
    if (m_nInputActive == 0) {
        SetKeyState(0, nullptr, 1);
        m_nOn = 0;
    }
}

int CAuxiliaryInputHndlr::OnKey(CKeyView* /*view*/, int /*event*/, CCanvas* /*dc*/, int /*viewResult*/) {
    const CAuxiliaryInput* input = Input();
    if (input == nullptr || m_nAlarmLatched == 0) {
        return 1;
    }
    // The latch ends with the acknowledgement even on a key without a view,
    // so that its alarm sound is stopped exactly once.
    EndAlarm();
    if (GetKeyView() != nullptr) {
        ShowOperatorMessage(OperatorMessageId::InputAcknowledgedHere);
    }
    if (input->HasAudibleAlarm()) {
        PostToMainWindow(NotifyId::StopInputAlarm, 0);
    }
    if (input->m_wInputType == kTypeLatchedCross) {
        SendCrossAcknowledge(*input);
    }
    return 1;
}

void CAuxiliaryInputHndlr::OnInputBits(uint32_t inputs, uint32_t mask) {
    // Not checked for null here: both callers have already done so.
    const CAuxiliaryInput* input = Input();
    // Inputs are active low, so a set bit means idle. With mask 0x04, 0xFF is idle and 0xFB
    // active. Mask 0 marks a port without a bit and counts as idle.
    if ((inputs & mask) != 0 || mask == 0) {
        // Idle: the key goes dark; a latched alarm keeps flashing.
        m_nInputActive = 0;
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
        return;
    }
    m_nOn = 1;
    m_nInputActive = 1;
    SetKeyState(1, nullptr, 1);
    if (input->m_wInputType == kTypeLatched || input->m_wInputType == kTypeLatchedCross) {
        if (CKeyView* view = GetKeyView()) {
            view->SetFlashing(1);
        }
        // Tested before the latch is set below, so repeated active reports start the alarm sound
        // only once until it is acknowledged.
        if (input->HasAudibleAlarm() && m_nAlarmLatched == 0) {
            PostToMainWindow(NotifyId::StartInputAlarm, 0);
        }
        m_nAlarmLatched = 1;
    }
    // Unlike the alarm start, this sound is posted on every active report and for any input type
    // that has the audible alarm.
    if (input->HasAudibleAlarm()) {
        PostToMainWindow(NotifyId::PlaySound, kSoundAuxiliaryInput);
    }
    if (!input->m_strScreenName.empty()) {
        Runtime().ServiceOrDefault<CIntercomHost>().Get().ShowScreen(input->m_strScreenName);
    }
}

int CAuxiliaryInputHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* /*source*/) {
    const CAuxiliaryInput* input = Input();
    if (input == nullptr || functionType != kFunctionType || event != kEventLocalInput ||
        PortOf(value) != input->m_wIoPort) {
        return 0;
    }
    // The notification supplies only the port; the bits come from the stored local state, which
    // must be updated before handlers are notified.
    OnInputBits(Runtime().LocalCicInfo().LocalIo().GetInputs(), LocalPortMask(input->m_wIoPort));
    return 0;
}

int CAuxiliaryInputHndlr::OnStatus(int event, intptr_t subCode, intptr_t value, const void* /*source*/) {
    const CAuxiliaryInput* input = Input();
    if (input == nullptr || event != StatusEvent::AuxInput || PortOf(value) != input->m_wIoPort) {
        return 0;
    }
    if (subCode == kSubInputChanged) {
        CCardDef* card = TheCardTable().GetCard(static_cast<int>(value & 0xFF));
        const CAuxIoState* io = CardAuxIo(card);
        // A card without auxiliary I/O has no bits to read, so the key keeps its state.
        if (io == nullptr) {
            return 0;
        }
        OnInputBits(io->GetInputs(), CardPortMask(input->m_wIoPort));
    } else if (subCode == kSubAcknowledgedElsewhere) {
        // A key that holds no latch must not post a stop for an alarm it did not start.
        if (m_nAlarmLatched == 0 || GetKeyView() == nullptr) {
            return 0;
        }
        // No acknowledgement goes out from this branch; otherwise positions would keep answering
        // one another.
        EndAlarm();
        ShowOperatorMessage(OperatorMessageId::InputAcknowledgedElsewhere);
        if (input->HasAudibleAlarm()) {
            PostToMainWindow(NotifyId::StopInputAlarm, 0);
        }
    }
    return 0;
}

// To every position, three bytes: the input port, 0, the input's card index.
void CAuxiliaryInputHndlr::SendCrossAcknowledge(const CAuxiliaryInput& data) {
    uint8_t* packet =
        NewPacketTo(kAddrAllPositions, CardOp::ExternalInputs, CardSub::ExternalInputs::Acknowledge, 3);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    payload[0] = static_cast<uint8_t>(data.m_wIoPort & 0xFF);
    payload[1] = 0;
    // Only the low byte of the address is sent, so 0x0112 goes out as 0x12.
    payload[2] = static_cast<uint8_t>(CardDataAddress(data.m_card) & 0xFF);
    SendCommands();
}
