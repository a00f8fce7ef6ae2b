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

CPendingModeState& State() {
    return ThePositionRuntime().Part<CPendingModeState>();
}

}  // namespace

CRtFunction* GetPendingModeFunction() {
    return State().keeper != nullptr ? State().keeper->GetModalKeyFunction() : State().pending;
}

void SetPendingModeFunction(CRtFunction* function) {
    if (State().keeper != nullptr) {
        State().keeper->SetModalKeyFunction(function);
    } else {
        State().pending = function;
    }
}

void InstallPendingModeKeeper(CKelvoNTApp* app) {
    CRtFunction* pending = GetPendingModeFunction();
    State().keeper = app;
    State().pending = nullptr;
    SetPendingModeFunction(pending);
}
