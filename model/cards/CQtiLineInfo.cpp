#include "model/cards/CQtiLineInfo.h"

IMPLEMENT_SERIAL_CLASS(CQtiLineInfo, CObject, 0)

namespace {
using T = CQtiLineInfo;
const CCardField<T> kFields[] = {
    CardText(&T::m_strName, "", 1, false),
    CardText(&T::m_strComment, "", 1, false),
    CardTime(&T::m_time),
    CardDWord(&T::m_nDigitDuration, 150),
    CardDWord(&T::m_nInterDigitGap, 50),
    CardReal(&T::m_fDialingAudioLevel, -6.0),
    CardReal(&T::m_fReceiveAudioLevel, -19.0),
    CardReal(&T::m_fTransmitAudioLevel, -7.0),
    CardReal(&T::m_fPatchVoxLevel, -25.0),
    CardReal(&T::m_fMuteVoxLevel, -35.0),
    CardReal(&T::m_fTddAutoMuteLevel, -35.0),
    CardDWord(&T::m_nDefaultSpeaker, 10),
    CardText(&T::m_strPhoneLineGroup),
    CardDWord(&T::m_nFlashInterval, 500),
    CardDWord(&T::m_nDelayAfterFlash, 1000),
    CardText(&T::m_strAliTrunkId),
    CardText(&T::m_strAliPosId),
    CardDWord(&T::m_nLongLine, 0),
    CardText(&T::m_strNpd1),
    CardText(&T::m_strNpd2),
    CardText(&T::m_strNpd3),
    CardText(&T::m_strNpd4),
    CardDWord(&T::m_nUseSystemNpd, 1),
    CardDWord(&T::m_nRingSound, 1, 2),
    CardDWord(&T::m_nEnableBargeIn, 1, 3),
    CardDWord(&T::m_nEnableRecording, 1, 3),
};
}  // namespace

CQtiLineInfo::CQtiLineInfo() : m_time(CTime::GetCurrentTime()) {
    SetDefaults();
}

std::span<const CCardField<CQtiLineInfo>> CQtiLineInfo::Fields() {
    return kFields;
}
