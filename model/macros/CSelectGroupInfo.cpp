/*
 * Archives one channel record field by field, with load reading in exactly the order store writes.
 * The name travels as a fixed field of kNameBytes, padded with zeros and cut at the first zero on
 * load.
 */
#include "model/macros/CSelectGroupInfo.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CSelectGroupInfo, CObject, 0)

namespace {
constexpr uint32_t kSelectGroupInfoVersion = 1;
}  // namespace

void CSelectGroupInfo::Serialize(CArchive& ar) {
    std::array<char, kNameBytes> name{};
    if (ar.IsStoring()) {
        m_strBurstToneName.copy(name.data(), kNameBytes);
        ar << kSelectGroupInfoVersion << m_wChannelAddress << m_nCardType;
        ar.Write(m_burstToneCode.data(), m_burstToneCode.size());
        ar << m_byFrequency;
        ar.Write(name.data(), name.size());
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_wChannelAddress >> m_nCardType;
    ar.Read(m_burstToneCode.data(), m_burstToneCode.size());
    ar >> m_byFrequency;
    ar.Read(name.data(), name.size());
    const std::string_view stored(name.data(), name.size());
    // A name that fills all 16 bytes has no zero; find gives npos and the whole field is kept.
    m_strBurstToneName = std::string(stored.substr(0, stored.find('\0')));
}
