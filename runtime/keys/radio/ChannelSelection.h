#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/keys/core/CUdpControlHost.h"
#include "runtime/keys/core/ChannelChecks.h"

class CCardArray;
class CCardDef;
class CKeyPressHndlr;

// The channels selected at this position: the Select and Channel Cell key
// handlers in order of selection, whether several may be selected at once,
// and the operations that change the selection. Main thread only; the
// channels' own selected flags live in their runtime cards.

// Most channels selected at once in simultaneous select.
inline constexpr int kMaxSimulSelections = 8;
// Operator messages of the selection.

// The selected channels' handlers (1024 slots, in order of selection).
CCardArray& SelectionList();
// 0 single select (one channel at most), 1 simultaneous select (up to 8);
// the mode itself is the one SetSimulSelectMode of the channel checks keeps.
int SimulSelectMode();
// The handler selected when simultaneous select (or a select group) took
// over; selected again when simultaneous select is switched off.
CKeyPressHndlr* LastSingleSelection();
void SetLastSingleSelection(CKeyPressHndlr* handler);
// Empties the list, single select, no last selection (start-up and tests).
void ResetSelectionState();

// The handler at index i of the list; null past the last entry.
CKeyPressHndlr* SelectionEntry(int index);
// How many entries the list holds.
int SelectionCount();

// Unselects every selected channel (level, select command and the key
// notifications for each, in order) and empties the list.
void DeselectAll();
// Enters the handler (or, for a TRI key, the channel cell that transmits on
// a named TRC for that receiver) once; returns the entry.
CKeyPressHndlr* AddToSelection(CKeyPressHndlr* handler);
// Takes the handler's channel (and the same circuit on the redundant card)
// out of the list. A handler without a key view leaves a still-selected
// channel to the first Select or Channel Cell key of that channel.
void LeaveSelection(CKeyPressHndlr* handler);
// Sends the channel's listen level to the own position: opcode 81, 4 bytes:
// sub-index << 4, card index, level, flag.
void SendChannelLevel(uint16_t address, uint8_t level, uint8_t flag);
// 1 when the channel may be selected now by a press (mode 1) or release.
int CanSelect(int pressMode, CCardDef* card, int subIndex);
// 0 (after operator message 520) when a selected channel lists this TRC in
// its local busy list; else 1.
int IsLocalBusyFree(CCardDef* card);
// The first Select or Channel Cell handler of the circuit address that is
// not bound to "channel cell control"; null when none.
CKeyPressHndlr* FindSelectableHandler(uint16_t address);

// The select event (1012) of the local control socket: the owner of the
// socket installs a sink; none installed sends nothing.
using SelectEventSink = std::function<void(std::string_view lineName, int selected, int simulMode)>;
void SetSelectEventSink(SelectEventSink sink);
void SendSelectEvent(std::string_view lineName, int selected, int simulMode);

// What a channel cell adds to a selection (its transmit card for a TRI, its
// Xmit Frequency and burst setting), answered by the channel cell handlers.
class CChannelCellSelection {
public:
    virtual ~CChannelCellSelection() = default;
    // The cell's transmit TRC when the cell's card is a TRI; null when none.
    virtual CCardDef* TransmitCard(CKeyPressHndlr& /*cell*/) { return nullptr; }
    // The cell was selected with this transmit TRC: frequency and burst.
    virtual void ApplyTransmitSettings(CKeyPressHndlr& /*cell*/, CCardDef& /*trc*/) {}
    // The cell's transmit channel is a named TRC (Xmit channel kind 2).
    virtual bool TransmitsOnNamedTrc(CKeyPressHndlr& /*cell*/) { return false; }
};
// The channel cells' answers (CChannelCellHndlr).
CChannelCellSelection& ChannelCellSelection();
// The transmit TRC of a selected entry: its own card when that is a TRC,
// a channel cell's transmit card for a TRI; null when none.
CCardDef* SelectionTransmitCard(CKeyPressHndlr& entry);

// The local control socket's request to unselect every channel.
class CSelectionControlHost : public CUdpControlHost {
public:
    void DeselectAll() override;
};
