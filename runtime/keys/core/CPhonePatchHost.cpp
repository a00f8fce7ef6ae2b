/*
 * Stores the phone patch host as a service of the position runtime.
 */
#include "runtime/keys/core/CPhonePatchHost.h"

#include "runtime/core/app/CPositionRuntime.h"

void InstallPhonePatchHost(CPhonePatchHost* control) {
    ThePositionRuntime().Service<CPhonePatchHost>().Install(control);
}
