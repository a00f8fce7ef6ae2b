/*
 * Puts the host pointer into the position runtime's service slot.
 */
#include "runtime/keys/takeover/CTakeoverHost.h"

#include "runtime/core/app/CPositionRuntime.h"

void InstallTakeoverHost(CTakeoverHost* services) {
    ThePositionRuntime().Service<CTakeoverHost>().Install(services);
}
