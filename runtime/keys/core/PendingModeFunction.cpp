/*
 * Routes reads and writes of one pending function pointer to the installed application object or,
 * without one, to a local field in the position runtime. Callers use the same two functions either
 * way.
 */
#include "runtime/keys/core/PendingModeFunction.h"

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"

namespace {

// Kept in the position runtime. A reset forgets the pending function the
// key layer keeps; an installed keeper stays.
struct CPendingModeState : CRuntimePart {
    CKelvoNTApp* keeper = nullptr;
    CRtFunction* pending = nullptr;
    void Reset() override { pending = nullptr; }
};

CPendingModeState& PendingModeState() {
    return ThePositionRuntime().Part<CPendingModeState>();
}

}  // namespace

CRtFunction* GetPendingModeFunction() {
    return PendingModeState().keeper != nullptr ? PendingModeState().keeper->GetModalKeyFunction()
                                                : PendingModeState().pending;
}

void SetPendingModeFunction(CRtFunction* function) {
    if (PendingModeState().keeper != nullptr) {
        PendingModeState().keeper->SetModalKeyFunction(function);
    } else {
        PendingModeState().pending = function;
    }
}

void InstallPendingModeKeeper(CKelvoNTApp* app) {
    // Read before the keeper changes: afterwards the getter would ask the new keeper, and the
    // function held until now would not move over.
    CRtFunction* pending = GetPendingModeFunction();
    PendingModeState().keeper = app;
    PendingModeState().pending = nullptr;
    SetPendingModeFunction(pending);
}
