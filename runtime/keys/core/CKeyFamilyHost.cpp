#include "runtime/keys/core/CKeyFamilyHost.h"

namespace {
CKeyFamilyHost g_defaults;
CKeyFamilyHost* g_installed = nullptr;
}  // namespace

CKeyFamilyHost& KeyFamilyHost() {
    return g_installed != nullptr ? *g_installed : g_defaults;
}

void InstallKeyFamilyHost(CKeyFamilyHost* parts) {
    g_installed = parts;
}
