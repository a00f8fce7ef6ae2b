/*
 * Keeps an operator position's settings as table-described fields plus a map of speaker options
 * owned by number. The constructor, Serialize and CopyFrom all work through the same table, then
 * handle the speakers separately. Loading and copying build a complete new speaker map before it
 * replaces the old one, so the records are exchanged as a whole and not merged.
 */
#include "model/cards/CPodInfo.h"

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

IMPLEMENT_SERIAL_CLASS(CPodInfo, CObject, 0)

namespace {

// Archive order, widths, defaults and the version that added each field.
const CCardField<CPodInfo> kPodInfoFields[] = {
    CardReal(&CPodInfo::m_fHeadsetMicSensitivity, -20.0),
    CardReal(&CPodInfo::m_fDynamicMicSensitivity, -60.0),
    CardReal(&CPodInfo::m_fExtEncoderSensitivity, -20.0),
    CardReal(&CPodInfo::m_fTalkInSensitivity, -20.0),
    CardReal(&CPodInfo::m_fTalkOutLevel, -10.0),
    CardByte(&CPodInfo::m_nTransmitMonitor, 0),
    CardReal(&CPodInfo::m_fPhonePatchVoxLevel, -35.0),
    CardReal(&CPodInfo::m_fSelectTxRecordLevel, -10.0),
    CardReal(&CPodInfo::m_fUnselectRecordLevel, -10.0),
    CardWord(&CPodInfo::m_nClockDisplay, 0),
    CardByte(&CPodInfo::m_nSettingA, 0),
    CardByte(&CPodInfo::m_nSettingB, 0),
    CardWord(&CPodInfo::m_nSettingC, 0),
    CardByte(&CPodInfo::m_nSelectRecorderEnabled, 0, 2),
    CardReal(&CPodInfo::m_fSelectRecorderVoxLevel, -10.0, 2),
    CardReal(&CPodInfo::m_fSelectRecorderStopDelay, 8.0, 2),
    CardByte(&CPodInfo::m_nTelRecorderEnabled, 0, 2),
    CardReal(&CPodInfo::m_fTelRecorderStopDelay, 8.0, 2),
    CardByte(&CPodInfo::m_nPttRelayEnable, 0, 3),
    CardDWord(&CPodInfo::m_nPttRelay, 0, 3),
    CardByte(&CPodInfo::m_nPhoneRelayEnable, 0, 3),
    CardDWord(&CPodInfo::m_nPhoneRelay, 0, 3),
    CardByte(&CPodInfo::m_nEnableMultiNet, 0, 4),
    CardText(&CPodInfo::m_strTriEfjCardName, "", 4),
    CardDWord(&CPodInfo::m_nPositionPriority, 3, 4),
    CardDWord(&CPodInfo::m_nUnselectDefaultSpeaker, 0, 4),
    CardDWord(&CPodInfo::m_nLeftFootswitch, 0, 5),
    CardDWord(&CPodInfo::m_nRightMouse, 0, 6),
    CardText(&CPodInfo::m_strScreenGroup, "", 7),
    CardByte(&CPodInfo::m_nErrorRelayEnable, 0, 8),
    CardDWord(&CPodInfo::m_nErrorRelay, 0, 8),
    CardText(&CPodInfo::m_strQelCadPositionName, "", 9),
    CardByte(&CPodInfo::m_nEnableScreenDimmer, 1, 10),
    CardDWord(&CPodInfo::m_nDimmerDelay, 15, 10),
    CardDWord(&CPodInfo::m_nDimmerLevel, 1, 10),
    CardDWord(&CPodInfo::m_nLeasedT1, 0, 11),
    CardDWord(&CPodInfo::m_nEnableNetwork, 0, 12),
    CardDWord(&CPodInfo::m_nE911LineLogging, 0, 12),
    CardDWord(&CPodInfo::m_nAdminLineLogging, 0, 12),
    CardDWord(&CPodInfo::m_nEnableOperatorLogin, 0, 12),
    CardDWord(&CPodInfo::m_nOverrideChannelDefaultSpeaker, 0, 13),
    CardDWord(&CPodInfo::m_nRingVolumeMin, 0, 14),
    CardDWord(&CPodInfo::m_nRingVolumeMax, 100, 14),
    CardDWord(&CPodInfo::m_nRingVolumeDefault, 40, 14),
    CardDWord(&CPodInfo::m_nRingSoundSpeaker, 0, 14),
    CardText(&CPodInfo::m_strE911AliPosId, "", 15),
    CardText(&CPodInfo::m_strTelRecorderLabel, "Telephone Talkback", 16),
    CardByte(&CPodInfo::m_nSelectTxSideTone, 0, 17),
};

// Speakers 0 to 3 are worked from the screen by default; the others have no control.
constexpr int kFirstSpeakerWithoutControl = 4;

}  // namespace

