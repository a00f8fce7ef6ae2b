#include "model/functions/CEFJUIDSelectCall.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJUIDSelectCall, 99, 0x0001)

CEFJUIDSelectCall& CEFJUIDSelectCall::CopyFrom(const CEFJUIDSelectCall& other) {
    CData::CopyFrom(other);
    m_wUID = other.m_wUID;
    return *this;
}

void CEFJUIDSelectCall::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wUID);
    SerializeBase(ar);
}
