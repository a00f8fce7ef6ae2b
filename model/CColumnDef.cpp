#include "model/CColumnDef.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CColumnDef, CObject, 0)

namespace {

using T = CColumnDef;

// The number comes before the label.
const CField<T> kFields[] = {
    OwnField(&T::m_nAliField),
    OwnField(&T::m_strLabel),
};

}  // namespace

std::span<const CField<CColumnDef>> CColumnDef::Fields() {
    return kFields;
}

CColumnDef& CColumnDef::CopyFrom(const CColumnDef& other) {
    m_nAliField = other.m_nAliField;
    m_strLabel = other.m_strLabel;
    return *this;
}

void CColumnDef::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_nAliField << m_strLabel;
    } else {
        uint32_t version = 0;
        ar >> version >> m_nAliField >> m_strLabel;
    }
}
