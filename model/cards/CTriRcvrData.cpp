#include "model/cards/CTriRcvrData.h"

IMPLEMENT_SERIAL_CLASS(CTriRcvrData, CObject, 0)

namespace {
using T = CTriRcvrData;
// Archive order ("Phone Patch" before "Radio Patch"); the name and the
// comment are not settings.
const CCardField<T> kFields[] = {
    CardText(&T::m_strName, "", 1, false),
    CardText(&T::m_strComment, "", 1, false),
    CardTime(&T::m_time),
    CardText(&T::m_strChannelName),
    CardByte(&T::m_nPhonePatch, 0),
    CardByte(&T::m_nRadioPatch, 0),
    CardReal(&T::m_fReceiveLevel, -10.0),
    CardReal(&T::m_fMuteVoxLevel, -35.0),
    CardReal(&T::m_fCallLightVoxLevel, -35.0),
    CardReal(&T::m_fPatchVoxLevel, -35.0),
    CardReal(&T::m_fPositionMuteLevel, -20.0),
    CardWord(&T::m_nCallLightDelay, 3),
    CardByte(&T::m_nExternalMuteControl, 0),
    CardByte(&T::m_nMuteActiveHigh, 0),
    CardByte(&T::m_n600OhmTermination, 0),
    CardWord(&T::m_nDefaultSpeaker, 0),
    CardWord(&T::m_nVolumeMin, 0),
    CardWord(&T::m_nVolumeMax, 100),
    CardWord(&T::m_nVolumeDefault, 40),
    CardDWord(&T::m_nStatisticsGroup, 1, 3),
    CardByte(&T::m_nRx2175Notch, 1, 4),
    CardByte(&T::m_nRx1950Notch, 0, 4),
};
}  // namespace

CTriRcvrData::CTriRcvrData() : m_time(CTime::GetCurrentTime()) {
    SetDefaults();
}

std::span<const CCardField<CTriRcvrData>> CTriRcvrData::Fields() {
    return kFields;
}
