/*
 * Keeps the list of selected channel handlers and changes it together with the channels' own
 * selected flags. The list and the last single selection live in the position runtime, while the
 * flags belong to the cards, so an operation such as DeselectAll has to update both and then tell
 * the position and the other keys. AddToSelection and LeaveSelection change the list and leave the
 * flags as they are. CanSelect is the check for a press or release and, in simultaneous select,
 * leads to the local busy test against the entries already listed.
 */
#include "runtime/keys/radio/ChannelSelection.h"

#include <utility>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelKey.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/CSelectHndlr.h"

namespace {

// The selection's own state, kept in the position runtime. A reset forgets
// the last single selection; the installed sink stays.
struct CSelectionState : CRuntimePart {
    CKeyPressHndlr* lastSingleSelection = nullptr;
    SelectEventSink selectEventSink;
    void Reset() override { lastSingleSelection = nullptr; }
};

CSelectionState& State() {
    return ThePositionRuntime().Part<CSelectionState>();
}

bool IsSelectOrCell(const CKeyPressHndlr& handler) {
    const int type = handler.GetFunctionType();
    return type == FunctionTypeId::Select || type == FunctionTypeId::ChannelCell;
}

// The first Select or Channel Cell handler listed under the address.
CKeyPressHndlr* FirstSelectOrCell(uint16_t address) {
    CHandlerListMap& registry = ResourceRegistry();
    for (auto pos = registry.GetHeadPosition(address); pos;) {
        CKeyPressHndlr* handler = registry.GetNext(pos);
        if (handler != nullptr && IsSelectOrCell(*handler)) {
            return handler;
        }
    }
    return nullptr;
}

void ClearSelectionList() {
    CCardArray& list = SelectionList();
    // The loop ends because removing the first entry brings the last used index down until it is
    // -1.
    while (list.GetLastUsedIndex() >= 0) {
        list.Remove(list.GetAt(0));
    }
}

// Gives 0 for a null card or one that is not a TRC, so channel keys can be made without a separate
// check.
int CurrentFrequencyOf(const CCardDef* card) {
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
    return trc != nullptr ? trc->GetFrequency() : 0;
}

uint8_t SubIndexOf(uint16_t address) {
    return static_cast<uint8_t>((address >> 8) & 0x0F);
}

}  // namespace

CCardArray& SelectionList() {
    return ThePositionRuntime().SelectionList();
}

int SimulSelectMode() {
    return IsSimulSelectMode() ? 1 : 0;
}

CKeyPressHndlr* LastSingleSelection() {
    return State().lastSingleSelection;
}

void SetLastSingleSelection(CKeyPressHndlr* handler) {
    State().lastSingleSelection = handler;
}

// Clears the list and the mode without touching the channels' selected flags or sending packets;
// DeselectAll is the one that does those.
void ResetSelectionState() {
    ClearSelectionList();
    SetSimulSelectMode(false);
    State().lastSingleSelection = nullptr;
}

CKeyPressHndlr* SelectionEntry(int index) {
    return dynamic_cast<CKeyPressHndlr*>(SelectionList().GetAt(index));
}

// The last used index is -1 for an empty list, which gives 0 here.
int SelectionCount() {
    return SelectionList().GetLastUsedIndex() + 1;
}

void SetSelectEventSink(SelectEventSink sink) {
    State().selectEventSink = std::move(sink);
}

void SendSelectEvent(std::string_view lineName, int selected, int simulMode) {
    // Calling an empty std::function throws, so the sink is tested first.
    if (State().selectEventSink) {
        State().selectEventSink(lineName, selected, simulMode);
    }
}

CCardDef* SelectionTransmitCard(CKeyPressHndlr& entry) {
    CCardDef* card = entry.GetCard();
    if (card == nullptr) {
        return nullptr;
    }
    if (card->GetCardType() == kCardTypeTrc) {
        return card;
    }
    // A TRI cannot stand for its own transmit channel, so a channel cell is asked for its transmit
    // TRC; other handlers on a TRI give null.
    if (entry.GetFunctionType() == FunctionTypeId::ChannelCell && card->GetCardType() == kCardTypeTri) {
        return ChannelCellSelection().TransmitCard(entry);
    }
    return nullptr;
}

