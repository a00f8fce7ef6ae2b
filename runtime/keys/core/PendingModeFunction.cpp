#include "runtime/keys/core/PendingModeFunction.h"

#include "runtime/core/app/CKelvoNTApp.h"

namespace {
CKelvoNTApp* g_keeper = nullptr;
CRtFunction* g_pending = nullptr;
}  // namespace

CRtFunction* GetPendingModeFunction() {
    return g_keeper != nullptr ? g_keeper->GetModalKeyFunction() : g_pending;
}

void SetPendingModeFunction(CRtFunction* function) {
    if (g_keeper != nullptr) {
        g_keeper->SetModalKeyFunction(function);
    } else {
        g_pending = function;
    }
}

void InstallPendingModeKeeper(CKelvoNTApp* app) {
    CRtFunction* pending = GetPendingModeFunction();
    g_keeper = app;
    g_pending = nullptr;
    SetPendingModeFunction(pending);
}
