#include "runtime/keys/core/MacroStepContext.h"

#include "runtime/core/app/CPositionRuntime.h"

namespace {

struct CMacroStepState : CRuntimePart {
    const COpfnMacro* step = nullptr;
    void Reset() override { step = nullptr; }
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
}
