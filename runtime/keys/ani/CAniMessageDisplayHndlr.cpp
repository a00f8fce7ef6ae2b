/*
 * Fills a caller list from status events and acknowledges emergencies picked in it. A display
 * shows either emergencies or ordinary ids, set by its function data, and each event is tested
 * against that. A new id becomes a row, an acknowledged name removes rows, and the clear key
 * acknowledges the selected row. SendEmergencyAcknowledged is shared with the indicator key, so
 * both ways send the same packet.
 */
#include "runtime/keys/ani/CAniMessageDisplayHndlr.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CAniMessageDisplay.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/ani/AniCallers.h"
#include "runtime/keys/ani/CAniEIndicatorHndlr.h"
#include "runtime/keys/ani/CCallerIdListView.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CAniMessageDisplayHndlr, CKeyPressHndlr, 0)

namespace {

constexpr size_t kCallerTextSize = 32;
// Two address bytes and 32 of text make a payload of 34 bytes, whatever the length of the name.
constexpr uint16_t kAcknowledgedSize = 2 + kCallerTextSize;

// CAniEIndicatorHndlr and CAniEmergencyMessageClearHndlr keep their own copies of these values, so
// a change here must be made there too.
enum EMessageSub : int { kMessageSubNewId = 0, kMessageSubAcknowledged = 1, kMessageSubClearKey = 2 };

}  // namespace

void SendEmergencyAcknowledged(CFunctionHndlr& sender, uint16_t cardAddress, std::string_view caller) {
    uint8_t* packet =
        sender.NewPacketTo(kAddrAllPositions, CardOp::EmergencyAcknowledged, 0, kAcknowledgedSize);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    // High byte first, the reverse of CardOnOffLinePacket: address 0x3012 travels as 0x30, 0x12.
    payload[0] = static_cast<uint8_t>(cardAddress >> 8);
    payload[1] = static_cast<uint8_t>(cardAddress & 0xFF);
    // A longer name is cut to the field. One of 32 characters fills it with no terminating zero,
    // so a reader must stop at the field's end.
    const std::string_view text = caller.substr(0, kCallerTextSize);
    std::copy(text.begin(), text.end(), payload + 2);
    // The payload must be complete before this call, as it sends the packet off.
    sender.SendCommands();
}

int CAniMessageDisplayHndlr::OnStatus(int event, intptr_t value, intptr_t state, const void* source) {
    const auto* data = dynamic_cast<const CAniMessageDisplay*>(m_pFunctionData);
    if (event != kFunctionType || data == nullptr) {
        return CKeyPressHndlr::OnStatus(event, value, state, source);
    }
    uint16_t address = kNoAddress;
    CCardDef* card = GetTrcCard(nullptr, &address);
    auto* list = dynamic_cast<CCallerIdListView*>(GetKeyView());
    // Without its card or its list view the display has nothing to look up or to fill, so the
    // event counts as not handled.
    if (card == nullptr || list == nullptr) {
        return 0;
    }
    // Brought to 0 or 1 because it is compared with the event's state and also selects the
    // emergency or the last id in LookupAniCaller.
    const int emergencyDisplay = data->IsEmergencyDisplay() ? 1 : 0;
    switch (value) {
        case kMessageSubNewId: {
            if (state != emergencyDisplay) {
                return 0;
            }
            std::string id;
            std::string name;
            std::string group;
            CTime time;
            LookupAniCaller(card, emergencyDisplay, id, name, group, &time);
            // Only the chosen columns are added, in the fixed order time, date, id, group. An
            // unlisted caller has an empty id and group, and its id text appears as the name.
            std::vector<std::string> columns;
            if (data->m_nShowTime != 0) {
                columns.push_back(time.Format("%H:%M:%S"));
            }
            if (data->m_nShowDate != 0) {
                columns.push_back(time.Format("%m/%d/%y"));
            }
            if (data->m_nShowCallerId != 0) {
                columns.push_back(id);
            }
            if (data->m_nShowGroup != 0) {
                columns.push_back(group);
            }
            // The name goes apart from the columns because it identifies the row: RemoveByName and
            // TakeSelected work with it.
            list->AddMessage(name, columns);
            return 1;
        }
        case kMessageSubAcknowledged:
            // A display of ordinary ids keeps its rows but still reports the event as handled.
            if (emergencyDisplay != 0 && source != nullptr) {
                list->RemoveByName(static_cast<const char*>(source));
            }
            return 1;
        case kMessageSubClearKey:
            if (emergencyDisplay != 0) {
                const std::optional<std::string> name = list->TakeSelected();
                // Nothing selected: the user is told to select first, and no acknowledgement is
                // sent.
                if (!name) {
                    ShowOperatorMessage(OperatorMessageId::SelectEmergencyFirst);
                    return 0;
                }
                // The packet informs the positions, while the notification makes the indicator
                // keys drop the name from their queues.
                SendEmergencyAcknowledged(*this, address, *name);
                NotifyByResource(address, CAniEIndicatorHndlr::kFunctionType, kMessageSubAcknowledged, 1,
                                 name->c_str());
            }
            return 1;
        default:
            return 0;
    }
}
