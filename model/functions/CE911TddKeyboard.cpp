#include "model/functions/CE911TddKeyboard.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddKeyboard, 146, 0x4000)

void CE911TddKeyboard::CopyOwnFields(const CE911TddKeyboard& other) {
    m_nX = other.m_nX;
    m_nY = other.m_nY;
}

void CE911TddKeyboard::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyOwnFields(CE911TddKeyboard());
    }
    if (version >= 2) {
        Exchange(ar, m_nX);
        Exchange(ar, m_nY);
    }
    SerializeBase(ar);
}
