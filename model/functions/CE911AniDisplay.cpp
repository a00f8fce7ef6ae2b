#include "model/functions/CE911AniDisplay.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AniDisplay, 133, 0x4000)

void CE911AniDisplay::CopyOwnFields(const CE911AniDisplay& other) {
    m_nGroup = other.m_nGroup;
    m_b20Digit = other.m_b20Digit;
}

void CE911AniDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nGroup);
    Exchange(ar, m_b20Digit);
    SerializeBase(ar);
}
