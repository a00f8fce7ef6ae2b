#include "runtime/keys/phone/CPhoneKeyHost.h"

namespace {
CPhoneKeyHost* g_installed = nullptr;
}  // namespace

CPhoneKeyHost& ThePhoneKeyHost() {
    static CPhoneKeyHost nothing;
    return g_installed != nullptr ? *g_installed : nothing;
}

void InstallPhoneKeyHost(CPhoneKeyHost* host) {
    g_installed = host;
}
