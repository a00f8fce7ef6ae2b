/*
 * Both functions reach the same service slot by its type, so an install decides what later calls
 * of the getter return.
 */
#include "runtime/keys/paging/CEncoderHistoryHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CEncoderHistoryHost& EncoderHistoryHost() {
    return ThePositionRuntime().ServiceOrDefault<CEncoderHistoryHost>().Get();
}

void InstallEncoderHistoryHost(CEncoderHistoryHost* history) {
    ThePositionRuntime().ServiceOrDefault<CEncoderHistoryHost>().Install(history);
}
