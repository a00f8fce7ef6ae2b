#include "control/CLumox12App.h"

#include <dlfcn.h>

#include <array>

#include "control/CLumox12ClassFactory.h"
#include "control/CModuleLock.h"
#include "control/Lumox12Ids.h"
#include "platform/CControlRegistry.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Reads the registry for a change. A registry that is there but refused
// (damaged or foreign) is not overwritten: it is left for a technician to
// look at, and the change fails.
bool LoadForChange(const fs::path& path, CControlRegistry& registry) {
    return registry.Load(path) != CControlRegistry::LoadResult::Refused;
}

}  // namespace

fs::path CLumox12App::ModulePath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&CLumox12App::ModulePath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(fs::absolute(info.dli_fname, ec), ec);
    return ec ? fs::path() : path;
}

std::span<CLumox12ClassFactory* const> CLumox12App::Factories() {
    static CLumox12CtrlFactory control;
    static CLumox12PropPageFactory page;
    static const std::array<CLumox12ClassFactory*, 2> factories{&control, &page};
    return factories;
}

HRESULT CLumox12App::RegisterServer(const fs::path& path) const {
    const std::string library = ModulePath().string();
    CControlRegistry registry;
    if (library.empty() || !LoadForChange(path, registry)) {
        LogLine("Lumox12: the control registry " + path.string() + " cannot be changed");
        return SELFREG_E_TYPELIB;
    }
    const CRegisteredTypeLib typeLib{Lumox12Ids::kTypeLibId, CLumox12ClassFactory::TypeLibVersion(),
                                     Lumox12Ids::kTypeLibHelp, library};
    if (!registry.SetTypeLib(typeLib)) {
        LogLine("Lumox12: the type library cannot be registered in " + path.string());
        return SELFREG_E_TYPELIB;
    }
    for (const CLumox12ClassFactory* factory : Factories()) {
        if (!factory->Register(registry, library)) {
            LogLine(std::string("Lumox12: the class ") + factory->ClassId() + " cannot be registered in " +
                    path.string());
            return SELFREG_E_CLASS;
        }
    }
    // Every entry goes into the file at once, or none does.
    if (!registry.Save(path)) {
        LogLine("Lumox12: the control registry " + path.string() + " cannot be written");
        return SELFREG_E_TYPELIB;
    }
    return S_OK;
}

HRESULT CLumox12App::UnregisterServer(const fs::path& path) const {
    CControlRegistry registry;
    if (!LoadForChange(path, registry)) {
        // The entries a refused registry holds count for nothing now, but
        // come back once it is mended: they were not removed.
        LogLine("Lumox12: the control registry " + path.string() + " cannot be changed");
        return SELFREG_E_TYPELIB;
    }
    bool changed = false;
    if (registry.FindTypeLib(Lumox12Ids::kTypeLibId) != nullptr) {
        registry.RemoveTypeLib(Lumox12Ids::kTypeLibId);
        changed = true;
    }
    for (const CLumox12ClassFactory* factory : Factories()) {
        changed = factory->Unregister(registry) || changed;
    }
    // Every entry leaves the file at once; nothing registered, nothing written.
    if (changed && !registry.Save(path)) {
        return SELFREG_E_TYPELIB;
    }
    return S_OK;
}

HRESULT CLumox12App::GetClassObject(std::string_view classId, CClassFactory** factory) const {
    if (factory == nullptr) {
        return E_INVALIDARG;
    }
    *factory = nullptr;
    const auto id = CControlRegistry::NormalizeClassId(classId);
    for (CLumox12ClassFactory* candidate : Factories()) {
        if (id && *id == candidate->ClassId()) {
            *factory = candidate;
            return S_OK;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CLumox12App::CanUnloadNow() {
    return CModuleLock::Count() == 0 ? S_OK : S_FALSE;
}
