#include "model/functions/CCallerIDDisplay.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CCallerIDDisplay, CData, 0)

CCallerIDDisplay::CCallerIDDisplay(const CCallerIDDisplay* source) : CData(121, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CCallerIDDisplay::Clone() const {
    return std::make_unique<CCallerIDDisplay>(this);
}

CCallerIDDisplay& CCallerIDDisplay::CopyFrom(const CCallerIDDisplay& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_strLineName = other.m_strLineName;
    m_nDisplayType = other.m_nDisplayType;
    return *this;
}

void CCallerIDDisplay::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strLineName << m_nDisplayType;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strLineName >> m_nDisplayType;
    }
    SerializeBase(ar);
}
