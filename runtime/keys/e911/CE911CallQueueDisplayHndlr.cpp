/*
 * Keeps one list of ringing, held or dropped calls, depending on the queue type in the function
 * data. OnNotify sorts the events: those naming a group run operator commands, those carrying a
 * packet or datagram change a dropped queue, and the rest go to OnLineEvent with their line.
 * Ringing and held rows begin with the line name and dropped rows with the caller's number, and
 * finding, deleting and answering rely on that first text. Clearing a dropped call removes it
 * here, at the other positions and in the other display keys, one row for each command.
 */
#include "runtime/keys/e911/CE911CallQueueDisplayHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CE911CallRingBack.h"
#include "model/functions/E911Choices.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/CAliListView.h"
#include "runtime/keys/e911/DroppedCallRecord.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

IMPLEMENT_SERIAL_CLASS(CE911CallQueueDisplayHndlr, CKeyPressHndlr, 0)

namespace {

constexpr const char* kTimeFormat = "%H:%M:%S";
// Server records carry the date as well, because they can be older than today.
constexpr const char* kServerTimeFormat = "%m/%d/%y %H:%M:%S";
constexpr size_t kAliTextSize = 1024;
constexpr size_t kAniTextSize = 36;

uint16_t LineKeyOf(intptr_t value) {
    // Only the low 16 bits name the line: a value of 0x10005 gives line key 5.
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}

// The first `size` - 1 characters of a text, as a fixed buffer keeps them.
std::string Cut(std::string text, size_t size) {
    // With a size of 36, a text of 40 characters is cut to 35 and one of 10 stays whole. The size
    // must be at least 1, since 0 would wrap around and cut nothing.
    text.resize(std::min(text.size(), size - 1));
    return text;
}

std::string CallingNumber(const CPhoneLine& line) {
    std::array<char, kAniTextSize> ani{};
    std::array<char, kAniTextSize> second{};
    line.GetAniNumber(ani, second);
    return FormatPhoneNumber(ani.data());
}

std::string AliText(const CPhoneLine& line) {
    // The buffer starts zeroed, so a line that writes no ALI text yields an empty string, which
    // the callers take as nothing to show.
    std::array<char, kAliTextSize> text{};
    line.GetAliText(text);
    return text.data();
}

}  // namespace

void CE911CallQueueDisplayHndlr::InitHandler() {
    CKeyPressHndlr::InitHandler();
    // A ring back begun before the key was set up again must not go on with the new setup.
    m_ringBack.Forget();
}

const CE911CallQueueDisplay* CE911CallQueueDisplayHndlr::Data() const {
    return dynamic_cast<const CE911CallQueueDisplay*>(m_pFunctionData);
}

CAliListView* CE911CallQueueDisplayHndlr::List() const {
    return dynamic_cast<CAliListView*>(GetKeyView());
}

bool CE911CallQueueDisplayHndlr::IsOwnGroup(intptr_t group) const {
    const CE911CallQueueDisplay* data = Data();
    return data != nullptr && group == data->m_nGroup;
}

int CE911CallQueueDisplayHndlr::QueueType() const {
    const CE911CallQueueDisplay* data = Data();
    return data != nullptr ? data->m_nQueueType : -1;
}

int CE911CallQueueDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value,
                                         const void* source) {
    // The methods called from here, such as ClearSelected and RefreshDropped, use Data() without a
    // null test and rely on this one.
    if (functionType != kFunctionType || Data() == nullptr) {
        return 0;
    }
    const bool dropped = QueueType() == E911_QUEUE_DROPPED;
    switch (event) {
        case PhoneEvent::LineStatus:
            ContinueRingBack(LineKeyOf(value));
            break;
        case PhoneEvent::ClearSelected:
            if (IsOwnGroup(value) && dropped) {
                ClearSelected();
            }
            break;
        case PhoneEvent::ClearDropped:
            // This key has already deleted its own row when it sends the event, so hearing itself
            // would delete a second row of the same caller.
            if (!dropped || source == this) {
                break;
            }
            // Without a source, the clears wait in the position's queue; with one, the value is
            // the address of a single packet.
            if (source == nullptr) {
                DrainReceivedClears();
            } else if (value != 0) {
                // A display key's clear command, in its full packet buffer.
                ClearNumber({reinterpret_cast<const uint8_t*>(value), CardPacket::kMaxSize});
            }
            break;
        case PhoneEvent::AnswerSelected:
            if (IsOwnGroup(value)) {
                AnswerSelected();
            }
            break;
        case PhoneEvent::RingBack:
            if (IsOwnGroup(value)) {
                RingBackSelected(source);
            }
            break;
        case PhoneEvent::RefreshDropped:
            if (IsOwnGroup(value)) {
                RefreshDropped();
            }
            break;
        case PhoneEvent::ServerRecord:
            if (dropped && value != 0) {
                // The value is the address of the record. The span below only borrows its bytes,
                // so the sender must keep the record alive until this call returns.
                const std::string& datagram = reinterpret_cast<const SAbandonedCallData*>(value)->datagram;
                LoadServerRecord({reinterpret_cast<const uint8_t*>(datagram.data()), datagram.size()});
            }
            break;
        default: {
            // Every other event names a line. Lines without a Phone Cell key at this position are
            // left out of the queues.
            CPhoneLine* line = TheCardTable().FindLineByKey(LineKeyOf(value));
            if (line != nullptr && CLineCallFields::HasPhoneCellHere(*line)) {
                OnLineEvent(static_cast<int>(event), *line);
            }
            break;
        }
    }
    return 1;
}

