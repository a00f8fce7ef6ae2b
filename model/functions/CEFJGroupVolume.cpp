#include "model/functions/CEFJGroupVolume.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJGroupVolume, 95, 0x0001)

CEFJGroupVolume& CEFJGroupVolume::CopyFrom(const CEFJGroupVolume& other) {
    CData::CopyFrom(other);
    m_bAssignable = other.m_bAssignable;
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
    m_wDefaultVolume = other.m_wDefaultVolume;
    return *this;
}

void CEFJGroupVolume::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveByteAs32(ar, m_bAssignable);
    ArchiveFields(ar, m_wAssignableGroup, m_wGroupId, m_wDefaultVolume);
    SerializeBase(ar);
}
