#include "model/functions/CE911TddKeyEntry.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911TddKeyEntry, CData, 0)

CE911TddKeyEntry::CE911TddKeyEntry(const CE911TddKeyEntry* source) : CData(150, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911TddKeyEntry::Clone() const {
    return std::make_unique<CE911TddKeyEntry>(this);
}

CE911TddKeyEntry& CE911TddKeyEntry::CopyFrom(const CE911TddKeyEntry& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    return *this;
}

void CE911TddKeyEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_nX << m_nY;
    } else {
        uint32_t version = 0;
        ar >> version >> m_nX >> m_nY;
    }
    SerializeBase(ar);
}
