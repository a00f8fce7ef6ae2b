/*
 * Keeps a channel's list of received unit ids in step with the rows of its key view and with a
 * repeating alarm sound. OnStatus feeds it: an added id goes through FindVotedChannel to learn
 * which site hears it, then into the array and the view. Acknowledge and Remove both take the head
 * with TakeFirst and then let UpdateAlarm judge what is left, in that order. Acknowledge also
 * notifies the select keys, sends a packet to the positions and passes the voted channel to
 * SelectVotedChannel. Array index and view row are the same number, so both must change together.
 */
#include "runtime/keys/ani/CAniVotedDisplayHndlr.h"

#include <algorithm>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/RuntimeServices.h"
#include "model/functions/CAniVotedDisplay.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/ani/AniCallers.h"
#include "runtime/keys/ani/CAniVotedSelectHndlr.h"
#include "runtime/keys/core/AudioLevels.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CListControlView.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/ChannelSelection.h"

IMPLEMENT_SERIAL_CLASS(CAniVotedDisplayHndlr, CKeyPressHndlr, 0)

namespace {

constexpr size_t kNameSize = 32;
constexpr const char* kNoVotedChannel = "???";

enum EVotedSub : int { kVotedSubAdd = 0, kVotedSubAcknowledge = 1, kVotedSubRemove = 2 };

// Events the voted select tells the selection keys.

// Images of the list rows.
constexpr int kImageEmergency = 0;
constexpr int kImageOrdinary = 1;

void PostPlaySound(intptr_t sound) {
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::PlaySound, sound);
    }
}

// The Channel Cell handlers listed under a circuit address.
void AddCellsToSelection(uint16_t address) {
    // The cells are gathered first and selected afterwards, so nothing AddToSelection does to the
    // registry can disturb the walk.
    std::vector<CKeyPressHndlr*> cells;
    CHandlerListMap& registry = ResourceRegistry();
    for (auto pos = registry.GetHeadPosition(address); pos;) {
        CKeyPressHndlr* handler = registry.GetNext(pos);
        if (handler->GetFunctionType() == FunctionTypeId::ChannelCell) {
            cells.push_back(handler);
        }
    }
    for (CKeyPressHndlr* cell : cells) {
        AddToSelection(cell);
    }
}

}  // namespace

// Unit 0x1234 gives 0x1234 as an ordinary id and 0x80001234 as an emergency; OnStatus takes the
// same layout apart.
intptr_t CAniVotedEntry::NotifyValue() const {
    return static_cast<intptr_t>((m_wUnitId & 0x7FFFU) | (m_nEmergency != 0 ? 0x80000000U : 0U));
}

void SelectVotedChannel(std::string_view name) {
    // The card is looked up before anything is deselected, so an unknown name leaves the present
    // selection as it was.
    CCardDef* card = FindUsableCardByName(name);
    if (card == nullptr) {
        return;
    }
    const uint16_t address = CardDataAddress(card->m_card);
    DeselectAll();
    SetSimulSelectMode(false);
    NotifyHandlers(FunctionTypeId::SimulSelect, 0x4000, 0, nullptr);
    NotifyHandlers(FunctionTypeId::Select, 32, 0x350000, nullptr);
    SendCardPacket(OwnCardPacket(ThePositionState().GetOwnAddress(), CardOp::Select, 0,
                                 {0, static_cast<uint8_t>(address & 0xFF), 2}));
    SetChannelSelectState(1, card, 0);
    SendSelectEvent(card->GetLineName(0), 1, SimulSelectMode());
    AddCellsToSelection(address);
    // A linked address only adds its cells to the selection; the level, the unmuting and the
    // select event below concern the channel's own address and card.
    uint16_t linked = 0;
    if (GetLinkedAddress(address, linked) != 0) {
        AddCellsToSelection(linked);
    }
    SendChannelLevel(address, AudioLevel::Full, 1);
    SetChannelMuted(0, card, 0);
    NotifyByResource(address, StatusEvent::Select, address, 1, nullptr);
}

void CAniVotedDisplayHndlr::InitHandler() {
    m_entries.fill(CAniVotedEntry{});
    m_nCount = 0;
    m_acknowledgeTime = CTime::GetCurrentTime();
    m_lastAcknowledged = CAniVotedEntry{};
    m_lastAcknowledged.m_time = m_acknowledgeTime;
    m_nAlarm = 0;
    // The callback is set once here and runs only after Add starts the timer. It tests the flag
    // itself, so a tick that comes with the alarm off plays nothing.
    SetCallback(
        [this](intptr_t) {
            if (m_nAlarm != 0) {
                PostPlaySound(kAlarmSound);
            }
        },
        0);
}

