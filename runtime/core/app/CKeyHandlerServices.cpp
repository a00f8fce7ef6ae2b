/*
 * Forwards notifications to the installed key handler services through one atomic, non-owning
 * pointer. Installing null turns forwarding off again, with 0 as the result.
 */
#include "runtime/core/app/CKeyHandlerServices.h"

#include <atomic>

namespace {
std::atomic<CKeyHandlerServices*> g_services{nullptr};
}  // namespace

CKeyHandlerServices* TheKeyHandlerServices() {
    return g_services.load(std::memory_order_acquire);
}

void InstallKeyHandlerServices(CKeyHandlerServices* services) {
    g_services.store(services, std::memory_order_release);
}

intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) {
    // Read once into a local, so the null test and the call use the same object even if another
    // thread installs a different one between them.
    CKeyHandlerServices* services = TheKeyHandlerServices();
    return services == nullptr ? 0 : services->NotifyHandlers(functionType, first, second, source);
}

void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second, const void* source) {
    if (CKeyHandlerServices* services = TheKeyHandlerServices()) {
        services->NotifyByResource(resource, event, first, second, source);
    }
}
