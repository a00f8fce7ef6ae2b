#include "model/functions/CMacroTimeDelay.h"

namespace {

using T = CMacroTimeDelay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_fDelay),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CMacroTimeDelay, 36, 0x4000, kFields, UncheckedVersion(1))
