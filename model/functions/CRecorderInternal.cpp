#include "model/functions/CRecorderInternal.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CRecorderInternal, 80, 0x4000)

CRecorderInternal& CRecorderInternal::CopyFrom(const CRecorderInternal& other) {
    CData::CopyFrom(other);
    m_wRecorderType = other.m_wRecorderType;
    return *this;
}

void CRecorderInternal::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wRecorderType);
    SerializeBase(ar);
}
