#include "runtime/core/app/RuntimeGlobals.h"

#include "runtime/core/app/CPositionRuntime.h"

CPositionState& ThePositionState() {
    return ThePositionRuntime().PositionState();
}

CPositionStores& ThePositionStores() {
    return ThePositionState();
}

void ResetRuntimeGlobals() {
    ThePositionRuntime().ResetGlobals();
}
