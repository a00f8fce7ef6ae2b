#include "model/functions/CEFJAssignableGroup.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJAssignableGroup, 86, 0x10A2)

CEFJAssignableGroup& CEFJAssignableGroup::CopyFrom(const CEFJAssignableGroup& other) {
    CData::CopyFrom(other);
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
    return *this;
}

void CEFJAssignableGroup::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wAssignableGroup, m_wGroupId);
    SerializeBase(ar);
}
