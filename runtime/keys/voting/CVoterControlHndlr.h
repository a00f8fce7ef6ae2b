#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Voter Control key: a press starts a mode in which the next Voter Cell
// key pressed takes this key's action (select, disable, normal) in place of
// its own; any other key ends the mode.
class CVoterControlHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CVoterControlHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::VoterControl;

    CVoterControlHndlr() = default;

    // Always 1.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
};
