// regctl [--root DIR] [-u] LIBRARY
//
// Registers a control library in the control registry under the root (its
// DllRegisterServer), or with -u removes it (DllUnregisterServer). Prints
// the entry point's result code. The exit status says the result, since a
// status cannot hold the code itself: 0 success, 1 the type library could
// not be (un)registered, 2 a class could not be, 3 the library cannot be
// loaded or lacks the entry point, 4 any other failure, 64 a usage error.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "control/DispatchTypes.h"
#include "control/Lumox12Exports.h"
#include "platform/CRootFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 64;

int ExitStatus(HRESULT result) {
    if (result == S_OK) {
        return 0;
    }
    if (result == SELFREG_E_TYPELIB) {
        return 1;
    }
    if (result == SELFREG_E_CLASS) {
        return 2;
    }
    return 4;
}

int Usage() {
    std::fprintf(stderr, "usage: regctl [--root DIR] [-u] LIBRARY\n");
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--root") {
            if (++i >= argc) {
                return Usage();
            }
        } else if (arg == "-u") {
            unregister = true;
        } else if (arg == "--help") {
            std::printf("usage: regctl [--root DIR] [-u] LIBRARY\n");
            return 0;
        } else if (library.empty() && !arg.empty() && arg.front() != '-') {
            library = arg;
        } else {
            return Usage();
        }
    }
    if (library.empty()) {
        return Usage();
    }
    // A bare file name is the file in the current folder, never one the
    // loader would look for in the system's library folders.
    std::error_code ec;
    const fs::path path = fs::absolute(library, ec);
    CRootFolder::Choose(argc, argv);

    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "regctl: %s cannot be loaded: %s\n", path.c_str(), ::dlerror());
        return 3;
    }
    const auto function = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, entry));
    if (function == nullptr) {
        std::fprintf(stderr, "regctl: %s has no %s\n", path.c_str(), entry);
        return 3;
    }
    const HRESULT result = function();
    std::printf("%s in %s: 0x%08X\n", entry, path.c_str(), static_cast<unsigned>(result));
    // The library stays loaded to the end: its objects' static destructors
    // run at exit, after Qt's.
    return ExitStatus(result);
}
