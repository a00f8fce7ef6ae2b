/*
 * Selects and unselects channels, and keeps the selection list, the card's select state, the
 * listen level and the other keys in step. SelectChannel does this work for a Select key, for a
 * channel cell or for callers without a Select key, and the source it passes on decides which key
 * ignores the notification. A key with its own channel is checked in CanPress and acts in OnKey. A
 * key bound to channel cell control starts a mode in OnKey instead, and OnOtherKey then acts on
 * the keys pressed next until EndMode is called.
 */
#include "runtime/keys/radio/CSelectHndlr.h"

#include "model/CCardArray.h"
#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/radio/ChannelSelection.h"

IMPLEMENT_SERIAL_CLASS(CSelectHndlr, CKeyPressHndlr, 0)

namespace {
constexpr uint8_t kLevelSelected = 15;

// The order matters: the command is announced first, then the card's state is set, because the
// level packet reads that state back. The keys are notified last, when list, state and level are
// settled. A null card changes nothing, not even the list.
void SelectChannel(CKeyPressHndlr* owner, CCardDef* card, int subIndex, int select, const void* source) {
    if (card == nullptr) {
        return;
    }
    const uint16_t address = CardSubAddress(card->m_card, subIndex);
    SendCardPacket(AnnounceSelectCommand(address, select));
    SetChannelSelectState(select, card, subIndex);
    uint8_t level = kLevelSelected;
    if (select != 0) {
        AddToSelection(owner);
        // A channel cell brings its own transmit settings. They go to the channel's card if that
        // is a TRC, otherwise to the transmit card assigned to the cell; without one they are
        // skipped.
        if (owner != nullptr && owner->GetFunctionType() == FunctionTypeId::ChannelCell) {
            CCardDef* trc =
                card->GetCardType() == kCardTypeTrc ? card : ChannelCellSelection().TransmitCard(*owner);
            if (trc != nullptr) {
                ChannelCellSelection().ApplyTransmitSettings(*owner, *trc);
            }
        }
    } else {
        LeaveSelection(owner);
        // A selected channel is sent level 15, an unselected one returns to its own volume level.
        level = GetChannelVolumeLevel(card, subIndex);
    }
    SendChannelLevel(address, level, static_cast<uint8_t>(GetChannelSelectState(card, subIndex)));
    SetChannelMuted(0, card, subIndex);
    NotifyByResource(address, FunctionTypeId::Select, address, select, source);
    NotifyHandlers(FunctionTypeId::AudioDistribution, 2, 0, nullptr);
}

}  // namespace

CCardPacket AnnounceSelectCommand(uint16_t address, int select) {
    // Address 0x0207 means sub-index 2 on card 7. Selecting it in simultaneous select gives the
    // data bytes 0x20, 0x07 and 3; unselecting it there gives flags 1.
    const int subIndex = (address >> 8) & 0x0F;
    if (CCardDef* card = TheCardTable().GetCard(address & 0xFF)) {
        SendSelectEvent(card->GetLineName(subIndex), select, SimulSelectMode());
    }
    return OwnCardPacket(ThePositionState().GetOwnAddress(), CardOp::Select, 0,
                         {static_cast<uint8_t>(subIndex << 4), static_cast<uint8_t>(address & 0xFF),
                          static_cast<uint8_t>((SimulSelectMode() != 0 ? 1 : 0) | (select != 0 ? 2 : 0))});
}

void SelectChannelFor(CKeyPressHndlr* owner, CCardDef* card, int subIndex, int select) {
    // The source is the address of a shared marker, which equals no key's this pointer, so
    // OnNotify filters out no Select key.
    SelectChannel(owner, card, subIndex, select, &kNoKeySource);
}

CSelectHndlr::CSelectHndlr() = default;

CSelectHndlr::~CSelectHndlr() {
    // The shared pointer would otherwise still refer to this key after it is destroyed.
    if (LastSingleSelection() == this) {
        SetLastSingleSelection(nullptr);
    }
    // A selector without function data is bound to no channel: only an
    // entry of its own may go, never the channels of other keys.
    if (m_pFunctionData == nullptr) {
        SelectionList().Remove(this);
        return;
    }
    LeaveSelection(this);
}

int CSelectHndlr::PrepareCommand(int address, int select) {
    TakePacket(AnnounceSelectCommand(static_cast<uint16_t>(address), select));
    return 1;
}

void CSelectHndlr::SelectFromHandler(CKeyPressHndlr* owner, CCardDef* card, int subIndex, int select) {
    SelectChannel(owner, card, subIndex, select, this);
}

int CSelectHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    const int kind = GetBindingKind();
    // These two bindings skip the limit and channel checks below; for channel cell control,
    // OnOtherKey checks the limit when a cell is pressed.
    if (kind == BIND_CHANNEL_CELL_CONTROL || kind == BIND_ASSIGNABLE) {
        return 1;
    }
    // Event is a reference, so the caller also sees the -1 turned into an ordinary press.
    if (event == -1) {
        event = 1;
    }
    int subIndex = 0;
    CCardDef* card = GetCard(&subIndex);
    // The on flag alone can be stale (a key whose channel was unselected
    // from elsewhere keeps it), so a press of a key whose channel is not
    // selected also counts as a new channel.
    const bool adds = GetOnFlag() == 0 || card == nullptr || GetChannelSelectState(card, subIndex) == 0;
    // At the limit, a press that adds a channel is refused, while a key that is on and whose
    // channel is selected still passes.
    if (SimulSelectMode() != 0 && SelectionCount() >= kMaxSimulSelections && event == 1 && adds) {
        ShowOperatorMessage(OperatorMessageId::TooManySelected);
        return 0;
    }
    return CanSelect(event, card, subIndex);
}

int CSelectHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        // No channel is selected yet: this press starts the mode and OnOtherKey does the
        // selecting.
        BeginChannelKeyMode(FunctionTypeId::Select, event);
        return 1;
    }
    int subIndex = 0;
    CCardDef* card = GetCard(&subIndex);
    // Checked again although CanPress did so, since OnKey can be reached without it. On refusal
    // the key is set back to off, undoing the state the base class has just given it.
    if (CanSelect(event, card, subIndex) == 0) {
        SetKeyState(0, dc, 1);
        return 1;
    }
    if (event == 1) {
        // Single select clears the list before adding, since clearing afterwards would remove the
        // new channel too.
        if (SimulSelectMode() == 0) {
            DeselectAll();
        }
        SelectFromHandler(this, card, subIndex, 1);
    } else if (event == 0) {
        SelectFromHandler(this, card, subIndex, 0);
    }
    return 1;
}

int CSelectHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (event == 3 || other == nullptr) {
        return 0;
    }
    // The mode key's own release ends the mode; its other events leave it running.
    if (other == GetRtFunction()) {
        if (event == 0) {
            EndMode(FunctionTypeId::Select, 0, this);
        }
        return 0;
    }
    if (event != 1) {
        return 0;
    }
    CKeyPressHndlr* handler = other->GetHandler();
    const int type = handler != nullptr ? handler->GetFunctionType() : 0;
    // Every press of a channel cell returns 1 from here, even when it has no card or is refused.
    // Presses of other keys return 0.
    if (type == FunctionTypeId::ChannelCell) {
        int subIndex = 0;
        CCardDef* card = handler->GetCard(&subIndex);
        if (card == nullptr) {
            return 1;
        }
        // Pressing a selected cell unselects it in simultaneous select and the mode goes on. In
        // single select the channel stays selected and just the mode ends.
        if (GetChannelSelectState(card, subIndex) != 0) {
            if (SimulSelectMode() != 0) {
                SelectFromHandler(handler, card, subIndex, 0);
            } else {
                EndMode(FunctionTypeId::Select, 0, this);
            }
            return 1;
        }
        if (SimulSelectMode() != 0) {
            if (SelectionCount() >= kMaxSimulSelections) {
                ShowOperatorMessage(OperatorMessageId::TooManySelected);
                return 1;
            }
            CCardDef* trc =
                card->GetCardType() == kCardTypeTrc ? card : ChannelCellSelection().TransmitCard(*handler);
            // The check is made on the TRC at sub-index 0, not on the pressed channel. A cell
            // without a TRC skips it and is selected directly.
            if (trc != nullptr && CanSelect(1, trc, 0) == 0) {
                return 1;
            }
            SelectFromHandler(handler, card, subIndex, 1);
            return 1;
        }
        // Single select replaces the old channel and ends the mode after one cell, whereas
        // simultaneous select keeps collecting.
        DeselectAll();
        SelectFromHandler(handler, card, subIndex, 1);
        EndMode(FunctionTypeId::Select, 0, this);
        return 1;
    }
    // In simultaneous select, a Select key with its own channel adds to the same list, so its
    // press leaves the mode running. Presses of other key types end it.
    if (type == FunctionTypeId::Select && handler->GetBindingKind() != BIND_CHANNEL_CELL_CONTROL &&
        SimulSelectMode() != 0) {
        return 0;
    }
    (void)dc;
    (void)value;
    EndMode(FunctionTypeId::Select, 0, this);
    return 0;
}

int CSelectHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) {
    if (source == this || functionType != FunctionTypeId::Select) {
        return 0;
    }
    const auto value = static_cast<uint32_t>(state);
    // For a channel key the binding kind is the channel address SelectChannel notifies with, so
    // keys of other channels drop out here.
    if (bindingKind != GetBindingKind()) {
        return 0;
    }
    // The low 16 bits carry the on state and the high 16 bits the cause: 0x00350001 is on, caused
    // by 53. A plain select has 0 in the high word and stops after the key state is updated.
    m_nOn = static_cast<int>(value & 0xFFFF);
    SetKeyState(m_nOn, nullptr, 1);
    // Simultaneous select switched on or off (53 in the high word): the
    // Select keys bound to "channel cell control" take the pending mode,
    // when no other key holds it, and give up their own.
    if ((value >> 16) == static_cast<uint32_t>(FunctionTypeId::SimulSelect) &&
        bindingKind == BIND_CHANNEL_CELL_CONTROL) {
        if (m_nOn == 1) {
            if (GetPendingModeFunction() == nullptr) {
                SetPendingModeFunction(GetRtFunction());
            }
        } else if (GetPendingModeFunction() == GetRtFunction()) {
            SetPendingModeFunction(nullptr);
        }
    }
    return 0;
}
