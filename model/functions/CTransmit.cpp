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

IMPLEMENT_KEY_FUNCTION_CLASS(CTransmit, 59, 0x1082, kFields, ExactVersions(1, 2))
