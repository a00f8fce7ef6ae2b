#include "runtime/keys/audio/CIntercomHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CIntercomHost& TheIntercomHost() {
    return ThePositionRuntime().ServiceOrDefault<CIntercomHost>().Get();
}

void InstallIntercomHost(CIntercomHost* host) {
    ThePositionRuntime().ServiceOrDefault<CIntercomHost>().Install(host);
}
