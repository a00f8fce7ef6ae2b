#include "model/functions/CE911BargeIn.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911BargeIn, 140, 0x4000)

void CE911BargeIn::CopyOwnFields(const CE911BargeIn& other) {
    m_strLineName = other.m_strLineName;
    m_bSilent = other.m_bSilent;
}

void CE911BargeIn::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strLineName);
    Exchange(ar, m_bSilent);
    SerializeBase(ar);
}
