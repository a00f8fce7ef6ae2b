/*
 * Default wait for shut-down steps: blocks the calling thread.
 */
#include "runtime/core/app/CFrameShutDownHost.h"

#include <thread>

void CFrameShutDownHost::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}
