#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/voting/CChannelSwitchHndlr.h"

// The Repeater Disable key: turns a channel's repeater off while latched
// (opcode 68, byte 0 disables, 1 enables); shown latched while the card
// reports its repeater off.
class CRepeaterDisableHndlr : public CChannelSwitchHndlr {
    DECLARE_SERIAL_CLASS(CRepeaterDisableHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::RepeaterDisable;

    CRepeaterDisableHndlr();

    // Disables (on 1) or enables (on 0) the repeater of the channel card.
    void SendRepeaterDisable(uint16_t address, int on) { SendSwitch(address, on); }
};
