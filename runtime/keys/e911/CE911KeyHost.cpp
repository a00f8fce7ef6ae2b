#include "runtime/keys/e911/CE911KeyHost.h"

#include "platform/CMessageBoxHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneLineHost.h"

namespace {
CE911KeyHost g_defaults;
CE911KeyHost* g_installed = nullptr;
}  // namespace

int CE911KeyHost::RunMessageEntry(std::string& message) {
    message.clear();
    return IDCANCEL;
}

int CE911KeyHost::RunAliRequest(std::string& number) {
    number.clear();
    return IDCANCEL;
}

CNetworkManagerDlg* CE911KeyHost::GetServerLink() {
    CPhoneLineHost* services = ThePhoneLineManager().GetServices();
    return services != nullptr ? services->GetNetworkLink() : nullptr;
}

CE911KeyHost& E911KeyHost() {
    return g_installed != nullptr ? *g_installed : g_defaults;
}

void InstallE911KeyHost(CE911KeyHost* parts) {
    g_installed = parts;
}
