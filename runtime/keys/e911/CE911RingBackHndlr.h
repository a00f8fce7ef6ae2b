#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The E911 Call Ring Back key: rings back the caller shown by its group's
// ANI display key, or the dropped call selected in its group's call queue
// display key, as its ring-back type says. Refused while the position has
// a line on line.
class CE911RingBackHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911RingBackHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911CallRingBack;
    // The event both display keys take, with the group as value and the
    // key's function data as source.
    static constexpr int kEventRingBack = PhoneEvent::RingBack;
    static constexpr int kAniDisplayType = 133;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};
