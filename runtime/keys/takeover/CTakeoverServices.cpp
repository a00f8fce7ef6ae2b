/*
 * Keeps one process-wide pointer in an atomic, so one thread may install it while others read it.
 */
#include "runtime/keys/takeover/CTakeoverServices.h"

#include <atomic>

namespace {
std::atomic<CTakeoverServices*> g_services{nullptr};
}  // namespace

CTakeoverServices* TheTakeoverServices() {
    return g_services.load();
}

void InstallTakeoverServices(CTakeoverServices* services) {
    g_services.store(services);
}
