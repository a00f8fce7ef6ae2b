/*
 * Both functions pass straight to the one position runtime, which owns the state.
 */
#include "runtime/core/app/RuntimeGlobals.h"

#include "runtime/core/app/CPositionRuntime.h"

CPositionState& ThePositionState() {
    return ThePositionRuntime().PositionState();
}

void ResetRuntimeGlobals() {
    ThePositionRuntime().ResetGlobals();
}
