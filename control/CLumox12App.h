#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "control/DispatchTypes.h"

class CClassFactory;
class CControlRegistry;
class CLumox12ClassFactory;

// The module object of the control library: it serves the factories of the
// control and of its property page and writes their entries, with the type
// library's, into the control registry. Starting and ending the module
// needs nothing of its own.
class CLumox12App {
public:
    CLumox12App() = default;
    CLumox12App(const CLumox12App&) = delete;
    CLumox12App& operator=(const CLumox12App&) = delete;

    // The library file this module was loaded from, as an absolute path.
    static std::filesystem::path ModulePath();

    // Registration into, and removal from, the registry file at `path`
    // (the entry points give the one under the root). See DllRegisterServer.
    HRESULT RegisterServer(const std::filesystem::path& path) const;
    HRESULT UnregisterServer(const std::filesystem::path& path) const;

    // The factory of a class id, or CLASS_E_CLASSNOTAVAILABLE.
    HRESULT GetClassObject(std::string_view classId, CClassFactory** factory) const;
    // S_OK when no object lives and no factory is locked, else S_FALSE.
    static HRESULT CanUnloadNow();

private:
    static std::span<CLumox12ClassFactory* const> Factories();
};
