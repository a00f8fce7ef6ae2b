#include "model/functions/CEncoderPad.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderPad, CData, 0)

CEncoderPad::CEncoderPad(const CEncoderPad* source) : CData(26, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CEncoderPad::Clone() const {
    return std::make_unique<CEncoderPad>(this);
}

CEncoderPad& CEncoderPad::CopyFrom(const CEncoderPad& other) {
    CData::CopyFrom(other);
    m_wDigit = other.m_wDigit;
    return *this;
}

void CEncoderPad::Serialize(CArchive& ar) {
    SerializeVersion(ar, 1);
    SerializeField(ar, m_wDigit);
    SerializeBase(ar);
}
