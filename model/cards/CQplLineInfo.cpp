/*
 * Describes the stored settings of one QPL line as a table that the shared record base works from.
 * The table gives each setting's place in the block and its default where it has one, so loading
 * old blocks and filling a new line rest on the same rows.
 */
#include "model/cards/CQplLineInfo.h"

IMPLEMENT_SERIAL_CLASS(CQplLineInfo, CObject, 0)

namespace {
// Row order is storage order, and a row's last number is the first block version that holds it. A
// version 3 block ends at m_nDelayAfterFlash, so ring-down and ring sound become 0 and the
// barge-in and recording flags 1.
const CCardField<CQplLineInfo> kQplLineInfoFields[] = {
    CardText(&CQplLineInfo::m_strName, "", 1, false),
    CardText(&CQplLineInfo::m_strComment, "", 1, false),
    CardTime(&CQplLineInfo::m_time),
    CardText(&CQplLineInfo::m_strDialingPrefix),
    CardDWord(&CQplLineInfo::m_nDigitDuration, 150),
    CardDWord(&CQplLineInfo::m_nInterDigitGap, 50),
    CardReal(&CQplLineInfo::m_fDialingAudioLevel, -6.0),
    CardReal(&CQplLineInfo::m_fReceiveAudioLevel, -19.0),
    CardReal(&CQplLineInfo::m_fTransmitAudioLevel, -7.0),
    CardReal(&CQplLineInfo::m_fPatchVoxLevel, -25.0),
    CardReal(&CQplLineInfo::m_fMuteVoxLevel, -35.0),
    CardDWord(&CQplLineInfo::m_nDefaultSpeaker, 10),
    CardDWord(&CQplLineInfo::m_nStartMethod, 0),
    CardText(&CQplLineInfo::m_strPhoneLineGroup, "", 2),
    CardDWord(&CQplLineInfo::m_nFlashInterval, 500, 3),
    CardDWord(&CQplLineInfo::m_nDelayAfterFlash, 1000, 3),
    CardDWord(&CQplLineInfo::m_nIncomingRingDown, 0, 4),
    CardDWord(&CQplLineInfo::m_nRingSound, 0, 5),
    CardDWord(&CQplLineInfo::m_nEnableBargeIn, 1, 6),
    CardDWord(&CQplLineInfo::m_nEnableRecording, 1, 6),
};
}  // namespace

CQplLineInfo::CQplLineInfo() : m_time(CTime::GetCurrentTime()) {
    SetDefaults();
}

std::span<const CCardField<CQplLineInfo>> CQplLineInfo::Fields() {
    return kQplLineInfoFields;
}