// Address 0x0305 goes out as the bytes 0x30, 0x05, followed by level and flag.
void SendChannelLevel(uint16_t address, uint8_t level, uint8_t flag) {
    SendCardPacket(OwnCardPacket(
        ThePositionState().GetOwnAddress(), CardOp::Level, 0,
        {static_cast<uint8_t>(SubIndexOf(address) << 4), static_cast<uint8_t>(address & 0xFF), level, flag}));
}

void DeselectAll() {
    // The count is taken once and the list is emptied after the loop, so the indexes must not
    // shift while the entries are handled.
    const int count = SelectionCount();
    for (int i = 0; i < count; ++i) {
        CKeyPressHndlr* entry = SelectionEntry(i);
        if (entry == nullptr) {
            continue;
        }
        int subIndex = 0;
        uint16_t address = CKeyPressHndlr::kNoAddress;
        CCardDef* card = entry->FindBoundCard(subIndex, false, &address);
        entry->SetKeyState(0, nullptr, 1);
        if (card != nullptr) {
            if (!IsCardUsable(card)) {
                // This can replace the card or leave it null. The address found earlier belongs to
                // the old card, so it is made again from the new one.
                SelectUsableCard(card);
                if (card != nullptr) {
                    address = CardSubAddress(card->m_card, subIndex);
                }
            }
            if (card != nullptr) {
                // The flag is cleared before the level is sent, because the level packet reads the
                // select state back for its last byte.
                SetChannelSelectState(0, card, subIndex);
                SendChannelLevel(address, GetChannelVolumeLevel(card, subIndex),
                                 static_cast<uint8_t>(GetChannelSelectState(card, subIndex)));
                SetChannelMuted(0, card, subIndex);
                SendCardPacket(AnnounceSelectCommand(address, 0));
                NotifyByResource(address, FunctionTypeId::Select, address, 0, entry);
                continue;
            }
        }
        // Reached by entries with no usable card: there is no channel address to notify by, so the
        // binding kind is used instead.
        NotifyHandlers(FunctionTypeId::Select, entry->GetBindingKind(), 0, entry);
    }
    ClearSelectionList();
}

CKeyPressHndlr* AddToSelection(CKeyPressHndlr* handler) {
    if (handler == nullptr) {
        return nullptr;
    }
    CKeyPressHndlr* entry = handler;
    const int kind = handler->GetBindingKind();
    // A TRI key gives way to the first channel cell at its address that transmits on a named TRC.
    // Without such a cell the key itself is entered.
    if (handler->GetFunctionType() != FunctionTypeId::ChannelCell &&
        (kind == BIND_TRI || kind == BIND_TRI_RECEIVERS)) {
        CHandlerListMap& registry = ResourceRegistry();
        for (auto pos = registry.GetHeadPosition(handler->GetCircuitAddress()); pos;) {
            CKeyPressHndlr* cell = registry.GetNext(pos);
            if (cell != nullptr && cell->GetFunctionType() == FunctionTypeId::ChannelCell &&
                ChannelCellSelection().TransmitsOnNamedTrc(*cell)) {
                entry = cell;
                break;
            }
        }
    }
    // The duplicate test comes after the swap to a cell. A TRI key whose cell is already listed
    // therefore returns that cell and adds nothing.
    const int count = SelectionCount();
    for (int i = 0; i < count; ++i) {
        if (SelectionEntry(i) == entry) {
            return entry;
        }
    }
    SelectionList().Add(entry);
    return entry;
}

