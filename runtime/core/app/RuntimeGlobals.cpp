#include "runtime/core/app/RuntimeGlobals.h"

#include "runtime/core/app/CPositionRuntime.h"

CPositionState& ThePositionState() {
    return ThePositionRuntime().PositionState();
}

CChannelKeyListMap& TheLocalBusyMap() {
    return ThePositionRuntime().LocalBusyMap();
}

CChannelKeyListMap& TheCrossBusyMap() {
    return ThePositionRuntime().CrossBusyMap();
}

CCardArray& TheSelectionList() {
    return ThePositionRuntime().SelectionList();
}

CCardArray& TheTimedHandlerArray() {
    return ThePositionRuntime().TimedHandlerArray();
}

CUObArray* TheObjectTable(int table) {
    return ThePositionRuntime().ObjectTable(table);
}

CVolumeMacroItem& TheLocalVolumeItem() {
    return ThePositionRuntime().LocalVolumeItem();
}

CAssignmentMap& TheAssignmentMap() {
    return ThePositionRuntime().AssignmentMap();
}

CReservedAudioSlots& TheReservedAudioSlots() {
    return ThePositionRuntime().ReservedAudioSlots();
}

CChannelKeyListMap& ThePatchGroupRegistry() {
    return ThePositionRuntime().PatchGroupRegistry();
}

void ResetRuntimeGlobals() {
    ThePositionRuntime().ResetGlobals();
}