int CAniVotedDisplayHndlr::OnStatus(int event, intptr_t value, intptr_t state, const void* source) {
    if (event != kFunctionType) {
        return CKeyPressHndlr::OnStatus(event, value, state, source);
    }
    const auto unitId = static_cast<uint16_t>(state & 0x7FFF);
    // Narrowing to 32 bits first makes the test independent of the width of intptr_t and of any
    // sign extension. The flag becomes exactly 0 or 1.
    const int emergency = (static_cast<uint32_t>(state) & 0x80000000U) != 0 ? 1 : 0;
    switch (value) {
        case kVotedSubAdd:
            Add(unitId, emergency);
            return 1;
        case kVotedSubAcknowledge:
            Acknowledge();
            return 1;
        case kVotedSubRemove:
            Remove(unitId, emergency);
            return 1;
        default:
            return 0;
    }
}

void CAniVotedDisplayHndlr::FindVotedChannel(CAniVotedEntry& entry) {
    entry.m_strVoterChannel.clear();
    entry.m_strSelectChannel.clear();
    const auto* data = dynamic_cast<const CAniVotedDisplay*>(m_pFunctionData);
    if (data == nullptr) {
        return;
    }
    for (const auto& row : data->m_voterList) {
        if (row == nullptr) {
            continue;
        }
        auto* trc = dynamic_cast<CRtTrcInfo*>(FindUsableCardByName(row->m_strVoterChannel));
        // Ports are numbered from 1 in the table and inputs from 0 in the voter state, so port 3
        // reads input 2. The first row in table order whose input state is 1 wins.
        if (trc != nullptr && trc->GetVoterState().GetInputState(row->m_nVoterPort - 1) == 1) {
            entry.m_strVoterChannel = row->m_strVoterChannel.substr(0, kNameSize);
            entry.m_strSelectChannel = row->m_strSelectChannel.substr(0, kNameSize);
            return;
        }
    }
}

void CAniVotedDisplayHndlr::ShowColumns(int row, const CAniVotedEntry& entry, bool timeOnly) {
    auto* list = dynamic_cast<CListControlView*>(GetKeyView());
    const auto* data = dynamic_cast<const CAniVotedDisplay*>(m_pFunctionData);
    if (list == nullptr || data == nullptr) {
        return;
    }
    std::string id;
    std::string name;
    std::string group;
    LookupVotedAniCaller(entry.m_wUnitId, id, name, group);
    const std::string voted = entry.m_strSelectChannel.empty() ? kNoVotedChannel : entry.m_strSelectChannel;
    // The shown columns in order, each with its text and whether a repeat
    // of the id refreshes it.
    const struct {
        int32_t shown;
        std::string text;
        bool refreshed;
    } columns[] = {
        {data->m_nShowTime, entry.m_time.Format("%H:%M:%S"), true},
        {data->m_nShowDate, entry.m_time.Format("%m/%d/%y"), true},
        {data->m_nShowCallerId, id, false},
        {data->m_nShowGroup, group, false},
        {data->m_nShowVotedChannel, voted, true},
    };
    // A new entry needs its row inserted, with the caller name as item text, before the columns
    // can be filled. With timeOnly the row must already exist.
    if (!timeOnly) {
        list->InsertItem(row, name, entry.m_nEmergency != 0 ? kImageEmergency : kImageOrdinary);
    }
    int column = 1;
    for (const auto& c : columns) {
        if (c.shown == 0) {
            continue;
        }
        if (!timeOnly || c.refreshed) {
            list->SetItemText(row, column, c.text);
        }
        // The number advances for a shown column even when its text is left alone. With time,
        // caller id and voted channel shown, a repeat writes columns 1 and 3 and skips 2; a hidden
        // column takes no number.
        ++column;
    }
}

bool CAniVotedDisplayHndlr::HasEmergency() const {
    return std::any_of(m_entries.begin(), m_entries.begin() + m_nCount,
                       [](const CAniVotedEntry& e) { return e.m_nEmergency != 0; });
}

