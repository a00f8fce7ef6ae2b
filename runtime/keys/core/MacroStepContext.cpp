/*
 * Keeps the running macro step and a stop flag in one part of the position runtime, shared by the
 * step runner and the handlers it runs. Scopes save and restore the step like a stack, and the
 * outermost one clears the flag.
 */
#include "runtime/keys/core/MacroStepContext.h"

#include "runtime/core/app/CPositionRuntime.h"

namespace {

struct CMacroStepState : CRuntimePart {
    const COpfnMacro* step = nullptr;
    bool stopped = false;
    void Reset() override {
        step = nullptr;
        stopped = false;
    }
};

CMacroStepState& MacroStepState() {
    return ThePositionRuntime().Part<CMacroStepState>();
}

}  // namespace

const COpfnMacro* CurrentMacroStep() {
    return MacroStepState().step;
}

CMacroStepScope::CMacroStepScope(const COpfnMacro* step) : m_pPrevious(MacroStepState().step) {
    MacroStepState().step = step;
}

CMacroStepScope::~CMacroStepScope() {
    MacroStepState().step = m_pPrevious;
    if (m_pPrevious == nullptr) {
        MacroStepState().stopped = false;  // the outermost run is over
    }
}

void StopMacroRun() {
    // With no step running, no scope would be there to clear the flag, and it would end the next
    // run after its first press.
    if (MacroStepState().step != nullptr) {
        MacroStepState().stopped = true;
    }
}

bool IsMacroRunStopped() {
    return MacroStepState().stopped;
}
