#include "model/functions/CEFJGroupCell.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJGroupCell, 94, 0x0001)

CEFJGroupCell& CEFJGroupCell::CopyFrom(const CEFJGroupCell& other) {
    CData::CopyFrom(other);
    m_bAssignable = other.m_bAssignable;
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
    return *this;
}

void CEFJGroupCell::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveByteAs32(ar, m_bAssignable);
    ArchiveFields(ar, m_wAssignableGroup, m_wGroupId);
    SerializeBase(ar);
}