void CE911CallQueueDisplayHndlr::OnLineEvent(int event, CPhoneLine& line) {
    CAliListView* list = List();
    const int queue = QueueType();
    const bool ringing = queue == E911_QUEUE_RINGING;
    const bool onHold = queue == E911_QUEUE_ON_HOLD;
    if (list == nullptr) {
        return;
    }
    switch (event) {
        case PhoneEvent::LineOnline:
        case PhoneEvent::LineIdle:
        case PhoneEvent::OnLineElsewhere:
            if (ringing || onHold) {
                // A call that was answered, ended or taken elsewhere no longer waits, so it leaves
                // both queues. Dropped rows stay until they are cleared.
                DeleteLineRows(line);
            }
            break;
        case PhoneEvent::LineHold:
            if (ringing) {
                DeleteLineRows(line);
            } else if (onHold) {
                CTime held;
                uint16_t position = 0;
                // The time shown comes from the line's hold information, not from the moment this
                // notification arrives.
                line.GetHoldInfo(held, position);
                // A line holds one call: a repeated hold report moves its row.
                DeleteLineRows(line);
                AddQueueRow(line, held.Format(kTimeFormat));
            }
            break;
        case PhoneEvent::AliData:
            if (ringing || onHold) {
                const int row = list->FindRow(line.GetName());
                const std::string ali = AliText(line);
                // ALI for a line without a row is passed over, and an empty text leaves the
                // columns of the row as they are.
                if (row >= 0 && !ali.empty()) {
                    list->SetAliColumns(row, ali);
                }
            }
            break;
        case PhoneEvent::AniReceived:
            if (ringing) {
                // A line rings with one call: a repeated report replaces its row.
                DeleteLineRows(line);
                list->AddRow(line.GetName(), CallingNumber(line),
                             line.GetRingStartTime().Format(kTimeFormat));
            }
            break;
        case PhoneEvent::Abandoned:
            // One event moves the call between queues: a ringing display deletes its row while a
            // dropped display adds one.
            if (ringing) {
                DeleteLineRows(line);
            } else if (queue == E911_QUEUE_DROPPED) {
                AddQueueRow(line, CTime::GetCurrentTime().Format(kTimeFormat));
            }
            break;
        default:
            break;
    }
}

void CE911CallQueueDisplayHndlr::AddQueueRow(CPhoneLine& line, std::string_view timeText) {
    CAliListView* list = List();
    if (list == nullptr) {
        return;
    }
    const std::string number = CallingNumber(line);
    // The columns differ by queue: a held row is line name, number and hold time, while a dropped
    // row is number, drop time and ring start. Ringing rows are added by OnLineEvent itself, so
    // they end in the default case.
    switch (QueueType()) {
        case E911_QUEUE_ON_HOLD:
            list->AddRow(line.GetName(), number, timeText);
            break;
        case E911_QUEUE_DROPPED:
            list->AddRow(number, timeText, line.GetRingStartTime().Format(kTimeFormat));
            break;
        default:
            return;
    }
    // The row just appended: an older row of the same caller keeps its fields.
    const std::string ali = AliText(line);
    // The new row is the last one, so with 4 rows the ALI goes to row 3.
    if (!ali.empty() && list->GetRowCount() > 0) {
        list->SetAliColumns(list->GetRowCount() - 1, ali);
    }
}

