#include "model/functions/CCallerIDDisplay.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CCallerIDDisplay, 121, 0x4000)

void CCallerIDDisplay::CopyOwnFields(const CCallerIDDisplay& other) {
    m_strLineName = other.m_strLineName;
    m_nDisplayType = other.m_nDisplayType;
}

void CCallerIDDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strLineName);
    Exchange(ar, m_nDisplayType);
    SerializeBase(ar);
}
