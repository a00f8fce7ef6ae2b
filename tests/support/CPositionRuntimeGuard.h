#pragma once

#include "runtime/core/app/CKeyHandlerHost.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "tests/support/CInstalledService.h"

// Starts a test with the whole running position as built (card table empty,
// position state, busy maps, handler tables, volumes, assignments, patch
// groups anew, and every piece the key layers keep in the runtime reset),
// and leaves it so for the next test, also when an assertion ends this one
// early. Installed services stay as they are (their own guards put them
// back). No worker may run across either end.
class CPositionRuntimeGuard {
public:
    CPositionRuntimeGuard() { ThePositionRuntime().Reset(); }
    ~CPositionRuntimeGuard() { ThePositionRuntime().Reset(); }
    CPositionRuntimeGuard(const CPositionRuntimeGuard&) = delete;
    CPositionRuntimeGuard& operator=(const CPositionRuntimeGuard&) = delete;
};

using CKeyHandlerHostGuard = CInstalledService<CKeyHandlerHost, &TheKeyHandlerHost, &InstallKeyHandlerHost>;
