#include "runtime/keys/e911/CE911KeyHost.h"

#include "runtime/keys/phone/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneLineServices.h"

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

CNetworkManagerDlg* E911ServerLink() {
    CPhoneLineServices* services = ThePhoneLineManager().GetServices();
    return services != nullptr ? services->GetNetworkLink() : nullptr;
}