std::span<const CCardField<CPodInfo>> CPodInfo::Fields() {
    return kPodInfoFields;
}

CPodInfo::CPodInfo() {
    // The table supplies the starting values, so a new field needs its default there and not here.
    SetFieldDefaults<CPodInfo>(*this, kPodInfoFields);
    for (int speaker = 0; speaker < kSpeakerCount; ++speaker) {
        auto options = std::make_unique<CSpkrOptionData>();
        options->m_nControl = speaker < kFirstSpeakerWithoutControl ? CSpkrOptionData::kControlScreen
                                                                    : CSpkrOptionData::kControlNone;
        m_speakers.emplace(static_cast<uint16_t>(speaker), std::move(options));
    }
}

CPodInfo::~CPodInfo() = default;

void CPodInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion;
        ExchangeFields<CPodInfo>(ar, *this, kPodInfoFields, kVersion);
        ar.WriteCount(m_speakers.size());
        // The map iterates by ascending key, so equal speaker sets are written in the same order.
        for (const auto& [key, options] : m_speakers) {
            ar << key;
            ar.WriteObject(options.get());
        }
        return;
    }
    uint32_t version = 0;
    ar >> version;
    // Goes by the version stored in the block, not by kVersion, because older blocks hold fewer
    // fields. By the table, a version 9 block has none of the dimmer fields, which are marked 10.
    ExchangeFields<CPodInfo>(ar, *this, kPodInfoFields, CardFieldLayout(version));
    // The stored speakers replace the defaults; each entry is a WORD key and
    // an object record of at least its 2-byte tag.
    const size_t count = ar.ReadCount(4);
    // Collected apart so that an exception part way through leaves the old speakers in place; the
    // fields read above have already been changed by then. A count of zero ends with no speakers
    // at all, not with the defaults.
    std::map<uint16_t, std::unique_ptr<CSpkrOptionData>> speakers;
    for (size_t i = 0; i < count; ++i) {
        uint16_t key = 0;
        ar >> key;
        auto options = ar.ReadObject<CSpkrOptionData>();
        if (options == nullptr) {
            // A null record must not enter the map, since CopyFrom dereferences each entry without
            // a check.
            throw CArchiveException(CArchiveException::generic, "null speaker options");
        }
        // When a key occurs twice, the later record replaces the earlier one, which is freed.
        speakers[key] = std::move(options);
    }
    m_speakers = std::move(speakers);
}

CPodInfo& CPodInfo::CopyFrom(const CPodInfo& source) {
    if (&source == this) {
        return *this;
    }
    CopyFields<CPodInfo>(*this, source, kPodInfoFields);
    // Each record is copied into a new object, so the two definitions share none. Speakers that
    // only the destination had are gone afterwards. If memory runs out, the old map stays, but the
    // fields have already been copied.
    std::map<uint16_t, std::unique_ptr<CSpkrOptionData>> speakers;
    for (const auto& [key, options] : source.m_speakers) {
        auto copy = std::make_unique<CSpkrOptionData>();
        copy->CopyFrom(*options);
        speakers.emplace(key, std::move(copy));
    }
    m_speakers = std::move(speakers);
    return *this;
}

// Gives the speaker's record, or null when the map has none. The map keeps ownership, and loading
// or CopyFrom replaces the records, so a pointer obtained earlier must not be used after either.
CSpkrOptionData* CPodInfo::GetSpkrOption(int speaker) const {
    // The range is checked before the cast to the 16-bit key; without it 65536 would turn into 0
    // and find speaker 0.
    if (speaker < 0 || speaker > 0xFFFF) {
        return nullptr;
    }
    auto it = m_speakers.find(static_cast<uint16_t>(speaker));
    return it != m_speakers.end() ? it->second.get() : nullptr;
}
