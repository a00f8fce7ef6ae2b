#include "model/functions/CEncoderPad.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEncoderPad> kEncoderPadFields[] = {
    OwnField(&CEncoderPad::m_wDigit),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderPad, 26, 0x4000, kEncoderPadFields, UncheckedVersion(1))
