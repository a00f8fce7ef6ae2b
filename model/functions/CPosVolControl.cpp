#include "model/functions/CPosVolControl.h"

namespace {

using T = CPosVolControl;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strPositionName), OwnField(&T::m_nDefaultSpeaker), OwnField(&T::m_dDefaultVolume),
    OwnField(&T::m_dMinimumVolume),  OwnField(&T::m_dMaximumVolume),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPosVolControl, 114, 0x0040, kFields, UncheckedVersion(1))
