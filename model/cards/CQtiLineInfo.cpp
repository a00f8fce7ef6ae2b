/*
 * Describes the stored settings of one QTI line, including its E911 identifiers and NPD
 * assignments, as a table that the shared record base works from. The constructor and the loading
 * of older blocks take their defaults from the same rows.
 */
#include "model/cards/CQtiLineInfo.h"

IMPLEMENT_SERIAL_CLASS(CQtiLineInfo, CObject, 0)

namespace {
// Row order is storage order: moving a row changes how existing blocks are read. A new setting
// belongs at the end, with the next version number in its row and kVersion raised to match.
const CCardField<CQtiLineInfo> kQtiLineInfoFields[] = {
    CardText(&CQtiLineInfo::m_strName, "", 1, false),
    CardText(&CQtiLineInfo::m_strComment, "", 1, false),
    CardTime(&CQtiLineInfo::m_time),
    CardDWord(&CQtiLineInfo::m_nDigitDuration, 150),
    CardDWord(&CQtiLineInfo::m_nInterDigitGap, 50),
    CardReal(&CQtiLineInfo::m_fDialingAudioLevel, -6.0),
    CardReal(&CQtiLineInfo::m_fReceiveAudioLevel, -19.0),
    CardReal(&CQtiLineInfo::m_fTransmitAudioLevel, -7.0),
    CardReal(&CQtiLineInfo::m_fPatchVoxLevel, -25.0),
    CardReal(&CQtiLineInfo::m_fMuteVoxLevel, -35.0),
    CardReal(&CQtiLineInfo::m_fTddAutoMuteLevel, -35.0),
    CardDWord(&CQtiLineInfo::m_nDefaultSpeaker, 10),
    CardText(&CQtiLineInfo::m_strPhoneLineGroup),
    CardDWord(&CQtiLineInfo::m_nFlashInterval, 500),
    CardDWord(&CQtiLineInfo::m_nDelayAfterFlash, 1000),
    CardText(&CQtiLineInfo::m_strAliTrunkId),
    CardText(&CQtiLineInfo::m_strAliPosId),
    CardDWord(&CQtiLineInfo::m_nLongLine, 0),
    CardText(&CQtiLineInfo::m_strNpd1),
    CardText(&CQtiLineInfo::m_strNpd2),
    CardText(&CQtiLineInfo::m_strNpd3),
    CardText(&CQtiLineInfo::m_strNpd4),
    CardDWord(&CQtiLineInfo::m_nUseSystemNpd, 1),
    CardDWord(&CQtiLineInfo::m_nRingSound, 1, 2),
    CardDWord(&CQtiLineInfo::m_nEnableBargeIn, 1, 3),
    CardDWord(&CQtiLineInfo::m_nEnableRecording, 1, 3),
};
}  // namespace

// The numeric members have no initializers, so SetDefaults must run before they are read. The time
// row carries no default; the initializer supplies the current time.
CQtiLineInfo::CQtiLineInfo() : m_time(CTime::GetCurrentTime()) {
    SetDefaults();
}

std::span<const CCardField<CQtiLineInfo>> CQtiLineInfo::Fields() {
    return kQtiLineInfoFields;
}
