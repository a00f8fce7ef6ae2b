#include "model/functions/CSerialOutput.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CSerialOutput, 52, 0x4000)

void CSerialOutput::CopyOwnFields(const CSerialOutput& other) {
    m_strOutput = other.m_strOutput;
    m_wDataLength = other.m_wDataLength;
    m_wParity = other.m_wParity;
    m_wStopBits = other.m_wStopBits;
    m_wComPort = other.m_wComPort;
    m_wBaudRate = other.m_wBaudRate;
}

void CSerialOutput::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strOutput);
    Exchange(ar, m_wDataLength);
    Exchange(ar, m_wParity);
    Exchange(ar, m_wStopBits);
    Exchange(ar, m_wComPort);
    Exchange(ar, m_wBaudRate);
    SerializeBase(ar);
}
