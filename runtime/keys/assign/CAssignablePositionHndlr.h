#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Assignable Position key: chooses the position whose channel
// assignments the place holder keys show and edit (its bound PIC card, or
// the own position for a key bound to the local position). The key of the
// chosen position stays latched.
class CAssignablePositionHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAssignablePositionHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AssignablePosition;

    // Presses of a key with a usable card (or of the local-position key)
    // pass; releases are refused; without a card message 2 on a press.
    int CanPress(int& event) override;
    // Press (1) or macro press (-1): chooses the position, lets the other
    // position keys follow and shows its assignments on the place holders.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Event 5 from another key: latched when the chosen position is this
    // key's card, else released.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    // The card index of the position this key chooses; 0xFFFF when none.
    uint16_t GetKeyPosition();
};
