#include "model/functions/CEFJListen.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJListen, 96, 0x0001)

CEFJListen& CEFJListen::CopyFrom(const CEFJListen& other) {
    CData::CopyFrom(other);
    m_bAssignable = other.m_bAssignable;
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
    return *this;
}

void CEFJListen::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveByteAs32(ar, m_bAssignable);
    ArchiveFields(ar, m_wAssignableGroup, m_wGroupId);
    SerializeBase(ar);
}
