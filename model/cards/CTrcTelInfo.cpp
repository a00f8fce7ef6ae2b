#include "model/cards/CTrcTelInfo.h"

IMPLEMENT_SERIAL_CLASS(CTrcTelInfo, CCardDef, 1)

namespace {
using T = CTrcTelInfo;
const CCardField<T> kFields[] = {
    CardText(&T::m_strDialingPrefix),          CardDWord(&T::m_nDigitDuration, 150),
    CardDWord(&T::m_nInterDigitGap, 50),       CardReal(&T::m_fDialingAudioLevel, -6.0),
    CardReal(&T::m_fReceiveAudioLevel, -19.0), CardReal(&T::m_fTransmitAudioLevel, -7.0),
    CardReal(&T::m_fPatchVoxLevel, -25.0),     CardReal(&T::m_fMuteVoxLevel, -35.0),
    CardDWord(&T::m_nDefaultSpeaker, 10),      CardText(&T::m_strPhoneLineGroup, "", 2),
    CardDWord(&T::m_nFlashInterval, 500, 3),   CardDWord(&T::m_nDelayAfterFlash, 1000, 3),
    CardDWord(&T::m_nRingSound, 0, 4),         CardDWord(&T::m_nEnableBargeIn, 1, 5),
    CardDWord(&T::m_nEnableRecording, 1, 5),
};
}  // namespace

CTrcTelInfo::CTrcTelInfo() : CTableCardDef(kCardTypeTrTel) {
    SetDefaults();
}

std::span<const CCardField<CTrcTelInfo>> CTrcTelInfo::Fields() {
    return kFields;
}
