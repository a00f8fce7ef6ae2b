#include "model/functions/CTransmit.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CTransmit, 59, 0x1082)

CTransmit& CTransmit::CopyFrom(const CTransmit& other) {
    CData::CopyFrom(other);
    m_wTransmitFrequency = other.m_wTransmitFrequency;
    m_wBurstType = other.m_wBurstType;
    m_fBurstFrequency = other.m_fBurstFrequency;
    m_strBurstDigits = other.m_strBurstDigits;
    return *this;
}

void CTransmit::Serialize(CArchive& ar) {
    // Versions 1 and 2 only; any other reads none of the own fields.
    const int32_t version = ArchiveVersion(ar, 2);
    if (version == 1 || version == 2) {
        ArchiveFields(ar, m_wTransmitFrequency, m_wBurstType, m_fBurstFrequency);
        if (version == 2) {
            ArchiveFields(ar, m_strBurstDigits);
        } else {
            m_strBurstDigits.clear();
        }
    }
    SerializeBase(ar);
}
