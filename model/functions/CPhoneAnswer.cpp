#include "model/functions/CPhoneAnswer.h"

#include <cstdint>

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPhoneAnswer, CData, 0)

CPhoneAnswer::CPhoneAnswer(const CPhoneAnswer* source) : CData(125, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CPhoneAnswer::Clone() const {
    return std::make_unique<CPhoneAnswer>(this);
}

CPhoneAnswer& CPhoneAnswer::CopyFrom(const CPhoneAnswer& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_strLineGroup = other.m_strLineGroup;
    m_strScreenName = other.m_strScreenName;
    return *this;
}

void CPhoneAnswer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(2) << m_strLineGroup << m_strScreenName;
    } else {
        int32_t version = 0;
        ar >> version >> m_strLineGroup;
        if (version >= 2) {
            ar >> m_strScreenName;
        } else {
            m_strScreenName.clear();
        }
    }
    SerializeBase(ar);
}
