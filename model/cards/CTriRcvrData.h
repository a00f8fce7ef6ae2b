#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/cards/CTableRecord.h"
#include "platform/CTime.h"

// One receiver of a TRI card: a channel of its own with name, comment, time
// stamp and settings. Block (version 4): the fields in the order of the
// table in CTriRcvrData.cpp; versions 1 and 2 lack the statistics group
// (default 1), versions up to 3 the two notch flags (defaults 1 and 0); a
// higher version is read as 4.
class CTriRcvrData : public CTableRecord<CTriRcvrData> {
    DECLARE_SERIAL_CLASS(CTriRcvrData)
public:
    static constexpr uint32_t kVersion = 4;
    static std::span<const CCardField<CTriRcvrData>> Fields();

    CTriRcvrData();

    std::string m_strName;
    std::string m_strComment;
    CTime m_time;
    std::string m_strChannelName;
    int32_t m_nRadioPatch;
    int32_t m_nPhonePatch;
    float m_fReceiveLevel;
    float m_fMuteVoxLevel;
    float m_fCallLightVoxLevel;
    float m_fPatchVoxLevel;
    float m_fPositionMuteLevel;
    int16_t m_nCallLightDelay;
    int32_t m_nRx2175Notch;
    int32_t m_nRx1950Notch;
    int32_t m_nExternalMuteControl;
    int32_t m_nMuteActiveHigh;
    int32_t m_n600OhmTermination;
    int32_t m_nDefaultSpeaker;
    int32_t m_nVolumeMin;
    int32_t m_nVolumeMax;
    int32_t m_nVolumeDefault;
    int32_t m_nStatisticsGroup;
};
