#include "model/functions/CRecorderInternal.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorderInternal, 80, 0x4000)

void CRecorderInternal::CopyOwnFields(const CRecorderInternal& other) {
    m_wRecorderType = other.m_wRecorderType;
}

void CRecorderInternal::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wRecorderType);
    SerializeBase(ar);
}
