#include "model/functions/CE911TddKeyboard.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911TddKeyboard> kE911TddKeyboardFields[] = {
    OwnField(&CE911TddKeyboard::m_nX, 2),
    OwnField(&CE911TddKeyboard::m_nY, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddKeyboard, 146, 0x4000, kE911TddKeyboardFields, VersionThreshold(2))
