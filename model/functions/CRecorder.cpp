#include "model/functions/CRecorder.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorder, 45, 0x4000)

void CRecorder::CopyOwnFields(const CRecorder& other) {
    m_wCommand = other.m_wCommand;
    m_wComPort = other.m_wComPort;
    m_wManufacturer = other.m_wManufacturer;
}

void CRecorder::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wCommand);
    Exchange(ar, m_wComPort);
    Exchange(ar, m_wManufacturer);
    SerializeBase(ar);
}
