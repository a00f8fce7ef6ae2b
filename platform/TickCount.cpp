/*
 * Supplies a 32-bit millisecond count from a replaceable source or, when none is set, from the
 * steady clock; one mutex keeps the source from being swapped during a call.
 */
#include "platform/TickCount.h"

#include <chrono>
#include <mutex>

namespace {
std::mutex g_tickLock;
std::function<uint32_t()> g_source;
}  // namespace

uint32_t GetTickCount32() {
    {
        std::lock_guard guard(g_tickLock);
        if (g_source) {
            // Runs with g_tickLock held, so the source must not call GetTickCount32 or
            // SetTickSource itself.
            return g_source();
        }
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickSource(std::function<uint32_t()> source) {
    std::lock_guard guard(g_tickLock);
    g_source = std::move(source);
}

uint32_t TickDiff(uint32_t start, uint32_t now) {
    return now >= start ? now - start : now - start - 1;
}
