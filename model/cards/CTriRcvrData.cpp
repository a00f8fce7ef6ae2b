/*
 * Describes one receiver of a three-receiver card as a field table, used for its defaults, archive
 * block and copies. The entry order is the block's order, and the last three entries came later: a
 * version 3 block brings m_nStatisticsGroup but leaves m_nRx2175Notch at 1 and m_nRx1950Notch at
 * 0.
 */
#include "model/cards/CTriRcvrData.h"

IMPLEMENT_SERIAL_CLASS(CTriRcvrData, CObject, 0)

namespace {
// Archive order ("Phone Patch" before "Radio Patch"); the name and the
// comment are not settings.
const CCardField<CTriRcvrData> kTriRcvrDataFields[] = {
    CardText(&CTriRcvrData::m_strName, "", 1, false),
    CardText(&CTriRcvrData::m_strComment, "", 1, false),
    CardTime(&CTriRcvrData::m_time),
    CardText(&CTriRcvrData::m_strChannelName),
    CardByte(&CTriRcvrData::m_nPhonePatch, 0),
    CardByte(&CTriRcvrData::m_nRadioPatch, 0),
    CardReal(&CTriRcvrData::m_fReceiveLevel, -10.0),
    CardReal(&CTriRcvrData::m_fMuteVoxLevel, -35.0),
    CardReal(&CTriRcvrData::m_fCallLightVoxLevel, -35.0),
    CardReal(&CTriRcvrData::m_fPatchVoxLevel, -35.0),
    CardReal(&CTriRcvrData::m_fPositionMuteLevel, -20.0),
    CardWord(&CTriRcvrData::m_nCallLightDelay, 3),
    CardByte(&CTriRcvrData::m_nExternalMuteControl, 0),
    CardByte(&CTriRcvrData::m_nMuteActiveHigh, 0),
    CardByte(&CTriRcvrData::m_n600OhmTermination, 0),
    CardWord(&CTriRcvrData::m_nDefaultSpeaker, 0),
    CardWord(&CTriRcvrData::m_nVolumeMin, 0),
    CardWord(&CTriRcvrData::m_nVolumeMax, 100),
    CardWord(&CTriRcvrData::m_nVolumeDefault, 40),
    CardDWord(&CTriRcvrData::m_nStatisticsGroup, 1, 3),
    CardByte(&CTriRcvrData::m_nRx2175Notch, 1, 4),
    CardByte(&CTriRcvrData::m_nRx1950Notch, 0, 4),
};
}  // namespace

// The table names no default for m_time, so the current time is supplied here. A card that owns
// receivers may replace it with its own stamp.
CTriRcvrData::CTriRcvrData() : m_time(CTime::GetCurrentTime()) {
    SetDefaults();
}

std::span<const CCardField<CTriRcvrData>> CTriRcvrData::Fields() {
    return kTriRcvrDataFields;
}
