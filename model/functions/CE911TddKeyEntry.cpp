#include "model/functions/CE911TddKeyEntry.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddKeyEntry, 150, 0x4000)

void CE911TddKeyEntry::CopyOwnFields(const CE911TddKeyEntry& other) {
    m_nX = other.m_nX;
    m_nY = other.m_nY;
}

void CE911TddKeyEntry::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nX);
    Exchange(ar, m_nY);
    SerializeBase(ar);
}
