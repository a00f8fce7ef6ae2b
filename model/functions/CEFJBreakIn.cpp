#include "model/functions/CEFJBreakIn.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJBreakIn, 87, 0x0001)

CEFJBreakIn& CEFJBreakIn::CopyFrom(const CEFJBreakIn& other) {
    CData::CopyFrom(other);
    m_wPatchGroup = other.m_wPatchGroup;
    return *this;
}

void CEFJBreakIn::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wPatchGroup);
    SerializeBase(ar);
}
