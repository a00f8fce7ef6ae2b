/*
 * Copies and archives a column definition through one shared field table, so both operations cover
 * the same fields, and the order of the table's entries is the order in the archive.
 */
#include "model/CColumnDef.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CColumnDef, CObject, 0)

namespace {

// The number comes before the label.
const CField<CColumnDef> kColumnDefFields[] = {
    OwnField(&CColumnDef::m_nAliField),
    OwnField(&CColumnDef::m_strLabel),
};

}  // namespace

std::span<const CField<CColumnDef>> CColumnDef::Fields() {
    return kColumnDefFields;
}

CColumnDef& CColumnDef::CopyFrom(const CColumnDef& other) {
    CopyFields<CColumnDef>(*this, other, kColumnDefFields);
    return *this;
}

void CColumnDef::Serialize(CArchive& ar) {
    ExchangeVersionOneRecord<CColumnDef>(ar, *this, kColumnDefFields);
}
