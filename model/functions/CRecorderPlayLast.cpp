#include "model/functions/CRecorderPlayLast.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CRecorderPlayLast, 81, 0x4000)

CRecorderPlayLast& CRecorderPlayLast::CopyFrom(const CRecorderPlayLast& other) {
    CData::CopyFrom(other);
    m_wRecorderType = other.m_wRecorderType;
    return *this;
}

void CRecorderPlayLast::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wRecorderType);
    SerializeBase(ar);
}
