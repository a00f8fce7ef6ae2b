/*
 * Holds one process-wide pointer, not owned, to the installed key handler host and forwards
 * notifications to it. With none installed, calls do nothing and a result is 0.
 */
#include "runtime/core/app/CKeyHandlerHost.h"

#include <atomic>

namespace {
std::atomic<CKeyHandlerHost*> g_services{nullptr};
}  // namespace

CKeyHandlerHost* TheKeyHandlerHost() {
    return g_services.load(std::memory_order_acquire);
}

// Release pairs with the acquire load above: a thread that sees the pointer also sees the object
// built before it.
void InstallKeyHandlerHost(CKeyHandlerHost* services) {
    g_services.store(services, std::memory_order_release);
}

intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) {
    CKeyHandlerHost* services = TheKeyHandlerHost();
    return services == nullptr ? 0 : services->NotifyHandlers(functionType, first, second, source);
}

void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second, const void* source) {
    if (CKeyHandlerHost* services = TheKeyHandlerHost()) {
        services->NotifyByResource(resource, event, first, second, source);
    }
}
