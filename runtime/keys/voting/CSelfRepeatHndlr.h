#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/voting/CChannelSwitchHndlr.h"

// The Self Repeat key: turns a channel's self repeat on while latched
// (opcode 69, byte 1 on, 0 off); shown latched while the card reports it on.
class CSelfRepeatHndlr : public CChannelSwitchHndlr {
    DECLARE_SERIAL_CLASS(CSelfRepeatHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::SelfRepeat;

    CSelfRepeatHndlr();

    void SendSelfRepeat(uint16_t address, int on) { SendSwitch(address, on); }
};
