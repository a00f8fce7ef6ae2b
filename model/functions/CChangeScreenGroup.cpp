#include "model/functions/CChangeScreenGroup.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CChangeScreenGroup, CData, 0)

CChangeScreenGroup::CChangeScreenGroup(const CChangeScreenGroup* source) : CData(117, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CChangeScreenGroup::Clone() const {
    return std::make_unique<CChangeScreenGroup>(this);
}

CChangeScreenGroup& CChangeScreenGroup::CopyFrom(const CChangeScreenGroup& other) {
    CData::CopyFrom(other);
    m_strScreenGroup = other.m_strScreenGroup;
    return *this;
}

void CChangeScreenGroup::Serialize(CArchive& ar) {
    SerializeVersion(ar, 1);
    SerializeField(ar, m_strScreenGroup);
    SerializeBase(ar);
}
