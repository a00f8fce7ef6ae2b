#include "model/cards/CTrcInfo.h"

#include <span>

IMPLEMENT_SERIAL_CLASS(CTrcInfo, CCardDef, 0)

namespace {

using T = CTrcInfo;

// Archive order, widths, defaults and the version that added each field.
const CCardField<T> kFields[] = {
    CardWord(&T::m_nMaxFrequencies, 1),
    CardByte(&T::m_nControlLines, 1),
    CardByte(&T::m_nRadioPatch, 0),
    CardByte(&T::m_nPhonePatch, 0),
    CardWord(&T::m_nMonitorKeying, 1),
    CardWord(&T::m_nRepeaterDisableKeying, 1),
    CardByte(&T::m_nSelfRepeat, 0),
    CardByte(&T::m_nR2Mute, 0),
    CardByte(&T::m_nDuplex, 0),
    CardByte(&T::m_nToneLotl, 0),
    CardByte(&T::m_nDcLotl, 0),
    CardReal(&T::m_fPositionMuteLevel, -20.0),
    CardReal(&T::m_fReceiveLevel, -10.0),
    CardReal(&T::m_fTransmitLevel, 0.0),
    CardReal(&T::m_fHighGuardLevel, 0.0),
    CardReal(&T::m_fFunctionToneLevel, -10.0),
    CardReal(&T::m_fMuteVoxLevel, -35.0),
    CardReal(&T::m_fCallLightVoxLevel, -35.0),
    CardReal(&T::m_fPatchVoxLevel, -35.0),
    CardReal(&T::m_fLoggingPaLevel, -10.0),
    CardWord(&T::m_nCallLightDelay, 3),
    CardWord(&T::m_nPreToneDelay, 0),
    CardWord(&T::m_nInterPageDelay, 0, 2),
    CardWord(&T::m_nLoggingOutput, 0),
    CardByte(&T::m_nRedundant, 0, 1, false),
    CardText(&T::m_strBackupName, "", 1, false),
    CardReal(&T::m_fBurstToneLevel, -10.0),
    CardWord(&T::m_nBurstToneDuration, 0),
    CardByte(&T::m_nBurstDeEmphasize, 0),
    CardWord(&T::m_nDtmfBurstDuration, 0),
    CardWord(&T::m_nDtmfGapDuration, 0),
    CardWord(&T::m_nHighGuardDuration, 120),
    CardWord(&T::m_nGuardFrequency, 2175),
    CardWord(&T::m_nFunctionToneDuration, 40),
    CardByte(&T::m_nPhoneOutput, 0),
    CardByte(&T::m_nMorseCodeId, 0),
    CardByte(&T::m_n600OhmTermination, 1),
    CardWord(&T::m_nDefaultSpeaker, 0),
    CardByte(&T::m_nBusyControl, 0),
    CardByte(&T::m_nBusyActiveHigh, 0),
    CardByte(&T::m_nMuteControl, 0),
    CardByte(&T::m_nMuteActiveHigh, 0),
    CardWord(&T::m_nVolumeMin, 0),
    CardWord(&T::m_nVolumeMax, 100),
    CardWord(&T::m_nVolumeDefault, 40),
    CardByte(&T::m_nLocalFreqChange, 0, 3),
    CardByte(&T::m_nAniEnabled, 0, 4),
    CardWord(&T::m_nAniDecoderType, 0, 4),
    CardWord(&T::m_nAniModel, 0, 4),
    CardText(&T::m_strAniReceiverId, "", 4),
    CardDWord(&T::m_nStatisticsGroup, 1, 5),
    CardByte(&T::m_nCallLightDisable, 0, 6),
    CardByte(&T::m_nRx2175Notch, 1, 7),
    CardByte(&T::m_nRx1950Notch, 0, 7),
    CardByte(&T::m_nEnableCor, 0, 8),
    CardDWord(&T::m_nCorRelay, 0, 8),
    CardDWord(&T::m_nGeStarAlwaysEmergency, 0, 9),
};

constexpr uint32_t kDefaultKeyingTone = 1;  // "1950 F1"

}  // namespace

CTrcInfo::CTrcInfo(bool addDefaultFrequency) : CTableCardDef(kCardTypeTrc) {
    SetDefaults();
    if (addDefaultFrequency) {
        AddDefaultFrequency();
    }
}

std::span<const CCardField<CTrcInfo>> CTrcInfo::Fields() {
    return kFields;
}

void CTrcInfo::NormalizeFields() {
    if (m_strBackupName.empty()) {
        m_nRedundant = 0;
    }
}

std::string CTrcInfo::GetBackupName() const {
    return m_strBackupName;
}

void CTrcInfo::SetBackupName(const std::string& name) {
    m_strBackupName = name;
    m_nRedundant = name.empty() ? 0 : 1;
}

int CTrcInfo::HasBackup() const {
    return m_nRedundant != 0 ? 1 : 0;
}

int32_t CTrcInfo::GetStatisticsGroup(int) const {
    return m_nStatisticsGroup;
}

void CTrcInfo::AddDefaultFrequency() {
    auto freq = std::make_unique<CFreqInfo>();
    freq->m_nKeyingTone = kDefaultKeyingTone;
    m_freqList.push_back(std::move(freq));
}

CFreqInfo* CTrcInfo::GetFreqInfo(int n) const {
    if (n < 1 || static_cast<size_t>(n) > m_freqList.size()) {
        return nullptr;
    }
    return m_freqList[static_cast<size_t>(n) - 1].get();
}
