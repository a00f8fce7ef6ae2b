#include "runtime/keys/core/CPhonePatchHost.h"

namespace {
CPhonePatchHost* g_control = nullptr;
}  // namespace

CPhonePatchHost* ThePhonePatchHost() {
    return g_control;
}

void InstallPhonePatchHost(CPhonePatchHost* control) {
    g_control = control;
}
