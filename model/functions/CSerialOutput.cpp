#include "model/functions/CSerialOutput.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CSerialOutput, 52, 0x4000)

CSerialOutput& CSerialOutput::CopyFrom(const CSerialOutput& other) {
    CData::CopyFrom(other);
    m_strOutput = other.m_strOutput;
    m_wDataLength = other.m_wDataLength;
    m_wParity = other.m_wParity;
    m_wStopBits = other.m_wStopBits;
    m_wComPort = other.m_wComPort;
    m_wBaudRate = other.m_wBaudRate;
    return *this;
}

void CSerialOutput::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_strOutput, m_wDataLength, m_wParity, m_wStopBits, m_wComPort, m_wBaudRate);
    SerializeBase(ar);
}
