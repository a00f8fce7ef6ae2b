#include "model/functions/CEFJUIDInterrogate.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJUIDInterrogate, 97, 0x0001)

CEFJUIDInterrogate& CEFJUIDInterrogate::CopyFrom(const CEFJUIDInterrogate& other) {
    CData::CopyFrom(other);
    m_bAssignable = other.m_bAssignable;
    m_wUID = other.m_wUID;
    return *this;
}

void CEFJUIDInterrogate::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveByteAs32(ar, m_bAssignable);
    ArchiveFields(ar, m_wUID);
    SerializeBase(ar);
}
