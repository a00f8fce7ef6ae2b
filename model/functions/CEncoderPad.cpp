#include "model/functions/CEncoderPad.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderPad, 26, 0x4000)

void CEncoderPad::CopyOwnFields(const CEncoderPad& other) {
    m_wDigit = other.m_wDigit;
}

void CEncoderPad::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wDigit);
    SerializeBase(ar);
}
