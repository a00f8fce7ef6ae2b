#pragma once

#include "model/CData.h"
#include "model/functions/FunctionClassMacros.h"

// ANI, assignment, audio distribution and channel keys without fields of
// their own: DWORD 1, then the CData block.
DECLARE_PLAIN_FUNCTION_CLASS(CAniEmergencyMessageClear)
DECLARE_PLAIN_FUNCTION_CLASS(CAniEIndicator)
DECLARE_PLAIN_FUNCTION_CLASS(CAniVotedSelect)
DECLARE_PLAIN_FUNCTION_CLASS(CAssignableChannel)
DECLARE_PLAIN_FUNCTION_CLASS(CAssignablePosition)
DECLARE_PLAIN_FUNCTION_CLASS(CAssignmentStatusDisplay)
DECLARE_PLAIN_FUNCTION_CLASS(CAudioDistDisp)

// Channel keys whose fields were retired: they write DWORD 2 and the CData
// block. A version 1 block still holds the retired WORDs (one for the
// mute, four for the volume), which are read and dropped; any other version
// reads nothing more before the CData block.
class CChannelMute : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelMute)
};

class CChannelVolume : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelVolume)
};