void CE911CallQueueDisplayHndlr::DeleteLineRows(const CPhoneLine& line) {
    CAliListView* list = List();
    if (list == nullptr) {
        return;
    }
    // The row count taken at the start limits the passes, so the loop ends even if a found row
    // could not be deleted.
    for (int left = list->GetRowCount(); left > 0; --left) {
        const int row = list->FindRow(line.GetName());
        if (row < 0) {
            break;
        }
        list->DeleteRow(row);
    }
}

void CE911CallQueueDisplayHndlr::ClearSelected() {
    CAliListView* list = List();
    // A key without a list is treated like a list with nothing selected.
    int row = list != nullptr ? list->GetSelectedRow() : -1;
    if (row < 0) {
        ShowOperatorMessage(OperatorMessageId::SelectDroppedCall);
        return;
    }
    // The number is copied out before the row is deleted, because the loop needs it to build each
    // packet and to find the caller's next row.
    const std::string number = Cut(list->GetRowText(row), kNumberSize);
    // The call record is sent once, while the clears go out per row: a caller with 3 rows causes 1
    // record, 3 clear commands and 3 local notifications.
    Runtime().Part<CPhoneLineManager>().CallRecords().SendQueuedCall(number);
    const int32_t group = Data()->m_nGroup;
    // One clear command per removed row, so that every position removes as
    // many rows of the caller as this one did.
    for (int left = list->GetRowCount(); row >= 0 && left > 0; --left) {
        list->DeleteRow(row);
        uint8_t* packet = NewPacketTo(kAddrAllPositions, CPhoneLineManager::kOpPhone,
                                      DroppedCall::kClearSubtype, DroppedCall::kClearLength);
        CardPacket::Buffer sent{};
        DroppedCall::PutClearPayload({packet, CardPacket::kHeaderSize + DroppedCall::kClearLength}, group,
                                     number);
        // The command is copied before SendCommands, so the local notification does not depend on
        // the outgoing packet buffer afterwards. The copy is a full buffer because receivers read
        // kMaxSize bytes, not just the length of the command.
        std::copy_n(packet, CardPacket::kHeaderSize + DroppedCall::kClearLength, sent.begin());
        SendCommands();
        // Passing this as source makes this key skip the event, while each other dropped queue
        // display removes one row.
        NotifyHandlers(kFunctionType, PhoneEvent::ClearDropped, reinterpret_cast<intptr_t>(sent.data()),
                       this);
        row = list->FindRow(number);
    }
}

void CE911CallQueueDisplayHndlr::ClearNumber(std::span<const uint8_t> packet) {
    CAliListView* list = List();
    const std::string number = DroppedCall::ClearedNumber(packet);
    if (list == nullptr || number.empty()) {
        return;
    }
    // One command removes one row even when the caller has several, which keeps the count equal to
    // that of the position that sent the clears.
    const int row = list->FindRow(number);
    if (row >= 0) {
        list->DeleteRow(row);
    }
}

void CE911CallQueueDisplayHndlr::DrainReceivedClears() {
    CardPacket::Buffer packet{};
    // The queue belongs to the position, so the first display to drain it leaves nothing for the
    // others. Each packet is therefore passed on, with this as source, so that the others take the
    // packet itself instead of draining again. No command goes back to the other positions.
    while (Runtime().PositionState().m_droppedCallQueue.Dequeue(packet)) {
        ClearNumber(packet);
        NotifyHandlers(kFunctionType, PhoneEvent::ClearDropped, reinterpret_cast<intptr_t>(packet.data()),
                       this);
    }
}

void CE911CallQueueDisplayHndlr::AnswerSelected() {
    if (QueueType() == E911_QUEUE_DROPPED) {
        ShowOperatorMessage(OperatorMessageId::DroppedUseRingBack);
        return;
    }
    CAliListView* list = List();
    const int row = list != nullptr ? list->GetSelectedRow() : -1;
    if (row < 0) {
        // Every queue of the group hears the answer key; the one whose row
        // is selected answers it, and only when none has a call selected
        // is the operator told so.
        if (!GroupHasSelectedCall()) {
            ShowOperatorMessage(OperatorMessageId::NoCallSelected);
        }
        return;
    }
    // In the ringing and held queues the row text is the line's name. If no line is found under
    // it, the press has no effect.
    if (CPhoneLine* line = TheCardTable().FindLineByName(Cut(list->GetRowText(row), kLineNameSize))) {
        Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(line);
    }
}

