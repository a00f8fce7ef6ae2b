#include "model/functions/CE911AliSendFax.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AliSendFax, 139, 0x4000)

void CE911AliSendFax::CopyOwnFields(const CE911AliSendFax& other) {
    m_nGroup = other.m_nGroup;
    m_strFaxNumber = other.m_strFaxNumber;
    m_bPromptMessage = other.m_bPromptMessage;
}

void CE911AliSendFax::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nGroup);
    Exchange(ar, m_strFaxNumber);
    Exchange(ar, m_bPromptMessage);
    SerializeBase(ar);
}
