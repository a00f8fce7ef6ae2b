#include "model/functions/CEFJAssignableGroup.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJAssignableGroup, 86, 0x10A2)

void CEFJAssignableGroup::CopyOwnFields(const CEFJAssignableGroup& other) {
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
}

void CEFJAssignableGroup::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wAssignableGroup);
    Exchange(ar, m_wGroupId);
    SerializeBase(ar);
}