void CAniVotedDisplayHndlr::Add(uint16_t unitId, int emergency) {
    const CTime now = CTime::GetCurrentTime();
    for (int i = 0; i < m_nCount; ++i) {
        CAniVotedEntry& listed = m_entries[static_cast<size_t>(i)];
        // The same unit may be listed twice, once as an emergency and once as an ordinary id. A
        // repeat of either kind refreshes its own row in place, keeping its position, and never
        // reaches the acknowledge window below.
        if (listed.m_wUnitId == unitId && (listed.m_nEmergency != 0) == (emergency != 0)) {
            FindVotedChannel(listed);
            listed.m_time = now;
            ShowColumns(i, listed, true);
            return;
        }
    }
    int row = -1;
    if (emergency != 0) {
        // Emergencies stay before the ordinary ids; behind a full list of
        // emergencies a new one finds no place and none listed is dropped.
        const auto* first = std::find_if(m_entries.begin(), m_entries.begin() + m_nCount,
                                         [](const CAniVotedEntry& e) { return e.m_nEmergency == 0; });
        // With two emergencies and one ordinary id listed, the row is 2: the ordinary id moves to
        // 3 and the new emergency stands behind the older ones. With no ordinary id the row equals
        // the count.
        row = static_cast<int>(first - m_entries.begin());
        if (row == kMaxEntries) {
            return;
        }
    } else if (unitId == m_lastAcknowledged.m_wUnitId &&
               now.GetTime() - m_acknowledgeTime.GetTime() < kRepeatSeconds) {
        // Each suppressed repeat restarts the window, so an id heard every 20 seconds stays off
        // the list until it has been quiet for 30. Only the unit id is compared, so an
        // acknowledged emergency also holds back the ordinary id.
        m_acknowledgeTime = now;
        return;
    } else if (m_nCount < kMaxEntries) {
        row = m_nCount;
    } else {
        return;
    }
    auto* list = dynamic_cast<CListControlView*>(GetKeyView());
    // Only an emergency gets here with a full list. It pushes out the last entry, which is an
    // ordinary id because row is below 16, and the count stays at 16.
    const bool shifted = m_nCount == kMaxEntries;
    if (shifted && list != nullptr) {
        list->DeleteItem(kMaxEntries - 1);
    }
    const int last = shifted ? kMaxEntries - 1 : m_nCount;
    // Copying runs from the end towards row, so no entry is overwritten before it has moved.
    for (int i = last; i > row; --i) {
        m_entries[static_cast<size_t>(i)] = m_entries[static_cast<size_t>(i - 1)];
    }
    CAniVotedEntry& entry = m_entries[static_cast<size_t>(row)];
    entry = CAniVotedEntry{};
    entry.m_wUnitId = unitId;
    entry.m_nEmergency = emergency;
    entry.m_time = now;
    FindVotedChannel(entry);
    ShowColumns(row, entry, false);
    // A further emergency leaves the running timer alone, so the sound keeps its rhythm.
    if (emergency != 0 && m_nAlarm == 0) {
        m_nAlarm = 1;
        Start(kAlarmSeconds, false);
    }
    if (!shifted) {
        ++m_nCount;
    }
}

// Needs at least one entry; both callers check that first. The time noted here opens the repeat
// window in Add, for a removed entry as well as an acknowledged one.
CAniVotedEntry CAniVotedDisplayHndlr::TakeFirst() {
    CAniVotedEntry first = m_entries[0];
    m_lastAcknowledged = first;
    m_acknowledgeTime = CTime::GetCurrentTime();
    if (auto* list = dynamic_cast<CListControlView*>(GetKeyView())) {
        list->EnsureVisible(0);
        list->DeleteItem(0);
    }
    std::move(m_entries.begin() + 1, m_entries.begin() + m_nCount, m_entries.begin());
    --m_nCount;
    // The slot freed at the end is reset so that nothing of the moved entry stays beyond the
    // count.
    m_entries[static_cast<size_t>(m_nCount)] = CAniVotedEntry{};
    return first;
}

void CAniVotedDisplayHndlr::UpdateAlarm(const CAniVotedEntry& removed) {
    // Must run after the entry has left the array, or HasEmergency would still count it. Taking
    // out an ordinary id cannot end the alarm.
    if (removed.m_nEmergency != 0 && !HasEmergency()) {
        m_nAlarm = 0;
        Stop();
    }
}

void CAniVotedDisplayHndlr::Acknowledge() {
    if (m_nCount == 0) {
        ShowOperatorMessage(OperatorMessageId::NoCalls);
        return;
    }
    const CAniVotedEntry acknowledged = TakeFirst();
    UpdateAlarm(acknowledged);
    uint16_t address = kNoAddress;
    GetTrcCard(nullptr, &address);
    // Without a card address the key's registered address serves for both the notification and the
    // packet.
    if (address == kNoAddress) {
        address = m_wRegisteredKey;
    }
    NotifyByResource(address, CAniVotedSelectHndlr::kFunctionType, 0, acknowledged.NotifyValue(), nullptr);
    uint8_t* packet = NewPacketTo(kAddrAllPositions, CardOp::VotedAcknowledged, 0, 6);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    const auto emergency = static_cast<uint16_t>(acknowledged.m_nEmergency != 0 ? 1 : 0);
    // Three words, low byte first, fill the 6 payload bytes: address, unit id, emergency flag.
    // Unit 0x1234 goes out as 0x34, 0x12. They must be in place before SendCommands.
    for (const uint16_t word : {address, acknowledged.m_wUnitId, emergency}) {
        *payload++ = static_cast<uint8_t>(word & 0xFF);
        *payload++ = static_cast<uint8_t>(word >> 8);
    }
    SendCommands();
    if (!acknowledged.m_strSelectChannel.empty()) {
        SelectVotedChannel(acknowledged.m_strSelectChannel);
    }
}

void CAniVotedDisplayHndlr::Remove(uint16_t unitId, int emergency) {
    // Only the head is compared, so an id further down, or one listed with the other emergency
    // state, stays. No packet is sent and no channel selected here.
    if (m_nCount == 0 || m_entries[0].m_wUnitId != unitId ||
        (m_entries[0].m_nEmergency != 0) != (emergency != 0)) {
        return;
    }
    UpdateAlarm(TakeFirst());
}
