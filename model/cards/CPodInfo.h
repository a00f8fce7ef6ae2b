#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "model/cards/CSpkrOptionData.h"
#include "model/cards/CardFieldTable.h"
#include "platform/CObject.h"

// The settings of an operator position, held by its PIC definition: audio
// levels, recorders, relays, trunking, footswitch and mouse, screen group,
// dimmer, network options, ring volume, and the options of its fifteen
// speakers (keyed 0 to 14).
// Block (version 17): the fields in the order of the table in CPodInfo.cpp
// (older versions give the later ones their defaults; a higher version is
// read as 17), then the speakers: a count, then per speaker its WORD key and
// its CSpkrOptionData as an object record, in ascending key order.
class CPodInfo : public CObject {
    DECLARE_SERIAL_CLASS(CPodInfo)
public:
    static constexpr uint32_t kVersion = 17;
    static constexpr int kSpeakerCount = 15;
    // The screen dimmer delays the editor accepts while the dimmer is on, in
    // minutes. A delay is loaded and kept as stored, whatever it is: each
    // user bounds what it takes from it.
    static constexpr int32_t kMinDimmerDelay = 1;
    static constexpr int32_t kMaxDimmerDelay = 60;
    static std::span<const CCardField<CPodInfo>> Fields();

    CPodInfo();
    ~CPodInfo() override;

    void Serialize(CArchive& ar) override;
    // Every field, and copies of the source's speakers in place of these.
    CPodInfo& CopyFrom(const CPodInfo& source);
    // The options of a speaker, or null when there is no entry for it.
    CSpkrOptionData* GetSpkrOption(int speaker) const;

    float m_fHeadsetMicSensitivity;
    float m_fDynamicMicSensitivity;
    float m_fExtEncoderSensitivity;
    float m_fTalkInSensitivity;
    float m_fTalkOutLevel;
    int32_t m_nTransmitMonitor;
    float m_fPhonePatchVoxLevel;
    float m_fSelectTxRecordLevel;
    float m_fUnselectRecordLevel;
    int32_t m_nClockDisplay;
    // Settings no page shows; stored, loaded and copied.
    int32_t m_nSettingA;
    int32_t m_nSettingB;
    int32_t m_nSettingC;
    int32_t m_nLeftFootswitch;
    int32_t m_nRightMouse;
    int32_t m_nSelectRecorderEnabled;
    float m_fSelectRecorderVoxLevel;
    float m_fSelectRecorderStopDelay;
    int32_t m_nTelRecorderEnabled;
    float m_fTelRecorderStopDelay;
    std::string m_strScreenGroup;
    int32_t m_nPttRelayEnable;
    int32_t m_nPttRelay;
    int32_t m_nPhoneRelayEnable;
    int32_t m_nPhoneRelay;
    int32_t m_nErrorRelayEnable;
    int32_t m_nErrorRelay;
    std::string m_strQelCadPositionName;
    int32_t m_nEnableScreenDimmer;
    int32_t m_nDimmerDelay;
    int32_t m_nDimmerLevel;
    int32_t m_nEnableMultiNet;
    std::string m_strTriEfjCardName;
    int32_t m_nPositionPriority;
    int32_t m_nUnselectDefaultSpeaker;
    int32_t m_nLeasedT1;
    int32_t m_nEnableNetwork;
    int32_t m_nE911LineLogging;
    int32_t m_nAdminLineLogging;
    int32_t m_nEnableOperatorLogin;
    int32_t m_nOverrideChannelDefaultSpeaker;
    int32_t m_nRingVolumeMin;
    int32_t m_nRingVolumeMax;
    int32_t m_nRingVolumeDefault;
    int32_t m_nRingSoundSpeaker;
    std::string m_strE911AliPosId;
    std::string m_strTelRecorderLabel;
    int32_t m_nSelectTxSideTone;

    std::map<uint16_t, std::unique_ptr<CSpkrOptionData>> m_speakers;
};