void LeaveSelection(CKeyPressHndlr* handler) {
    if (handler == nullptr) {
        return;
    }
    const uint16_t address = handler->GetCircuitAddress();
    uint16_t linked = CKeyPressHndlr::kNoAddress;
    const bool hasLinked = GetLinkedAddress(address, linked) != 0;
    // The index moves on when nothing was removed. After a removal the next entry has taken
    // position i, so it is looked at before going further, and the count is read again each time.
    for (int i = 0; i < SelectionCount();) {
        CKeyPressHndlr* entry = SelectionEntry(i);
        const uint16_t entryAddress =
            entry != nullptr ? entry->GetCircuitAddress() : CKeyPressHndlr::kNoAddress;
        if (entry == handler || entryAddress == address || (hasLinked && entryAddress == linked)) {
            SelectionList().Remove(entry);
        } else {
            ++i;
        }
    }
    if (handler->m_pFunctionData != nullptr && handler->GetKeyView() != nullptr) {
        if (State().lastSingleSelection == handler) {
            State().lastSingleSelection = nullptr;
        }
        return;
    }
    CKeyPressHndlr* replacement = nullptr;
    int subIndex = 0;
    CCardDef* card = handler->GetCard(&subIndex);
    if (card != nullptr && GetChannelSelectState(card, subIndex) != 0) {
        // The handler's own address is tried first, then the linked one. The handler may still be
        // registered and be the first found, so each result is compared with it to keep the
        // leaving handler from replacing itself.
        replacement = FirstSelectOrCell(address);
        if (replacement == handler) {
            replacement = nullptr;
        }
        if (replacement == nullptr && hasLinked) {
            replacement = FirstSelectOrCell(linked);
        }
        if (replacement == handler) {
            replacement = nullptr;
        }
        if (replacement != nullptr) {
            AddToSelection(replacement);
        }
    }
    // Moves on to the replacement, or to null when there is none, so the pointer does not keep
    // naming the handler that left.
    if (State().lastSingleSelection == handler) {
        State().lastSingleSelection = replacement;
    }
}

int CanSelect(int pressMode, CCardDef* card, int subIndex) {
    if (card == nullptr) {
        return 0;
    }
    if (!IsSimulSelectMode()) {
        // In single select the one refusal is a release on a channel already selected: pressMode 1
        // gives 1 there, pressMode 0 gives 0.
        return GetChannelSelectState(card, subIndex) == 0 || pressMode == 1 ? 1 : 0;
    }
    // The local busy test can show an operator message, so it is run for a press on a TRC and not
    // for a release.
    if (pressMode == 1 && card->GetCardType() == kCardTypeTrc) {
        return IsLocalBusyFree(card);
    }
    return 1;
}

int IsLocalBusyFree(CCardDef* card) {
    if (card == nullptr) {
        return 1;
    }
    // Channel keys include the current frequency, so the same card on another frequency does not
    // match.
    const uint16_t ownKey = CPositionState::MakeChannelKey(card, 0, CurrentFrequencyOf(card));
    CChannelKeyListMap& busy = ThePositionRuntime().LocalBusyMap();
    const int count = SelectionCount();
    for (int i = 0; i < count; ++i) {
        CKeyPressHndlr* entry = SelectionEntry(i);
        CCardDef* trc = entry != nullptr ? SelectionTransmitCard(*entry) : nullptr;
        if (trc == nullptr) {
            continue;
        }
        const uint16_t key = CPositionState::MakeChannelKey(trc, 0, CurrentFrequencyOf(trc));
        // The lists searched are those of the selected channels, looking for this card; the card's
        // own busy list is not read. The first match shows the message and ends the search.
        for (auto pos = busy.GetHeadPosition(key); pos;) {
            if (ChannelKeyOf(busy.GetNext(pos)) == ownKey) {
                ShowOperatorMessage(OperatorMessageId::LocalBusySelected);
                return 0;
            }
        }
    }
    return 1;
}

CKeyPressHndlr* FindSelectableHandler(uint16_t address) {
    CHandlerListMap& registry = ResourceRegistry();
    for (auto pos = registry.GetHeadPosition(address); pos;) {
        CKeyPressHndlr* handler = registry.GetNext(pos);
        // Unlike FirstSelectOrCell, this passes over handlers bound to channel cell control and
        // goes on to the next one at the address.
        if (handler != nullptr && IsSelectOrCell(*handler) &&
            handler->GetBindingKind() != BIND_CHANNEL_CELL_CONTROL) {
            return handler;
        }
    }
    return nullptr;
}

// The leading :: in the body picks the free function; without it the method would call itself
// without end.
void CSelectionControlHost::DeselectAll() {
    ::DeselectAll();
}
