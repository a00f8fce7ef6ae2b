/*
 * Holds the channel card's field table and the few operations the table cannot express: the
 * redundancy rule and access to the frequency list. The CTableCardDef base walks the table for
 * defaults, archive and copies, so an entry's place fixes its place in the block. A field's
 * version matters even in mid-table: a version 1 block goes straight from m_nPreToneDelay to
 * m_nLoggingOutput, because m_nInterPageDelay came with version 2. The flag and the backup name
 * are marked false, which keeps both out of a settings copy.
 */
#include "model/cards/CTrcInfo.h"

#include <span>

IMPLEMENT_SERIAL_CLASS(CTrcInfo, CCardDef, 0)

namespace {

// Archive order, widths, defaults and the version that added each field.
const CCardField<CTrcInfo> kTrcInfoFields[] = {
    CardWord(&CTrcInfo::m_nMaxFrequencies, 1),
    CardByte(&CTrcInfo::m_nControlLines, 1),
    CardByte(&CTrcInfo::m_nRadioPatch, 0),
    CardByte(&CTrcInfo::m_nPhonePatch, 0),
    CardWord(&CTrcInfo::m_nMonitorKeying, 1),
    CardWord(&CTrcInfo::m_nRepeaterDisableKeying, 1),
    CardByte(&CTrcInfo::m_nSelfRepeat, 0),
    CardByte(&CTrcInfo::m_nR2Mute, 0),
    CardByte(&CTrcInfo::m_nDuplex, 0),
    CardByte(&CTrcInfo::m_nToneLotl, 0),
    CardByte(&CTrcInfo::m_nDcLotl, 0),
    CardReal(&CTrcInfo::m_fPositionMuteLevel, -20.0),
    CardReal(&CTrcInfo::m_fReceiveLevel, -10.0),
    CardReal(&CTrcInfo::m_fTransmitLevel, 0.0),
    CardReal(&CTrcInfo::m_fHighGuardLevel, 0.0),
    CardReal(&CTrcInfo::m_fFunctionToneLevel, -10.0),
    CardReal(&CTrcInfo::m_fMuteVoxLevel, -35.0),
    CardReal(&CTrcInfo::m_fCallLightVoxLevel, -35.0),
    CardReal(&CTrcInfo::m_fPatchVoxLevel, -35.0),
    CardReal(&CTrcInfo::m_fLoggingPaLevel, -10.0),
    CardWord(&CTrcInfo::m_nCallLightDelay, 3),
    CardWord(&CTrcInfo::m_nPreToneDelay, 0),
    CardWord(&CTrcInfo::m_nInterPageDelay, 0, 2),
    CardWord(&CTrcInfo::m_nLoggingOutput, 0),
    CardByte(&CTrcInfo::m_nRedundant, 0, 1, false),
    CardText(&CTrcInfo::m_strBackupName, "", 1, false),
    CardReal(&CTrcInfo::m_fBurstToneLevel, -10.0),
    CardWord(&CTrcInfo::m_nBurstToneDuration, 0),
    CardByte(&CTrcInfo::m_nBurstDeEmphasize, 0),
    CardWord(&CTrcInfo::m_nDtmfBurstDuration, 0),
    CardWord(&CTrcInfo::m_nDtmfGapDuration, 0),
    CardWord(&CTrcInfo::m_nHighGuardDuration, 120),
    CardWord(&CTrcInfo::m_nGuardFrequency, 2175),
    CardWord(&CTrcInfo::m_nFunctionToneDuration, 40),
    CardByte(&CTrcInfo::m_nPhoneOutput, 0),
    CardByte(&CTrcInfo::m_nMorseCodeId, 0),
    CardByte(&CTrcInfo::m_n600OhmTermination, 1),
    CardWord(&CTrcInfo::m_nDefaultSpeaker, 0),
    CardByte(&CTrcInfo::m_nBusyControl, 0),
    CardByte(&CTrcInfo::m_nBusyActiveHigh, 0),
    CardByte(&CTrcInfo::m_nMuteControl, 0),
    CardByte(&CTrcInfo::m_nMuteActiveHigh, 0),
    CardWord(&CTrcInfo::m_nVolumeMin, 0),
    CardWord(&CTrcInfo::m_nVolumeMax, 100),
    CardWord(&CTrcInfo::m_nVolumeDefault, 40),
    CardByte(&CTrcInfo::m_nLocalFreqChange, 0, 3),
    CardByte(&CTrcInfo::m_nAniEnabled, 0, 4),
    CardWord(&CTrcInfo::m_nAniDecoderType, 0, 4),
    CardWord(&CTrcInfo::m_nAniModel, 0, 4),
    CardText(&CTrcInfo::m_strAniReceiverId, "", 4),
    CardDWord(&CTrcInfo::m_nStatisticsGroup, 1, 5),
    CardByte(&CTrcInfo::m_nCallLightDisable, 0, 6),
    CardByte(&CTrcInfo::m_nRx2175Notch, 1, 7),
    CardByte(&CTrcInfo::m_nRx1950Notch, 0, 7),
    CardByte(&CTrcInfo::m_nEnableCor, 0, 8),
    CardDWord(&CTrcInfo::m_nCorRelay, 0, 8),
    CardDWord(&CTrcInfo::m_nGeStarAlwaysEmergency, 0, 9),
};

constexpr uint32_t kDefaultKeyingTone = 1;  // "1950 F1"

}  // namespace

// The table sets the plain fields first, then the optional entry is added. During construction the
// virtual call reaches this class's AddDefaultFrequency, even when a derived class overrides it.
CTrcInfo::CTrcInfo(bool addDefaultFrequency) : CTableCardDef(kCardTypeTrc) {
    SetDefaults();
    if (addDefaultFrequency) {
        AddDefaultFrequency();
    }
}

std::span<const CCardField<CTrcInfo>> CTrcInfo::Fields() {
    return kTrcInfoFields;
}

// The base calls this through the derived type, before a store and after a load, so it hides the
// base version without being virtual. A flag of 1 beside an empty name becomes 0 in both
// directions. A flag of 0 beside a name is left alone.
void CTrcInfo::NormalizeFields() {
    if (m_strBackupName.empty()) {
        m_nRedundant = 0;
    }
}

std::string CTrcInfo::GetBackupName() const {
    return m_strBackupName;
}

// Name and flag change together here, so HasBackup is right at once, without waiting for
// NormalizeFields at the next store.
void CTrcInfo::SetBackupName(const std::string& name) {
    m_strBackupName = name;
    m_nRedundant = name.empty() ? 0 : 1;
}

// Reads the flag, not the name, and turns any nonzero byte from an archive into 1.
int CTrcInfo::HasBackup() const {
    return m_nRedundant != 0 ? 1 : 0;
}

int32_t CTrcInfo::GetStatisticsGroup(int) const {
    return m_nStatisticsGroup;
}

// The list owns the new entry. Nothing here compares the list's size with m_nMaxFrequencies.
void CTrcInfo::AddDefaultFrequency() {
    auto freq = std::make_unique<CFreqInfo>();
    freq->m_nKeyingTone = kDefaultKeyingTone;
    m_freqList.push_back(std::move(freq));
}

CFreqInfo* CTrcInfo::GetFreqInfo(int n) const {
    // The test for n below 1 comes first because a negative n cast to size_t would become a huge
    // number. With two entries, 1 and 2 pass, while 0 and 3 give null.
    if (n < 1 || static_cast<size_t>(n) > m_freqList.size()) {
        return nullptr;
    }
    // The list keeps ownership, so the pointer is good only as long as the entry stays in it.
    return m_freqList[static_cast<size_t>(n) - 1].get();
}
