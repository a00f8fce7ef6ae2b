#include "model/functions/CEFJGroupVolume.h"

namespace {

using T = CEFJGroupVolume;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bAssignable),
    OwnField(&T::m_wAssignableGroup),
    OwnField(&T::m_wGroupId),
    OwnField(&T::m_wDefaultVolume),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJGroupVolume, 95, 0x0001, kFields, UncheckedVersion(1))
