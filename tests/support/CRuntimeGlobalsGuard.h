#pragma once

#include "runtime/core/app/CKeyHandlerHost.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/support/CInstalledService.h"

// Starts a test with the program's card table empty and every runtime
// global (position state, busy maps, handler tables, volumes, assignments,
// patch groups) as at first use, and leaves them so for the next test, also
// when an assertion ends this one early. No worker may run across either end.
class CRuntimeGlobalsGuard {
public:
    CRuntimeGlobalsGuard() { Reset(); }
    ~CRuntimeGlobalsGuard() { Reset(); }
    CRuntimeGlobalsGuard(const CRuntimeGlobalsGuard&) = delete;
    CRuntimeGlobalsGuard& operator=(const CRuntimeGlobalsGuard&) = delete;

private:
    static void Reset() {
        TheCardTable().Clear();
        ResetRuntimeGlobals();
    }
};

using CKeyHandlerHostGuard = CInstalledService<CKeyHandlerHost, &TheKeyHandlerHost, &InstallKeyHandlerHost>;
