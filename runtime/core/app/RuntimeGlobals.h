#pragma once

#include <cstdint>
#include <vector>

#include "model/CCardArray.h"
#include "model/CUObArray.h"
#include "model/CWordListMapOf.h"
#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/cards/ChannelKey.h"

class CPositionState;

// A map from a 16-bit key to a list of 16-bit channel keys (circuit
// addresses: channel << 12 | sub-index << 8 | card index). The keys are
// kept in the list as pointer-sized values; ChannelKeyItem and
// ChannelKeyOf convert.
using CChannelKeyListMap = CWordListMapOf<void>;

// The four handler tables of the key handler layer.
enum EObjectTable : int {
    kPhonePatchTable = 0,
    kTransmitTable = 1,
    kTransmitHelperTable = 2,
    kAlertTable = 3,  // the alert handlers and the main frame
    kObjectTableCount = 4,
};

// Capacities of the runtime globals.
inline constexpr int kHandlerArraySize = 1024;
inline constexpr size_t kObjectTableSize = 256;

// The position state: built with the other runtime globals on first use.
CPositionState& ThePositionState();

// Builds the running position's core globals anew, as at first use
// (CPositionRuntime::ResetGlobals). Only while no worker thread runs and
// nothing holds on to what the globals held (tests, between cases).
void ResetRuntimeGlobals();
