#include "model/functions/CEncoderStack.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderStack, 31, 0x4000)

void CEncoderStack::CopyOwnFields(const CEncoderStack& other) {
    m_wTimeout = other.m_wTimeout;
    m_bDisplayCapCode = other.m_bDisplayCapCode;
}

void CEncoderStack::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wTimeout);
    ExchangeAsWord(ar, m_bDisplayCapCode);
    SerializeBase(ar);
}
