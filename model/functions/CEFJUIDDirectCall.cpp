#include "model/functions/CEFJUIDDirectCall.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJUIDDirectCall, 98, 0x0001)

CEFJUIDDirectCall& CEFJUIDDirectCall::CopyFrom(const CEFJUIDDirectCall& other) {
    CData::CopyFrom(other);
    m_wUID = other.m_wUID;
    return *this;
}

void CEFJUIDDirectCall::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wUID);
    SerializeBase(ar);
}
