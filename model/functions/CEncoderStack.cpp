#include "model/functions/CEncoderStack.h"

namespace {

using T = CEncoderStack;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wTimeout),
    OwnWordField(&T::m_bDisplayCapCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderStack, 31, 0x4000, kFields, UncheckedVersion(1))
