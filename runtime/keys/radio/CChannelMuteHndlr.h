#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;

// Mutes (mute level byte = the channel's mute level) or unmutes (its stored
// volume level) a channel at this position for the handler: the level is
// kept as the handler's mute level; with send the level command (opcode 81
// to the own position, the channel's selected flag) goes out and the
// channel's muted flag follows, saving the local volumes.
void ApplyChannelMute(CKeyPressHndlr& handler, CCardDef* card, int subIndex, bool mute, bool send);

// One press on a channel that toggles its mute for the handler: a muted
// channel is unmuted; a selected one is refused with operator message 350
// (0 returned, nothing changes); any other is muted. The level goes out as
// ApplyChannelMute sends it, then the channel's keys hear event 17 (the
// handler's mute level, the muted flag) from the handler. 1 when done.
int ToggleChannelMute(CKeyPressHndlr& handler, CCardDef* card, int subIndex, uint16_t address);

// The Channel Mute key: lowers its channel's audio at this position by the
// channel's Position Mute setting while on. A selected channel cannot be
// muted (operator message 350). Bound to "channel cell control", a press
// starts a mode in which the next channel cell pressed is muted or unmuted.
class CChannelMuteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelMuteHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChannelMute;

    CChannelMuteHndlr() = default;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnChannelKey(CRtFunction* other, int event) override;
    // Another key of the channel muted or unmuted it (event 17): the key
    // follows; a volume key's unmute (event 21, state 1) or a select
    // (event 47) shows it released.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
};
