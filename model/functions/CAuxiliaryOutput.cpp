#include "model/functions/CAuxiliaryOutput.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CAuxiliaryOutput, 9, 0x244A)

CAuxiliaryOutput& CAuxiliaryOutput::CopyFrom(const CAuxiliaryOutput& other) {
    CData::CopyFrom(other);
    m_wOutputType = other.m_wOutputType;
    m_wIoPort = other.m_wIoPort;
    m_nReserved = other.m_nReserved;
    m_wReserved = other.m_wReserved;
    m_wInterlockCode = other.m_wInterlockCode;
    return *this;
}

void CAuxiliaryOutput::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wOutputType, m_wIoPort, m_nReserved, m_wReserved, m_wInterlockCode);
    SerializeBase(ar);
}
