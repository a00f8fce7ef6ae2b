#include "model/functions/CE911TddKeyboard.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911TddKeyboard, CData, 0)

CE911TddKeyboard::CE911TddKeyboard(const CE911TddKeyboard* source) : CData(146, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911TddKeyboard::Clone() const {
    return std::make_unique<CE911TddKeyboard>(this);
}

CE911TddKeyboard& CE911TddKeyboard::CopyFrom(const CE911TddKeyboard& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    return *this;
}

void CE911TddKeyboard::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(2) << m_nX << m_nY;
    } else {
        int32_t version = 0;
        ar >> version;
        if (version >= 2) {
            ar >> m_nX >> m_nY;
        } else {
            m_nX = 0;
            m_nY = 0;
        }
    }
    SerializeBase(ar);
}
