/*
 * Both functions reach one service slot of the running position, so an install shows at the next
 * lookup.
 */
#include "runtime/keys/core/CKeyFamilyHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CKeyFamilyHost& KeyFamilyHost() {
    return ThePositionRuntime().ServiceOrDefault<CKeyFamilyHost>().Get();
}

void InstallKeyFamilyHost(CKeyFamilyHost* parts) {
    ThePositionRuntime().ServiceOrDefault<CKeyFamilyHost>().Install(parts);
}
