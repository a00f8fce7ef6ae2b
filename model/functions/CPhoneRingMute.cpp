#include "model/functions/CPhoneRingMute.h"

#include <cstdint>

#include "model/functions/StringListArchive.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPhoneRingMute, CData, 0)

CPhoneRingMute::CPhoneRingMute(const CPhoneRingMute* source) : CData(152, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CPhoneRingMute::Clone() const {
    return std::make_unique<CPhoneRingMute>(this);
}

CPhoneRingMute& CPhoneRingMute::CopyFrom(const CPhoneRingMute& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_lineGroups.clear();
    for (const std::string& name : other.m_lineGroups) {
        if (!name.empty()) {
            m_lineGroups.push_back(name);
        }
    }
    return *this;
}

void CPhoneRingMute::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
    } else {
        uint32_t version = 0;
        ar >> version;
    }
    SerializeStringList(ar, m_lineGroups);
    SerializeBase(ar);
}
