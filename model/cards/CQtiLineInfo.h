#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/cards/CTableRecord.h"
#include "platform/CTime.h"

// One line of a QTI card, with its E911 settings. Block (version 3): the
// fields in the order of the table in CQtiLineInfo.cpp; a version 1 block
// lacks the ring sound (default 1, "E911 Sound"), versions up to 2 the
// barge-in and recording flags (default 1); a higher version is read as 3.
class CQtiLineInfo : public CTableRecord<CQtiLineInfo> {
    DECLARE_SERIAL_CLASS(CQtiLineInfo)
public:
    static constexpr uint32_t kVersion = 3;
    static std::span<const CCardField<CQtiLineInfo>> Fields();

    CQtiLineInfo();

    std::string m_strName;
    std::string m_strComment;
    CTime m_time;
    int32_t m_nDigitDuration;
    int32_t m_nInterDigitGap;
    float m_fDialingAudioLevel;
    float m_fReceiveAudioLevel;
    float m_fTransmitAudioLevel;
    float m_fPatchVoxLevel;
    float m_fMuteVoxLevel;
    float m_fTddAutoMuteLevel;
    int32_t m_nDefaultSpeaker;
    std::string m_strPhoneLineGroup;
    int32_t m_nFlashInterval;
    int32_t m_nDelayAfterFlash;
    std::string m_strAliTrunkId;
    std::string m_strAliPosId;
    int32_t m_nLongLine;
    // The line's own NPD assignments "NPD 1" to "NPD 4".
    std::string m_strNpd1;
    std::string m_strNpd2;
    std::string m_strNpd3;
    std::string m_strNpd4;
    int32_t m_nUseSystemNpd;
    int32_t m_nRingSound;
    int32_t m_nEnableBargeIn;
    int32_t m_nEnableRecording;
};
