#include "model/functions/CBurstToneKey.h"

#include "model/functions/BurstToneLayout.h"

namespace {

using T = CBurstToneKey;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    RetiredField<T>(EFieldWidth::text, 1, 1),
    OwnField(&T::m_fBurstFrequency),
    OwnField(&T::m_strBurstName, 3),
    OwnField(&T::m_bAutoHide, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CBurstToneKey, 11, 0x1002, kFields, CustomVersionRule(3, BurstToneLayout))
