/*
 * Forwards the library's C entry points to one shared CLumox12App, with registration going to the
 * control registry's default path. The unload query is a static call and does not create that
 * object.
 */
#include "control/Lumox12Exports.h"

#include "control/CLumox12App.h"
#include "platform/CControlRegistry.h"

namespace {

const CLumox12App& Module() {
    // Built on the first call that needs it; the language makes this initialisation safe between
    // threads.
    static const CLumox12App app;
    return app;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    return Module().RegisterServer(CControlRegistry::DefaultPath());
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    return Module().UnregisterServer(CControlRegistry::DefaultPath());
}

__attribute__((visibility("default"))) HRESULT DllGetClassObject(const char* classId,
                                                                 CClassFactory** factory) {
    if (classId == nullptr) {
        // Clears the caller's pointer, if given, so that a failed call leaves no stale factory in
        // it.
        if (factory != nullptr) {
            *factory = nullptr;
        }
        return E_INVALIDARG;
    }
    return Module().GetClassObject(classId, factory);
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return CLumox12App::CanUnloadNow();
}
}
