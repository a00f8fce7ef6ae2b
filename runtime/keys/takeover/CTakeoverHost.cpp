#include "runtime/keys/takeover/CTakeoverHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CTakeoverHost* TheTakeoverHost() {
    return ThePositionRuntime().Service<CTakeoverHost>().Installed();
}

void InstallTakeoverHost(CTakeoverHost* services) {
    ThePositionRuntime().Service<CTakeoverHost>().Install(services);
}
