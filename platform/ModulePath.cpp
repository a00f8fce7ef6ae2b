/*
 * Asks the dynamic loader which file an address was mapped from, then makes that name absolute and
 * resolves its symbolic links.
 */
#include "platform/ModulePath.h"

#include <dlfcn.h>

#include <system_error>

std::filesystem::path ModulePathOf(const void* code) {
    Dl_info info{};
    if (::dladdr(code, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    std::error_code ec;
    std::filesystem::path path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname, ec), ec);
    return ec ? std::filesystem::path() : path;
}
