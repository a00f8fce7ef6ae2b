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
    CopyFields<T>(*this, other, kFields);
    return *this;
}

void CColumnDef::Serialize(CArchive& ar) {
    ExchangeVersionOneRecord<T>(ar, *this, kFields);
}
