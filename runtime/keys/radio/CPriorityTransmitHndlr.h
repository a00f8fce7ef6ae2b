#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Priority Transmit key: while it is on, this position's transmit, public
// address and alert commands carry the priority flag, and a public address
// path busy from another position no longer refuses a press. Every Priority
// Transmit key of the position shows the same state.
class CPriorityTransmitHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPriorityTransmitHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PriorityTransmit;

    CPriorityTransmitHndlr() = default;

    // Sets the position's priority-transmit flag to the key's state and
    // tells the other Priority Transmit keys.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Another Priority Transmit key changed: this key shows its state.
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;
};
