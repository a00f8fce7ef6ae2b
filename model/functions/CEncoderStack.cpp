#include "model/functions/CEncoderStack.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderStack, CData, 0)

CEncoderStack::CEncoderStack(const CEncoderStack* source) : CData(31, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CEncoderStack::Clone() const {
    return std::make_unique<CEncoderStack>(this);
}

CEncoderStack& CEncoderStack::CopyFrom(const CEncoderStack& other) {
    CData::CopyFrom(other);
    m_wTimeout = other.m_wTimeout;
    m_bDisplayCapCode = other.m_bDisplayCapCode;
    return *this;
}

void CEncoderStack::Serialize(CArchive& ar) {
    SerializeVersion(ar, 1);
    SerializeField(ar, m_wTimeout);
    SerializeInt32AsWord(ar, m_bDisplayCapCode);
    SerializeBase(ar);
}
