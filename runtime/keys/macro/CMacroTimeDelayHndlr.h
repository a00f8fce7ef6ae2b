#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Macro Time Delay step: waits its delay (at least one 100 ms pass)
// while the screens stay alive. Only a press made by a macro step waits. An
// exit of the program during the wait ends it and the macro's run.
class CMacroTimeDelayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CMacroTimeDelayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::MacroTimeDelay;
    static constexpr int kPassMs = 100;
    // The exit code the program's exit is passed on with when it comes
    // during a wait.
    static constexpr int kExitDuringWait = -1;

    // The wait pumps the program's events: what they do may destroy this
    // handler (the macro's key goes), so nothing of it is touched after the
    // first pass.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
