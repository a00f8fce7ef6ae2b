#include "model/functions/CAlertMic.h"

namespace {

using T = CAlertMic;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nPreToneDelay),
    OwnField(&T::m_fFirstToneFrequency),
    OwnField(&T::m_fFirstToneDuration),
    OwnField(&T::m_fSecondToneFrequency),
    OwnField(&T::m_fSecondToneDuration),
    OwnField(&T::m_nCycles),
    OwnField(&T::m_fLevel),
    OwnField(&T::m_nButtonOperation),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAlertMic, 120, 0x0040, kFields, UncheckedVersion(1))
