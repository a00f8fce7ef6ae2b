#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The ANI Voted Select key of a TRC channel: acknowledges the oldest entry
// of the channel's ANI Voted Displays and names its caller on status
// line 1.
class CAniVotedSelectHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAniVotedSelectHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AniVotedSelect;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Event 102, sub 0: the entry just acknowledged (value form of 101).
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
};
