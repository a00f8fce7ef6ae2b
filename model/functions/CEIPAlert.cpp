#include "model/functions/CEIPAlert.h"

namespace {

using T = CEIPAlert;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_fToneFrequency), OwnField(&T::m_fDuration), OwnField(&T::m_wInterval),
    OwnField(&T::m_wRepetitions),   OwnField(&T::m_fLevel),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEIPAlert, 69, 0x10A2, kFields, UncheckedVersion(1))
