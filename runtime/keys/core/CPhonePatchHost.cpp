#include "runtime/keys/core/CPhonePatchHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CPhonePatchHost* ThePhonePatchHost() {
    return ThePositionRuntime().Service<CPhonePatchHost>().Installed();
}

void InstallPhonePatchHost(CPhonePatchHost* control) {
    ThePositionRuntime().Service<CPhonePatchHost>().Install(control);
}
