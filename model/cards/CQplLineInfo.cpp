#include "model/cards/CQplLineInfo.h"

IMPLEMENT_SERIAL_CLASS(CQplLineInfo, CObject, 0)

namespace {
using T = CQplLineInfo;
const CCardField<T> kFields[] = {
    CardText(&T::m_strName, "", 1, false),
    CardText(&T::m_strComment, "", 1, false),
    CardTime(&T::m_time),
    CardText(&T::m_strDialingPrefix),
    CardDWord(&T::m_nDigitDuration, 150),
    CardDWord(&T::m_nInterDigitGap, 50),
    CardReal(&T::m_fDialingAudioLevel, -6.0),
    CardReal(&T::m_fReceiveAudioLevel, -19.0),
    CardReal(&T::m_fTransmitAudioLevel, -7.0),
    CardReal(&T::m_fPatchVoxLevel, -25.0),
    CardReal(&T::m_fMuteVoxLevel, -35.0),
    CardDWord(&T::m_nDefaultSpeaker, 10),
    CardDWord(&T::m_nStartMethod, 0),
    CardText(&T::m_strPhoneLineGroup, "", 2),
    CardDWord(&T::m_nFlashInterval, 500, 3),
    CardDWord(&T::m_nDelayAfterFlash, 1000, 3),
    CardDWord(&T::m_nIncomingRingDown, 0, 4),
    CardDWord(&T::m_nRingSound, 0, 5),
    CardDWord(&T::m_nEnableBargeIn, 1, 6),
    CardDWord(&T::m_nEnableRecording, 1, 6),
};
}  // namespace

CQplLineInfo::CQplLineInfo() : m_time(CTime::GetCurrentTime()) {
    SetDefaults();
}

std::span<const CCardField<CQplLineInfo>> CQplLineInfo::Fields() {
    return kFields;
}