bool CE911CallQueueDisplayHndlr::GroupHasSelectedCall() const {
    const CE911CallQueueDisplay* own = Data();
    if (own == nullptr) {
        return false;
    }
    CHandlerListMap& registry = FunctionTypeRegistry();
    // GetNext moves the position on before any test, so the continue below cannot stall the loop.
    for (CHandlerListMap::POSITION pos = registry.GetHeadPosition(kFunctionType); pos;) {
        const auto* other = dynamic_cast<const CE911CallQueueDisplayHndlr*>(registry.GetNext(pos));
        // This key is skipped because its caller already found no selection here, and dropped
        // queues because their calls cannot be answered.
        if (other == nullptr || other == this || !other->IsOwnGroup(own->m_nGroup) ||
            other->QueueType() == E911_QUEUE_DROPPED) {
            continue;
        }
        if (const CAliListView* list = other->List(); list != nullptr && list->GetSelectedRow() >= 0) {
            return true;
        }
    }
    return false;
}

void CE911CallQueueDisplayHndlr::RingBackSelected(const void* source) {
    if (QueueType() != E911_QUEUE_DROPPED) {
        ShowOperatorMessage(OperatorMessageId::NotDroppedUsePickup);
        return;
    }
    CAliListView* list = List();
    if (list == nullptr || list->GetSelectedRow() < 0) {
        ShowOperatorMessage(OperatorMessageId::NoCallSelected);
        return;
    }
    // A void pointer may only be cast back to the type it was made from, so the sender has to pass
    // the function data as a CData pointer.
    const auto* data = dynamic_cast<const CE911CallRingBack*>(static_cast<const CData*>(source));
    // While a ring back is pending, another press is ignored rather than starting a second one.
    if (!m_ringBack.IsPending() && data != nullptr) {
        m_ringBack.Start(Runtime().Part<CPhoneLineManager>(), *data);
    }
}

void CE911CallQueueDisplayHndlr::ContinueRingBack(uint16_t lineKey) {
    // The number is taken from the row selected when the ring back asks for it, not from the one
    // selected at the press. If the selection has gone by then, the operator is told and no number
    // is given.
    m_ringBack.OnLineStatus(Runtime().Part<CPhoneLineManager>(), lineKey,
                            [this]() -> std::optional<std::string> {
                                CAliListView* list = List();
                                const int row = list != nullptr ? list->GetSelectedRow() : -1;
                                if (row < 0) {
                                    ShowOperatorMessage(OperatorMessageId::NoCallSelected);
                                    return std::nullopt;
                                }
                                return Cut(list->GetRowText(row), kNumberSize);
                            });
}

void CE911CallQueueDisplayHndlr::RefreshDropped() {
    if (QueueType() != E911_QUEUE_DROPPED) {
        ShowOperatorMessage(OperatorMessageId::NotDroppedQueue);
        return;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    if (manager.CallRecords().IsServerLoggedIn() == 0) {
        ShowOperatorMessage(OperatorMessageId::ServerNotAvailable);
        return;
    }
    const CAliListView* list = List();
    // LoadServerRecord adds rows without comparing them with those present, so a refresh of a
    // filled list would show calls twice.
    if (list != nullptr && list->GetRowCount() > 0) {
        ShowOperatorMessage(OperatorMessageId::EmptyDroppedQueue);
        return;
    }
    manager.CallRecords().SendQueueEventToServer(Data()->m_nGroup, Data()->m_nDaysOld);
}

void CE911CallQueueDisplayHndlr::LoadServerRecord(std::span<const uint8_t> record) {
    DroppedCall::SRecord parsed;
    CAliListView* list = List();
    // The order matters: the group can be compared only after the record has been parsed into it.
    // Records of other groups are ignored without a message.
    if (list == nullptr || !DroppedCall::ParseRecord(record, parsed) || !IsOwnGroup(parsed.group)) {
        return;
    }
    for (const DroppedCall::SEntry& entry : parsed.entries) {
        // The second time goes where AddQueueRow puts the drop time and the first where it puts
        // the ring start, so server rows line up with rows added live.
        list->AddRow(FormatPhoneNumber(entry.number), CTime(entry.secondTime).Format(kServerTimeFormat),
                     CTime(entry.firstTime).Format(kServerTimeFormat));
    }
}
