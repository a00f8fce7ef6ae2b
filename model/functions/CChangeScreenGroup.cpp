#include "model/functions/CChangeScreenGroup.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CChangeScreenGroup, 117, 0x4000)

void CChangeScreenGroup::CopyOwnFields(const CChangeScreenGroup& other) {
    m_strScreenGroup = other.m_strScreenGroup;
}

void CChangeScreenGroup::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strScreenGroup);
    SerializeBase(ar);
}
