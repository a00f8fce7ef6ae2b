#include "model/functions/CE911TddMessageList.h"

#include "model/functions/FunctionArchive.h"
#include "model/functions/StringListArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddMessageList, 147, 0x4000)

void CE911TddMessageList::CopyOwnFields(const CE911TddMessageList& other) {
    m_nGroup = other.m_nGroup;
    m_messages = other.m_messages;
}

void CE911TddMessageList::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nGroup);
    SerializeStringList(ar, m_messages);
    SerializeBase(ar);
}
