#pragma once

#include <span>
#include <string>

#include "model/cards/CTableCardDef.h"

// Definition of a TR-TEL (card type 8): the telephone line interface on a
// TRC, its dialing and line settings. Block (version 5): the fields in the
// order of the table in CTrcTelInfo.cpp, then the CCardDef block; older
// versions give the later fields their defaults. Class schema 1.
class CTrcTelInfo : public CTableCardDef<CTrcTelInfo> {
    DECLARE_SERIAL_CLASS(CTrcTelInfo)
public:
    static constexpr uint32_t kVersion = 5;
    static std::span<const CCardField<CTrcTelInfo>> Fields();

    CTrcTelInfo();

    std::string m_strDialingPrefix;
    int32_t m_nDigitDuration;
    int32_t m_nInterDigitGap;
    float m_fDialingAudioLevel;
    float m_fReceiveAudioLevel;
    float m_fTransmitAudioLevel;
    float m_fPatchVoxLevel;
    float m_fMuteVoxLevel;
    int32_t m_nDefaultSpeaker;
    std::string m_strPhoneLineGroup;
    int32_t m_nFlashInterval;
    int32_t m_nDelayAfterFlash;
    int32_t m_nRingSound;
    int32_t m_nEnableBargeIn;
    int32_t m_nEnableRecording;
};
