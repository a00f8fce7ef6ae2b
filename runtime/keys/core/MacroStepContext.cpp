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

CMacroStepState& State() {
    return ThePositionRuntime().Part<CMacroStepState>();
}

}  // namespace

const COpfnMacro* CurrentMacroStep() {
    return State().step;
}

CMacroStepScope::CMacroStepScope(const COpfnMacro* step) : m_pPrevious(State().step) {
    State().step = step;
}

CMacroStepScope::~CMacroStepScope() {
    State().step = m_pPrevious;
    if (m_pPrevious == nullptr) {
        State().stopped = false;  // the outermost run is over
    }
}

void StopMacroRun() {
    if (State().step != nullptr) {
        State().stopped = true;
    }
}

bool IsMacroRunStopped() {
    return State().stopped;
}
