#include "model/functions/CE911AniDisplay.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911AniDisplay, CData, 0)

CE911AniDisplay::CE911AniDisplay(const CE911AniDisplay* source) : CData(133, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911AniDisplay::Clone() const {
    return std::make_unique<CE911AniDisplay>(this);
}

CE911AniDisplay& CE911AniDisplay::CopyFrom(const CE911AniDisplay& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nGroup = other.m_nGroup;
    m_b20Digit = other.m_b20Digit;
    return *this;
}

void CE911AniDisplay::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_nGroup << m_b20Digit;
    } else {
        uint32_t version = 0;
        ar >> version >> m_nGroup >> m_b20Digit;
    }
    SerializeBase(ar);
}
