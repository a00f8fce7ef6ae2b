#include "runtime/keys/e911/CE911KeyHost.h"

namespace {
CE911KeyHost* g_host = nullptr;
}  // namespace

CE911KeyHost& TheE911KeyHost() {
    static CE911KeyHost none;
    return g_host != nullptr ? *g_host : none;
}

void InstallE911KeyHost(CE911KeyHost* host) {
    g_host = host;
}
