#include "model/functions/CE911BargeIn.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911BargeIn, CData, 0)

CE911BargeIn::CE911BargeIn(const CE911BargeIn* source) : CData(140, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911BargeIn::Clone() const {
    return std::make_unique<CE911BargeIn>(this);
}

CE911BargeIn& CE911BargeIn::CopyFrom(const CE911BargeIn& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_strLineName = other.m_strLineName;
    m_bSilent = other.m_bSilent;
    return *this;
}

void CE911BargeIn::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strLineName << m_bSilent;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strLineName >> m_bSilent;
    }
    SerializeBase(ar);
}
