#include "model/functions/CTransmit.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CTransmit, 59, 0x1082)

void CTransmit::CopyOwnFields(const CTransmit& other) {
    m_wTransmitFrequency = other.m_wTransmitFrequency;
    m_wBurstType = other.m_wBurstType;
    m_fBurstFrequency = other.m_fBurstFrequency;
    m_strBurstDigits = other.m_strBurstDigits;
}

void CTransmit::Serialize(CArchive& ar) {
    // Versions 1 and 2 only; any other reads none of the own fields.
    const uint32_t version = ExchangeVersion(ar, 2);
    if (version == 1 || version == 2) {
        Exchange(ar, m_wTransmitFrequency);
        Exchange(ar, m_wBurstType);
        Exchange(ar, m_fBurstFrequency);
        if (version == 2) {
            Exchange(ar, m_strBurstDigits);
        } else {
            m_strBurstDigits.clear();
        }
    }
    SerializeBase(ar);
}
