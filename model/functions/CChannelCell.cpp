#include "model/functions/CChannelCell.h"

namespace {

using T = CChannelCell;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    RetiredField<T>(EFieldWidth::word16, 1, 1),
    RetiredField<T>(EFieldWidth::word16, 1, 1),
    OwnField(&T::m_wTxFrequency),
    OwnField(&T::m_wBurstType),
    OwnField(&T::m_fBurstFrequency),
    OwnField(&T::m_strBurstDigits, 2),
    OwnField(&T::m_wDisplayFormat, 2),
    OwnField(&T::m_wTxBindingKind),
    OwnField(&T::m_wTxAssignableChannel, 3),
    OwnField(&T::m_txCard),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChannelCell, 14, 0x1813, kFields, ExactVersions(1, 3))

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
