/*
 * Passes the host to the running position's service slot, where null removes it.
 */
#include "runtime/keys/phone/CPhoneKeyHost.h"

#include "runtime/core/app/CPositionRuntime.h"

void InstallPhoneKeyHost(CPhoneKeyHost* host) {
    ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Install(host);
}
