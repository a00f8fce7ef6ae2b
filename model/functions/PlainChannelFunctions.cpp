/*
 * Registers the assignment, ANI, audio distribution and channel key classes under their type ids.
 * The plain ones archive no field, while channel mute and channel volume use field tables that say
 * what to skip in older blocks.
 */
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

namespace {

// Version 2 is written; only a version 1 block holds the retired WORDs.
const CField<CChannelMute> kChannelMuteFields[] = {
    RetiredField<CChannelMute>(EFieldWidth::word16, 1, 1),
};
// The number of rows matters: four WORDs are eight bytes, and one row fewer would start the CData
// block of a version 1 volume key two bytes early.
const CField<CChannelVolume> kChannelVolumeFields[] = {
    RetiredField<CChannelVolume>(EFieldWidth::word16, 1, 1),
    RetiredField<CChannelVolume>(EFieldWidth::word16, 1, 1),
    RetiredField<CChannelVolume>(EFieldWidth::word16, 1, 1),
    RetiredField<CChannelVolume>(EFieldWidth::word16, 1, 1),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelMute, 17, 0x1032, kChannelMuteFields, ExactVersions(1, 2))
IMPLEMENT_KEY_FUNCTION_CLASS(CChannelVolume, 21, 0x1012, kChannelVolumeFields, ExactVersions(1, 2))
