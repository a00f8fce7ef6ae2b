#include "model/functions/CAlert.h"

namespace {

using T = CAlert;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnWordField(&T::m_bInhibitKeying),
    OwnField(&T::m_fFirstToneFrequency),
    OwnField(&T::m_fFirstToneDuration),
    OwnField(&T::m_fSecondToneFrequency),
    OwnField(&T::m_fSecondToneDuration),
    OwnField(&T::m_wCycles),
    OwnField(&T::m_fLevel),
    OwnField(&T::m_wButtonOperation, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAlert, 1, 0x10A2, kFields, ExactVersions(1, 2))
