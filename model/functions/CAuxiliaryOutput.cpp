#include "model/functions/CAuxiliaryOutput.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAuxiliaryOutput, 9, 0x244A)

void CAuxiliaryOutput::CopyOwnFields(const CAuxiliaryOutput& other) {
    m_wOutputType = other.m_wOutputType;
    m_wIoPort = other.m_wIoPort;
    m_nReserved = other.m_nReserved;
    m_wReserved = other.m_wReserved;
    m_wInterlockCode = other.m_wInterlockCode;
}

void CAuxiliaryOutput::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wOutputType);
    Exchange(ar, m_wIoPort);
    Exchange(ar, m_nReserved);
    Exchange(ar, m_wReserved);
    Exchange(ar, m_wInterlockCode);
    SerializeBase(ar);
}
