#include "model/cards/CPodInfo.h"

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

IMPLEMENT_SERIAL_CLASS(CPodInfo, CObject, 0)

namespace {

using T = CPodInfo;

// Archive order, widths, defaults and the version that added each field.
const CCardField<T> kFields[] = {
    CardReal(&T::m_fHeadsetMicSensitivity, -20.0),
    CardReal(&T::m_fDynamicMicSensitivity, -60.0),
    CardReal(&T::m_fExtEncoderSensitivity, -20.0),
    CardReal(&T::m_fTalkInSensitivity, -20.0),
    CardReal(&T::m_fTalkOutLevel, -10.0),
    CardByte(&T::m_nTransmitMonitor, 0),
    CardReal(&T::m_fPhonePatchVoxLevel, -35.0),
    CardReal(&T::m_fSelectTxRecordLevel, -10.0),
    CardReal(&T::m_fUnselectRecordLevel, -10.0),
    CardWord(&T::m_nClockDisplay, 0),
    CardByte(&T::m_nSettingA, 0),
    CardByte(&T::m_nSettingB, 0),
    CardWord(&T::m_nSettingC, 0),
    CardByte(&T::m_nSelectRecorderEnabled, 0, 2),
    CardReal(&T::m_fSelectRecorderVoxLevel, -10.0, 2),
    CardReal(&T::m_fSelectRecorderStopDelay, 8.0, 2),
    CardByte(&T::m_nTelRecorderEnabled, 0, 2),
    CardReal(&T::m_fTelRecorderStopDelay, 8.0, 2),
    CardByte(&T::m_nPttRelayEnable, 0, 3),
    CardDWord(&T::m_nPttRelay, 0, 3),
    CardByte(&T::m_nPhoneRelayEnable, 0, 3),
    CardDWord(&T::m_nPhoneRelay, 0, 3),
    CardByte(&T::m_nEnableMultiNet, 0, 4),
    CardText(&T::m_strTriEfjCardName, "", 4),
    CardDWord(&T::m_nPositionPriority, 3, 4),
    CardDWord(&T::m_nUnselectDefaultSpeaker, 0, 4),
    CardDWord(&T::m_nLeftFootswitch, 0, 5),
    CardDWord(&T::m_nRightMouse, 0, 6),
    CardText(&T::m_strScreenGroup, "", 7),
    CardByte(&T::m_nErrorRelayEnable, 0, 8),
    CardDWord(&T::m_nErrorRelay, 0, 8),
    CardText(&T::m_strQelCadPositionName, "", 9),
    CardByte(&T::m_nEnableScreenDimmer, 1, 10),
    CardDWord(&T::m_nDimmerDelay, 15, 10),
    CardDWord(&T::m_nDimmerLevel, 1, 10),
    CardDWord(&T::m_nLeasedT1, 0, 11),
    CardDWord(&T::m_nEnableNetwork, 0, 12),
    CardDWord(&T::m_nE911LineLogging, 0, 12),
    CardDWord(&T::m_nAdminLineLogging, 0, 12),
    CardDWord(&T::m_nEnableOperatorLogin, 0, 12),
    CardDWord(&T::m_nOverrideChannelDefaultSpeaker, 0, 13),
    CardDWord(&T::m_nRingVolumeMin, 0, 14),
    CardDWord(&T::m_nRingVolumeMax, 100, 14),
    CardDWord(&T::m_nRingVolumeDefault, 40, 14),
    CardDWord(&T::m_nRingSoundSpeaker, 0, 14),
    CardText(&T::m_strE911AliPosId, "", 15),
    CardText(&T::m_strTelRecorderLabel, "Telephone Talkback", 16),
    CardByte(&T::m_nSelectTxSideTone, 0, 17),
};

// Speakers 0 to 3 are worked from the screen by default; the others have no control.
constexpr int kFirstSpeakerWithoutControl = 4;

}  // namespace

std::span<const CCardField<CPodInfo>> CPodInfo::Fields() {
    return kFields;
}

CPodInfo::CPodInfo() {
    SetFieldDefaults<T>(*this, kFields);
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
        ExchangeFields<T>(ar, *this, kFields, kVersion);
        ar.WriteCount(m_speakers.size());
        for (const auto& [key, options] : m_speakers) {
            ar << key;
            ar.WriteObject(options.get());
        }
        return;
    }
    uint32_t version = 0;
    ar >> version;
    ExchangeFields<T>(ar, *this, kFields, CardFieldLayout(version));
    // The stored speakers replace the defaults; each entry is a WORD key and
    // an object record of at least its 2-byte tag.
    const size_t count = ar.ReadCount(4);
    std::map<uint16_t, std::unique_ptr<CSpkrOptionData>> speakers;
    for (size_t i = 0; i < count; ++i) {
        uint16_t key = 0;
        ar >> key;
        auto options = ar.ReadObject<CSpkrOptionData>();
        if (options == nullptr) {
            throw CArchiveException(CArchiveException::generic, "null speaker options");
        }
        speakers[key] = std::move(options);
    }
    m_speakers = std::move(speakers);
}

CPodInfo& CPodInfo::CopyFrom(const CPodInfo& source) {
    if (&source == this) {
        return *this;
    }
    CopyFields<T>(*this, source, kFields);
    std::map<uint16_t, std::unique_ptr<CSpkrOptionData>> speakers;
    for (const auto& [key, options] : source.m_speakers) {
        auto copy = std::make_unique<CSpkrOptionData>();
        copy->CopyFrom(*options);
        speakers.emplace(key, std::move(copy));
    }
    m_speakers = std::move(speakers);
    return *this;
}

CSpkrOptionData* CPodInfo::GetSpkrOption(int speaker) const {
    if (speaker < 0 || speaker > 0xFFFF) {
        return nullptr;
    }
    auto it = m_speakers.find(static_cast<uint16_t>(speaker));
    return it != m_speakers.end() ? it->second.get() : nullptr;
}
