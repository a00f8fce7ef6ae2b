#pragma once

#include <atomic>

#include "runtime/core/app/CPositionRuntime.h"

// Whether the position's simultaneous select is on (several channels
// selected at once), kept in the position runtime: the channel select keys
// set it on the main thread, and the background diagnostics read it when a
// redundant card takes over a channel selected here.
struct CSimulSelectState : CRuntimePart {
    std::atomic<bool> on{false};
    void Reset() override { on.store(false); }
};
