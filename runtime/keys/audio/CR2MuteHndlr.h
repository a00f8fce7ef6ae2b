#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/keys/voting/CChannelSwitchHndlr.h"

// The R2 Mute key: switches the R2 mute of its channel, of every selected
// channel, or (bound to channel cell control) of the next channel cell key
// pressed, which toggles. The key follows the card's report (event 44), not
// the press. It works as the other channel switch keys (Repeater Disable,
// Self Repeat) but checks the card before it sends. Main thread only.
class CR2MuteHndlr : public CChannelSwitchHndlr {
    DECLARE_SERIAL_CLASS(CR2MuteHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::R2Mute;
    static constexpr int kEventR2Mute = StatusEvent::R2Mute;

    CR2MuteHndlr();

    // The R2 mute command: opcode 67 to the channel card's address (sub-index
    // 0), sub-type 0, one byte: 1 on, 0 off. Message 6 for a card the table
    // does not hold, 103 for a card without the R2 Mute option; then nothing
    // is sent. 1 when sent.
    int SendR2Mute(uint16_t address, int on);
    // Every switch command of the key goes through SendR2Mute's checks.
    int SendSwitch(uint16_t address, int pressed) override;
};
