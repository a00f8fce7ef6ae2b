#include "model/functions/CRecorderPlayLast.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorderPlayLast, 81, 0x4000)

void CRecorderPlayLast::CopyOwnFields(const CRecorderPlayLast& other) {
    m_wRecorderType = other.m_wRecorderType;
}

void CRecorderPlayLast::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wRecorderType);
    SerializeBase(ar);
}
