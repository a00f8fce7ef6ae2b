#include "model/functions/PlainChannelFunctions.h"

#include "model/functions/FunctionArchive.h"
#include "platform/CArchive.h"

IMPLEMENT_PLAIN_FUNCTION_CLASS(CAniEmergencyMessageClear, 83, 0x0002)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CAniEIndicator, 84, 0x0002)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CAniVotedSelect, 102, 0x0002)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CAssignableChannel, 4, 0x0012)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CAssignablePosition, 5, 0x0044)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CAssignmentStatusDisplay, 6, 0x4000)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CAudioDistDisp, 118, 0x4000)

// Version 2 is written; only a version 1 block holds the retired WORDs.
#define IMPLEMENT_RETIRED_FIELDS_FUNCTION_CLASS(className, typeId, mask, retiredWords) \
    IMPLEMENT_KEY_FUNCTION_CLASS(className, typeId, mask)                              \
    void className::CopyOwnFields(const className&) {}                                 \
    void className::Serialize(CArchive& ar) {                                          \
        if (ExchangeVersion(ar, 2) == 1 && ar.IsLoading()) {                           \
            SkipWords(ar, retiredWords);                                               \
        }                                                                              \
        SerializeBase(ar);                                                             \
    }

IMPLEMENT_RETIRED_FIELDS_FUNCTION_CLASS(CChannelMute, 17, 0x1032, 1)
IMPLEMENT_RETIRED_FIELDS_FUNCTION_CLASS(CChannelVolume, 21, 0x1012, 4)
