#include "model/functions/CEncoderClear.h"

namespace {

using T = CEncoderClear;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wClearType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderClear, 24, 0x4000, kFields, UncheckedVersion(1))
