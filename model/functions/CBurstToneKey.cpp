#include "model/functions/CBurstToneKey.h"

#include "model/functions/BurstToneArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CBurstToneKey, 11, 0x1002)

void CBurstToneKey::CopyOwnFields(const CBurstToneKey& other) {
    m_fBurstFrequency = other.m_fBurstFrequency;
    m_strBurstName = other.m_strBurstName;
    m_bAutoHide = other.m_bAutoHide;
}

void CBurstToneKey::Serialize(CArchive& ar) {
    ExchangeBurstToneFields(ar, m_fBurstFrequency, m_strBurstName, m_bAutoHide);
    SerializeBase(ar);
}
