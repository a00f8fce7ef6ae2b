#pragma once

#include <cstdint>
#include <vector>

#include "model/CCardArray.h"
#include "model/CUObArray.h"
#include "model/CWordListMapOf.h"
#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/cards/CReservedAudioSlots.h"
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
// Channel key (TRC frequency) -> the channel keys it busies locally, and
// those it cross-busies; filled by CPositionState::BuildBusyLists.
// Threading: main thread only. The main frame's start-up fills them and the
// key handlers read them; they have no lock, so a worker thread that needs a
// busy answer hands its question to the main thread (a notification).
CChannelKeyListMap& TheLocalBusyMap();
CChannelKeyListMap& TheCrossBusyMap();
// The key handlers of the channels selected at this position, in order of
// selection (1024 slots).
CCardArray& TheSelectionList();
// The timed objects of key handlers that the main timer ticks (1024 slots).
CCardArray& TheTimedHandlerArray();
// One of the four handler tables (256 entries each, null at start); null
// for another number.
CUObArray* TheObjectTable(int table);
// The volumes kept in VULOCAL.SET (256 entries at start).
CVolumeMacroItem& TheLocalVolumeItem();
// Position address -> (assignment number 1 to 64 -> channel value).
CAssignmentMap& TheAssignmentMap();
CReservedAudioSlots& TheReservedAudioSlots();
// Patch group number (1 to 64) -> the channel keys in that group, filled by
// the channel status refresh and kept by the patch handlers.
// Threading: main thread only, as the busy maps: the refresh and the patch
// handlers run there, and the status thread reports patch changes to the
// main thread as a notification ("Set Patch Group"), never into this map.
CChannelKeyListMap& ThePatchGroupRegistry();

// Builds every global above anew, as at first use. Only while no worker
// thread runs and nothing holds on to what the globals held (tests, between
// cases).
void ResetRuntimeGlobals();
