#include "model/functions/CEncoderClear.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderClear, 24, 0x4000)

void CEncoderClear::CopyOwnFields(const CEncoderClear& other) {
    m_wClearType = other.m_wClearType;
}

void CEncoderClear::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wClearType);
    SerializeBase(ar);
}
