#include "model/functions/CEncoderClear.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderClear, CData, 0)

CEncoderClear::CEncoderClear(const CEncoderClear* source) : CData(24, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CEncoderClear::Clone() const {
    return std::make_unique<CEncoderClear>(this);
}

CEncoderClear& CEncoderClear::CopyFrom(const CEncoderClear& other) {
    CData::CopyFrom(other);
    m_wClearType = other.m_wClearType;
    return *this;
}

void CEncoderClear::Serialize(CArchive& ar) {
    SerializeVersion(ar, 1);
    SerializeField(ar, m_wClearType);
    SerializeBase(ar);
}
