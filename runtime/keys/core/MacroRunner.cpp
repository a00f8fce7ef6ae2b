/*
 * Presses and releases macro steps by calling their handlers directly, without a key view, canvas
 * or pointer. RunSteps walks the array and hands the macro key to the last step alone; RunStep
 * makes the press, decides whether a release follows, and offers both to the pending mode first. A
 * negative result from a step ends the whole run.
 */
#include "runtime/keys/core/MacroRunner.h"

#include "model/CData.h"
#include "model/functions/COpfnMacroArray.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/MacroStepContext.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/core/PendingModeFunction.h"

namespace {

CKeyPressHndlr* PendingHandler() {
    CRtFunction* pending = GetPendingModeFunction();
    return pending != nullptr ? pending->GetHandler() : nullptr;
}

// The macro is gone when its token was given and has expired; a run
// stopped because the program leaves ends as if it had gone.
bool Gone(const std::weak_ptr<void>* alive) {
    return (alive != nullptr && alive->expired()) || IsMacroRunStopped();
}

}  // namespace

int RunStep(CKeyPressHndlr& handler, CKeyPressHndlr* macroKey, COpfnMacro& step,
            const std::weak_ptr<void>* alive) {
    if (handler.m_pFunctionData == nullptr) {
        return 0;
    }
    const CMacroStepScope scope(&step);
    CRtFunction* key = handler.GetRtFunction();
    const bool cellControl = handler.GetBindingKind() == BIND_CHANNEL_CELL_CONTROL;
    bool latching = false;
    bool taken = false;
    if (CKeyPressHndlr* pending = PendingHandler();
        pending != nullptr && pending->OnOtherKey(key, 1, nullptr, 0)) {
        taken = true;
    } else {
        // An enabled handler gets -1 and no release from this run; a channel cell control gets a
        // plain 1 and no release either.
        latching = handler.IsEnabled() == 1 && !cellControl;
        int code = latching ? -1 : 1;
        if (handler.CanPress(code) == 0) {
            return -1;
        }
        handler.OnKey(nullptr, code, nullptr, 0);
    }
    // The press may have destroyed the macro and its handlers, so nothing but locals may be used
    // until this check has passed.
    if (Gone(alive)) {
        return -1;
    }
    if (cellControl || latching || taken) {
        return 0;
    }
    // Looked up afresh, because the press itself may have set or cleared the pending mode.
    if (CKeyPressHndlr* pending = PendingHandler();
        pending != nullptr && pending->OnOtherKey(key, 0, nullptr, 0)) {
        return 1;
    }
    int code = 0;
    if (handler.CanPress(code) == 0) {
        return -1;
    }
    // The release was accepted but is not sent: the step stays down and the macro key takes over
    // the pending mode.
    if (macroKey != nullptr) {
        SetPendingModeFunction(macroKey->GetRtFunction());
        return 0;
    }
    handler.OnKey(nullptr, 0, nullptr, 0);
    return 1;
}

int RunSteps(COpfnMacroArray& steps, CKeyPressHndlr* macroKey, const std::weak_ptr<void>* alive) {
    const size_t count = steps.GetSize();
    for (size_t i = 0; i < count; ++i) {
        COpfnMacro* step = steps.GetAt(i);
        if (step == nullptr) {
            continue;
        }
        CKeyPressHndlr* handler = GetStepHandler(*step);
        if (handler == nullptr) {
            return -1;
        }
        const bool last = i + 1 == count;
        if (RunStep(*handler, last ? macroKey : nullptr, *step, alive) < 0) {
            return -1;
        }
        if (last && macroKey != nullptr) {
            // With three steps and a macro key this gives 2; without a macro key the loop runs out
            // and gives 3.
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(count);
}
