/*
 * Describes the telephone line card as a versioned field table that the CTableCardDef base uses
 * for defaults, archive and copies. Later fields sit at the end with the version that brought
 * them: a version 3 block stops after m_nDelayAfterFlash, so m_nRingSound stays 0 and
 * m_nEnableBargeIn and m_nEnableRecording stay 1.
 */
#include "model/cards/CTrcTelInfo.h"

IMPLEMENT_SERIAL_CLASS(CTrcTelInfo, CCardDef, 1)

namespace {
const CCardField<CTrcTelInfo> kTrcTelInfoFields[] = {
    CardText(&CTrcTelInfo::m_strDialingPrefix),          CardDWord(&CTrcTelInfo::m_nDigitDuration, 150),
    CardDWord(&CTrcTelInfo::m_nInterDigitGap, 50),       CardReal(&CTrcTelInfo::m_fDialingAudioLevel, -6.0),
    CardReal(&CTrcTelInfo::m_fReceiveAudioLevel, -19.0), CardReal(&CTrcTelInfo::m_fTransmitAudioLevel, -7.0),
    CardReal(&CTrcTelInfo::m_fPatchVoxLevel, -25.0),     CardReal(&CTrcTelInfo::m_fMuteVoxLevel, -35.0),
    CardDWord(&CTrcTelInfo::m_nDefaultSpeaker, 10),      CardText(&CTrcTelInfo::m_strPhoneLineGroup, "", 2),
    CardDWord(&CTrcTelInfo::m_nFlashInterval, 500, 3),   CardDWord(&CTrcTelInfo::m_nDelayAfterFlash, 1000, 3),
    CardDWord(&CTrcTelInfo::m_nRingSound, 0, 4),         CardDWord(&CTrcTelInfo::m_nEnableBargeIn, 1, 5),
    CardDWord(&CTrcTelInfo::m_nEnableRecording, 1, 5),
};
}  // namespace

CTrcTelInfo::CTrcTelInfo() : CTableCardDef(kCardTypeTrTel) {
    SetDefaults();
}

std::span<const CCardField<CTrcTelInfo>> CTrcTelInfo::Fields() {
    return kTrcTelInfoFields;
}
