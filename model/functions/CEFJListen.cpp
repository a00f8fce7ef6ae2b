#include "model/functions/CEFJListen.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJListen, 96, 0x0001)

void CEFJListen::CopyOwnFields(const CEFJListen& other) {
    m_bAssignable = other.m_bAssignable;
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
}

void CEFJListen::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bAssignable);
    Exchange(ar, m_wAssignableGroup);
    Exchange(ar, m_wGroupId);
    SerializeBase(ar);
}
