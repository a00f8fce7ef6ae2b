#include "model/functions/CTransmit.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CTransmit> kTransmitFields[] = {
    OwnField(&CTransmit::m_wTransmitFrequency),
    OwnField(&CTransmit::m_wBurstType),
    OwnField(&CTransmit::m_fBurstFrequency),
    OwnField(&CTransmit::m_strBurstDigits, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CTransmit, 59, 0x1082, kTransmitFields, ExactVersions(1, 2))
