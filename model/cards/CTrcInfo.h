#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/cards/CTableCardDef.h"

// Definition of a TRC (card type 1): one radio channel with up to 16
// frequencies (the base frequency list), keying, levels, paging tones,
// redundancy and ANI decoding.
// Block (version 9): the fields in the order of the table in CTrcInfo.cpp,
// then the CCardDef block. Older versions lack the fields added later,
// which then take their defaults; a higher version is read as 9.
class CTrcInfo : public CTableCardDef<CTrcInfo> {
    DECLARE_SERIAL_CLASS(CTrcInfo)
public:
    static constexpr uint32_t kVersion = 9;

    // With addDefaultFrequency one default frequency entry is appended
    // (creation from an archive uses none: the archive brings the list).
    explicit CTrcInfo(bool addDefaultFrequency = false);

    static std::span<const CCardField<CTrcInfo>> Fields();
    // A card without a backup name is never redundant.
    void NormalizeFields();

    // CopyFrom copies everything (redundancy included); CopySettingsFrom the
    // settings, never the redundancy.
    std::string GetBackupName() const override;
    // Stores the name; the "Redundant TRC" flag follows whether it is empty.
    void SetBackupName(const std::string& name) override;
    int HasBackup() const override;
    // The card's one statistics group, whatever section is asked.
    int32_t GetStatisticsGroup(int section) const override;

    // Appends a frequency with keying tone "1950 F1", empty name, all else 0.
    virtual void AddDefaultFrequency();
    // Frequency n counted from 1; null for 0 or past the end.
    CFreqInfo* GetFreqInfo(int n) const;

    int32_t m_nMaxFrequencies;
    int16_t m_nControlLines;
    int32_t m_nRadioPatch;
    int32_t m_nPhonePatch;
    int32_t m_nMonitorKeying;
    int32_t m_nRepeaterDisableKeying;
    int32_t m_nSelfRepeat;
    int32_t m_nR2Mute;
    int32_t m_nDuplex;
    int32_t m_nToneLotl;
    int32_t m_nDcLotl;
    float m_fPositionMuteLevel;
    float m_fReceiveLevel;
    float m_fTransmitLevel;
    float m_fHighGuardLevel;
    float m_fFunctionToneLevel;
    float m_fMuteVoxLevel;
    float m_fCallLightVoxLevel;
    float m_fPatchVoxLevel;
    float m_fLoggingPaLevel;
    int32_t m_nCallLightDelay;
    int32_t m_nPreToneDelay;
    int32_t m_nInterPageDelay;
    int32_t m_nLoggingOutput;
    int32_t m_nRedundant;
    std::string m_strBackupName;
    float m_fBurstToneLevel;
    int32_t m_nBurstToneDuration;
    int32_t m_nBurstDeEmphasize;
    int32_t m_nDtmfBurstDuration;
    int32_t m_nDtmfGapDuration;
    int32_t m_nHighGuardDuration;
    int32_t m_nGuardFrequency;
    int32_t m_nFunctionToneDuration;
    int32_t m_nPhoneOutput;
    int32_t m_nMorseCodeId;
    int32_t m_n600OhmTermination;
    int32_t m_nDefaultSpeaker;
    int32_t m_nBusyControl;
    int32_t m_nBusyActiveHigh;
    int32_t m_nMuteControl;
    int32_t m_nMuteActiveHigh;
    int32_t m_nVolumeMin;
    int32_t m_nVolumeMax;
    int32_t m_nVolumeDefault;
    int32_t m_nLocalFreqChange;
    int32_t m_nAniEnabled;
    int32_t m_nAniDecoderType;
    int32_t m_nAniModel;
    std::string m_strAniReceiverId;
    int32_t m_nStatisticsGroup;
    int32_t m_nCallLightDisable;
    int32_t m_nRx2175Notch;
    int32_t m_nRx1950Notch;
    int32_t m_nEnableCor;
    int32_t m_nCorRelay;
    int32_t m_nGeStarAlwaysEmergency;
};
