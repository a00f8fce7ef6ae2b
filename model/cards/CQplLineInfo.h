#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/cards/CTableRecord.h"
#include "platform/CTime.h"

// One line of a QPL card. Block (version 6): the fields in the order of the
// table in CQplLineInfo.cpp; older versions give the later fields their
// defaults; a higher version is read as 6.
class CQplLineInfo : public CTableRecord<CQplLineInfo> {
    DECLARE_SERIAL_CLASS(CQplLineInfo)
public:
    static constexpr uint32_t kVersion = 6;
    static std::span<const CCardField<CQplLineInfo>> Fields();

    CQplLineInfo();

    std::string m_strName;
    std::string m_strComment;
    CTime m_time;
    std::string m_strDialingPrefix;
    int32_t m_nDigitDuration;
    int32_t m_nInterDigitGap;
    float m_fDialingAudioLevel;
    float m_fReceiveAudioLevel;
    float m_fTransmitAudioLevel;
    float m_fPatchVoxLevel;
    float m_fMuteVoxLevel;
    int32_t m_nDefaultSpeaker;
    int32_t m_nStartMethod;
    std::string m_strPhoneLineGroup;
    int32_t m_nFlashInterval;
    int32_t m_nDelayAfterFlash;
    int32_t m_nIncomingRingDown;
    int32_t m_nRingSound;
    int32_t m_nEnableBargeIn;
    int32_t m_nEnableRecording;
};
