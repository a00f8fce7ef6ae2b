#include "model/functions/CE911AniDisplay.h"

namespace {

using T = CE911AniDisplay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_b20Digit),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AniDisplay, 133, 0x4000, kFields, UncheckedVersion(1))
