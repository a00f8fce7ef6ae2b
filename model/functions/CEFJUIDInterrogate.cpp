#include "model/functions/CEFJUIDInterrogate.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDInterrogate, 97, 0x0001)

void CEFJUIDInterrogate::CopyOwnFields(const CEFJUIDInterrogate& other) {
    m_bAssignable = other.m_bAssignable;
    m_wUID = other.m_wUID;
}

void CEFJUIDInterrogate::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bAssignable);
    Exchange(ar, m_wUID);
    SerializeBase(ar);
}
