#include "model/functions/CE911CallRingBack.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911CallRingBack, CData, 0)

CE911CallRingBack::CE911CallRingBack(const CE911CallRingBack* source) : CData(131, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911CallRingBack::Clone() const {
    return std::make_unique<CE911CallRingBack>(this);
}

CE911CallRingBack& CE911CallRingBack::CopyFrom(const CE911CallRingBack& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nGroup = other.m_nGroup;
    m_nRingBackType = other.m_nRingBackType;
    m_strLineGroup = other.m_strLineGroup;
    m_strPrefix = other.m_strPrefix;
    return *this;
}

void CE911CallRingBack::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(2) << m_nGroup << m_nRingBackType << m_strLineGroup << m_strPrefix;
    } else {
        int32_t version = 0;
        ar >> version >> m_nGroup >> m_nRingBackType >> m_strLineGroup;
        if (version >= 2) {
            ar >> m_strPrefix;
        } else {
            m_strPrefix.clear();
        }
    }
    SerializeBase(ar);
}
