#include "model/functions/CTransmit.h"

namespace {

using T = CTransmit;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wTransmitFrequency),
    OwnField(&T::m_wBurstType),
    OwnField(&T::m_fBurstFrequency),
    OwnField(&T::m_strBurstDigits, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CTransmit, 59, 0x1082, kFields, ExactVersions(1, 2))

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
