#include "model/functions/CRecorder.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CRecorder, 45, 0x4000)

CRecorder& CRecorder::CopyFrom(const CRecorder& other) {
    CData::CopyFrom(other);
    m_wCommand = other.m_wCommand;
    m_wComPort = other.m_wComPort;
    m_wManufacturer = other.m_wManufacturer;
    return *this;
}

void CRecorder::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wCommand, m_wComPort, m_wManufacturer);
    SerializeBase(ar);
}
