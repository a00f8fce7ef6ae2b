#include "model/functions/CBurstToneKey.h"

#include "model/functions/BurstToneArchive.h"

IMPLEMENT_FUNCTION_CLASS(CBurstToneKey, 11, 0x1002)

CBurstToneKey& CBurstToneKey::CopyFrom(const CBurstToneKey& other) {
    CData::CopyFrom(other);
    m_fBurstFrequency = other.m_fBurstFrequency;
    m_strBurstName = other.m_strBurstName;
    m_bAutoHide = other.m_bAutoHide;
    return *this;
}

void CBurstToneKey::Serialize(CArchive& ar) {
    ArchiveBurstToneFields(ar, m_fBurstFrequency, m_strBurstName, m_bAutoHide);
    SerializeBase(ar);
}
