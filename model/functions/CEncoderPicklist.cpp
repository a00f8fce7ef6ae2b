#include "model/functions/CEncoderPicklist.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderPicklist, CData, 0)

CEncoderPicklist::CEncoderPicklist(const CEncoderPicklist* source) : CData(27, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CEncoderPicklist::Clone() const {
    return std::make_unique<CEncoderPicklist>(this);
}

CEncoderPicklist& CEncoderPicklist::CopyFrom(const CEncoderPicklist& other) {
    CData::CopyFrom(other);
    m_strGroupName = other.m_strGroupName;
    return *this;
}

void CEncoderPicklist::Serialize(CArchive& ar) {
    SerializeVersion(ar, 1);
    SerializeField(ar, m_strGroupName);
    SerializeBase(ar);
}
