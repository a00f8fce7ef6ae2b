#include "model/functions/CEFJUIDDirectCall.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDDirectCall, 98, 0x0001)

void CEFJUIDDirectCall::CopyOwnFields(const CEFJUIDDirectCall& other) {
    m_wUID = other.m_wUID;
}

void CEFJUIDDirectCall::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wUID);
    SerializeBase(ar);
}
