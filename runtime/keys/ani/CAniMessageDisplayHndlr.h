#pragma once

#include <cstdint>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The ANI Message Display key of a TRC channel: lists the received unit ids,
// either the emergencies or the ordinary calls (its display kind), with the
// columns its flags choose. An emergency display drops the rows of an
// acknowledged caller and acknowledges its selected row for the Emergency
// Message Clear key (opcode 92 to every position).
class CAniMessageDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAniMessageDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AniMessageDisplay;

    // Event 82: sub (value) 0 a new id (state = emergency flag), 1 an
    // acknowledged caller (source text), 2 the clear key was pressed.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
};

// The emergency-acknowledged command: opcode 92 to every position, 34
// bytes: the channel card address high then low byte, the caller text
// zero-padded to 32 bytes.
void SendEmergencyAcknowledged(CFunctionHndlr& sender, uint16_t cardAddress, std::string_view caller);
