#include "model/functions/CEncoderStack.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEncoderStack> kEncoderStackFields[] = {
    OwnField(&CEncoderStack::m_wTimeout),
    OwnWordField(&CEncoderStack::m_bDisplayCapCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderStack, 31, 0x4000, kEncoderStackFields, UncheckedVersion(1))
