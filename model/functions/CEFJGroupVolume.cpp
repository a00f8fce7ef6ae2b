#include "model/functions/CEFJGroupVolume.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJGroupVolume, 95, 0x0001)

void CEFJGroupVolume::CopyOwnFields(const CEFJGroupVolume& other) {
    m_bAssignable = other.m_bAssignable;
    m_wAssignableGroup = other.m_wAssignableGroup;
    m_wGroupId = other.m_wGroupId;
    m_wDefaultVolume = other.m_wDefaultVolume;
}

void CEFJGroupVolume::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bAssignable);
    Exchange(ar, m_wAssignableGroup);
    Exchange(ar, m_wGroupId);
    Exchange(ar, m_wDefaultVolume);
    SerializeBase(ar);
}
