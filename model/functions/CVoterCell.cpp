#include "model/functions/CVoterCell.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CVoterCell, 62, 0x000A)

CVoterCell& CVoterCell::CopyFrom(const CVoterCell& other) {
    CData::CopyFrom(other);
    m_wIoPort = other.m_wIoPort;
    m_wVoterType = other.m_wVoterType;
    m_strInterlockCode = other.m_strInterlockCode;
    return *this;
}

void CVoterCell::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wIoPort, m_wVoterType, m_strInterlockCode);
    SerializeBase(ar);
}
