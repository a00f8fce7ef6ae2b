#include "model/functions/CDTMFBurstTone.h"

#include "model/functions/BurstToneArchive.h"

IMPLEMENT_FUNCTION_CLASS(CDTMFBurstTone, 22, 0x1002)

CDTMFBurstTone& CDTMFBurstTone::CopyFrom(const CDTMFBurstTone& other) {
    CData::CopyFrom(other);
    m_strBurstDigits = other.m_strBurstDigits;
    m_strBurstName = other.m_strBurstName;
    m_bAutoHide = other.m_bAutoHide;
    return *this;
}

void CDTMFBurstTone::Serialize(CArchive& ar) {
    ArchiveBurstToneFields(ar, m_strBurstDigits, m_strBurstName, m_bAutoHide);
    SerializeBase(ar);
}
