/*
 * Looks up and replaces the console key host, which the position runtime holds as a service.
 */
#include "runtime/keys/console/CConsoleKeyHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CConsoleKeyHost& ConsoleKeyHost() {
    return ThePositionRuntime().ServiceOrDefault<CConsoleKeyHost>().Get();
}

void InstallConsoleKeyHost(CConsoleKeyHost* host) {
    ThePositionRuntime().ServiceOrDefault<CConsoleKeyHost>().Install(host);
}
