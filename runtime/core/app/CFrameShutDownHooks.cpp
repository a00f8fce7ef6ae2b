/*
 * Blocks the calling thread for the requested time during shut-down waits.
 */
#include "runtime/core/app/CFrameShutDownHooks.h"

#include <thread>

void CFrameShutDownHooks::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}
