/*
 * Pairs release increments with acquire loads of one shared counter, whose value itself is never
 * used.
 */
#include "runtime/core/app/CPostedEventFence.h"

#include <atomic>
#include <cstdint>

namespace {

std::atomic<uint64_t> g_published{0};

}  // namespace

void CPostedEventFence::Publish() {
    g_published.fetch_add(1, std::memory_order_release);
}

void CPostedEventFence::Take() {
    static_cast<void>(g_published.load(std::memory_order_acquire));
}
