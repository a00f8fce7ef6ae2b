#include "model/macros/CSelectGroupInfo.h"

#include "model/functions/FunctionArchive.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CSelectGroupInfo, CObject, 0)
IMPLEMENT_SERIAL_CLASS(CSelObArray, CObject, 0)
IMPLEMENT_SERIAL_CLASS(CSelectGroupItem, CObject, 0)

namespace {
constexpr uint32_t kVersion = 1;
}  // namespace

void CSelectGroupInfo::Serialize(CArchive& ar) {
    std::array<char, kNameBytes> name{};
    if (ar.IsStoring()) {
        m_strBurstToneName.copy(name.data(), kNameBytes);
        ar << kVersion << m_wChannelAddress << m_nCardType;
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
    m_strBurstToneName = std::string(stored.substr(0, stored.find('\0')));
}

void CSelObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion;
        WriteObjectList(ar, m_entries);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    m_entries = ReadObjectList<CSelectGroupInfo>(ar, NullEntries::refused);
}

void CSelectGroupItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_addresses.size());
        for (uint16_t address : m_addresses) {
            ar << address;
        }
        return;
    }
    const size_t count = ar.ReadCount(sizeof(uint16_t));
    std::vector<uint16_t> addresses(count);
    for (uint16_t& address : addresses) {
        ar >> address;
    }
    m_addresses = std::move(addresses);
}
