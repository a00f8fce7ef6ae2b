/*
 * Registers the intercom host as a service of the position runtime.
 */
#include "runtime/keys/audio/CIntercomHost.h"

#include "runtime/core/app/CPositionRuntime.h"

void InstallIntercomHost(CIntercomHost* host) {
    ThePositionRuntime().ServiceOrDefault<CIntercomHost>().Install(host);
}
