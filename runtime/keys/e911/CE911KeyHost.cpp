/*
 * Gives the E911 keys' dialogs their cancelled default answers, finds the server link through the
 * telephone line manager's services, and hands out the installed object or a default one from the
 * position runtime.
 */
#include "runtime/keys/e911/CE911KeyHost.h"

#include "platform/CMessageBoxHost.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

int CE911KeyHost::RunMessageEntry(std::string& message) {
    message.clear();
    return IDCANCEL;
}

int CE911KeyHost::RunAliRequest(std::string& number) {
    number.clear();
    return IDCANCEL;
}

// Null when the line manager has no services, so callers test the result before sending.
CNetworkManagerDlg* CE911KeyHost::GetServerLink() {
    CPhoneLineHost* services = ThePositionRuntime().Part<CPhoneLineManager>().GetServices();
    return services != nullptr ? services->GetNetworkLink() : nullptr;
}

CE911KeyHost& E911KeyHost() {
    return ThePositionRuntime().ServiceOrDefault<CE911KeyHost>().Get();
}

void InstallE911KeyHost(CE911KeyHost* parts) {
    ThePositionRuntime().ServiceOrDefault<CE911KeyHost>().Install(parts);
}
