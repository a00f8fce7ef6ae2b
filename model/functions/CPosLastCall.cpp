#include "model/functions/CPosLastCall.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPosLastCall, 112, 0x0040)

void CPosLastCall::CopyOwnFields(const CPosLastCall& other) {
    m_nPopUpOnNewCall = other.m_nPopUpOnNewCall;
}

void CPosLastCall::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nPopUpOnNewCall);
    SerializeBase(ar);
}
