#include "runtime/keys/takeover/CTakeoverHost.h"

#include <atomic>

namespace {
std::atomic<CTakeoverHost*> g_services{nullptr};
}  // namespace

CTakeoverHost* TheTakeoverHost() {
    return g_services.load();
}

void InstallTakeoverHost(CTakeoverHost* services) {
    g_services.store(services);
}
