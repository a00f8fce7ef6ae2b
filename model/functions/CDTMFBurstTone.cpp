#include "model/functions/CDTMFBurstTone.h"

#include "model/functions/BurstToneArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CDTMFBurstTone, 22, 0x1002)

void CDTMFBurstTone::CopyOwnFields(const CDTMFBurstTone& other) {
    m_strBurstDigits = other.m_strBurstDigits;
    m_strBurstName = other.m_strBurstName;
    m_bAutoHide = other.m_bAutoHide;
}

void CDTMFBurstTone::Serialize(CArchive& ar) {
    ExchangeBurstToneFields(ar, m_strBurstDigits, m_strBurstName, m_bAutoHide);
    SerializeBase(ar);
}
