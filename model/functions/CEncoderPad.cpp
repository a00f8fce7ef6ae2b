#include "model/functions/CEncoderPad.h"

namespace {

using T = CEncoderPad;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wDigit),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderPad, 26, 0x4000, kFields, UncheckedVersion(1))
