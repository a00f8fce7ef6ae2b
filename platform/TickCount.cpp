#include "platform/TickCount.h"

#include <atomic>
#include <chrono>

namespace {

const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
std::atomic<uint32_t (*)()> g_source{nullptr};

}  // namespace

uint32_t GetTickCount() {
    if (auto* source = g_source.load()) {
        return source();
    }
    const auto elapsed = std::chrono::steady_clock::now() - g_start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SetTickCountSource(uint32_t (*source)()) {
    g_source.store(source);
}
