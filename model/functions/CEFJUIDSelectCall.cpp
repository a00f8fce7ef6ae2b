#include "model/functions/CEFJUIDSelectCall.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDSelectCall, 99, 0x0001)

void CEFJUIDSelectCall::CopyOwnFields(const CEFJUIDSelectCall& other) {
    m_wUID = other.m_wUID;
}

void CEFJUIDSelectCall::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wUID);
    SerializeBase(ar);
}
