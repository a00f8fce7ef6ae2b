#include "runtime/keys/phone/CPhoneKeyHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CPhoneKeyHost& ThePhoneKeyHost() {
    return ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get();
}

void InstallPhoneKeyHost(CPhoneKeyHost* host) {
    ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Install(host);
}
