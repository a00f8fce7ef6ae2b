#include "model/functions/CCallerIDDisplay.h"

namespace {

using T = CCallerIDDisplay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strLineName),
    OwnField(&T::m_nDisplayType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CCallerIDDisplay, 121, 0x4000, kFields, UncheckedVersion(1))
