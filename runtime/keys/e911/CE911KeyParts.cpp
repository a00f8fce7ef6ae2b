/*
 * Gives cancelled default answers for the E911 dialogs and keeps, in two file-level variables, the
 * default object and the pointer that can replace it.
 */
#include "runtime/keys/e911/CE911KeyParts.h"

#include "platform/CMessageBoxHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneLineServices.h"

namespace {
CE911KeyParts g_defaults;
CE911KeyParts* g_installed = nullptr;
}  // namespace

int CE911KeyParts::RunMessageEntry(std::string& message) {
    message.clear();
    return IDCANCEL;
}

int CE911KeyParts::RunAliRequest(std::string& number) {
    number.clear();
    return IDCANCEL;
}

CNetworkManagerDlg* CE911KeyParts::GetServerLink() {
    CPhoneLineServices* services = ThePhoneLineManager().GetServices();
    return services != nullptr ? services->GetNetworkLink() : nullptr;
}

CE911KeyParts& E911KeyParts() {
    return g_installed != nullptr ? *g_installed : g_defaults;
}

// Null brings g_defaults back; a pointer is kept without ownership, so its object must outlive its
// installation.
void InstallE911KeyParts(CE911KeyParts* parts) {
    g_installed = parts;
}
