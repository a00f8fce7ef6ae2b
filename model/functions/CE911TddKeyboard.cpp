#include "model/functions/CE911TddKeyboard.h"

namespace {

using T = CE911TddKeyboard;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nX, 2),
    OwnField(&T::m_nY, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddKeyboard, 146, 0x4000, kFields, VersionThreshold(2))
