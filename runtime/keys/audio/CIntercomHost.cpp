#include "runtime/keys/audio/CIntercomHost.h"

namespace {
CIntercomHost* g_host = nullptr;
}  // namespace

CIntercomHost& TheIntercomHost() {
    static CIntercomHost none;
    return g_host != nullptr ? *g_host : none;
}

void InstallIntercomHost(CIntercomHost* host) {
    g_host = host;
}
