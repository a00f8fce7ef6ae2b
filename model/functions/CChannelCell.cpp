#include "model/functions/CChannelCell.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelCell, 14, 0x1813)

void CChannelCell::CopyOwnFields(const CChannelCell& other) {
    m_txCard.CopyFrom(other.m_txCard);
    m_wTxFrequency = other.m_wTxFrequency;
    m_wBurstType = other.m_wBurstType;
    m_fBurstFrequency = other.m_fBurstFrequency;
    m_strBurstDigits = other.m_strBurstDigits;
    m_wDisplayFormat = other.m_wDisplayFormat;
    m_wTxBindingKind = other.m_wTxBindingKind;
    m_wTxAssignableChannel = other.m_wTxAssignableChannel;
}

void CChannelCell::Serialize(CArchive& ar) {
    const uint32_t version = ExchangeVersion(ar, 3);
    switch (version) {
        case 3:
        case 2:
            Exchange(ar, m_wTxFrequency);
            Exchange(ar, m_wBurstType);
            Exchange(ar, m_fBurstFrequency);
            Exchange(ar, m_strBurstDigits);
            Exchange(ar, m_wDisplayFormat);
            Exchange(ar, m_wTxBindingKind);
            if (version == 3) {
                Exchange(ar, m_wTxAssignableChannel);
            } else {
                m_wTxAssignableChannel = 0;
            }
            m_txCard.Serialize(ar);
            break;
        case 1:
            SkipWords(ar, 2);
            ar >> m_wTxFrequency >> m_wBurstType >> m_fBurstFrequency >> m_wTxBindingKind;
            m_txCard.Serialize(ar);
            m_strBurstDigits.clear();
            m_wDisplayFormat = 0;
            m_wTxAssignableChannel = 0;
            break;
        default:
            break;
    }
    SerializeBase(ar);
}
